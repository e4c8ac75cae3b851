// DefWindowProc: what every window does with a message its own procedure
// leaves alone. Texts are kept in the window record; Close from the system
// menu (or Alt+F4) becomes WM_CLOSE, and WM_CLOSE destroys a plain window;
// Move starts moving it from the keyboard; Alt alone or F10 opens the menu
// bar.
#include <algorithm>
#include <cstring>

#include "user_internal.h"
#include "win/gdi_colors.h"

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    user::Window* window = user::findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCSTR>(lParam);
        window->text = text != nullptr ? text : "";
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        if (buffer == nullptr || wParam == 0) {
            return 0;
        }
        const std::size_t count = std::min<std::size_t>(window->text.size(), wParam - 1U);
        std::memcpy(buffer, window->text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window the key was typed in; Alt alone or F10
        // opens its menu bar. Both are sent as system commands at once (the
        // keys after them find the menu open), which the window may handle
        // itself.
        if (wParam == VK_F4 || wParam == VK_MENU || wParam == VK_F10) {
            SendMessage(user::topLevelOf(handle), WM_SYSCOMMAND,
                        wParam == VK_F4 ? SC_CLOSE : SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessage(handle, WM_CLOSE, 0, 0);
        } else if ((wParam & 0xFFF0) == SC_MOVE) {
            user::startMove(handle);
        } else if ((wParam & 0xFFF0) == SC_KEYMENU) {
            user::openMenuBar(handle);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_CTLCOLOR:
        return GetStockObject(WHITE_BRUSH);
    default:
        return 0;
    }
}
