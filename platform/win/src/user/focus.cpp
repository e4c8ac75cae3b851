// The focus and the active window. Setting the focus tells the window that
// loses it (WM_KILLFOCUS) and then the one that gets it (WM_SETFOCUS). A
// disabled or hidden window cannot hold the focus, nor can a window inside a
// disabled dialog.
#include "user_internal.h"

namespace user {
namespace {
HWND focusWindow = 0;
HWND activeWindow = 0;
} // namespace

void forgetFocusWithin(HWND window) {
    if (focusWindow == window || isDescendant(window, focusWindow)) {
        focusWindow = 0;
    }
    if (activeWindow == window) {
        activeWindow = 0;
    }
}

void dropFocus() {
    focusWindow = 0;
}

void setActiveWindow(HWND window) {
    activeWindow = window;
}

void resetFocus() {
    focusWindow = 0;
    activeWindow = 0;
}

} // namespace user

HWND SetFocus(HWND window) {
    const HWND previous = user::focusWindow;
    if (window != 0) {
        if (!user::acceptsInput(window)) {
            return previous;
        }
    }
    if (window == previous) {
        return previous;
    }
    user::focusWindow = window;
    if (previous != 0 && user::findWindow(previous) != nullptr) {
        SendMessage(previous, WM_KILLFOCUS, window, 0);
    }
    if (window != 0 && user::focusWindow == window) {
        user::activeWindow = user::topLevelOf(window);
        SendMessage(window, WM_SETFOCUS, previous, 0);
    }
    return previous;
}

HWND GetFocus() {
    return user::focusWindow;
}

HWND GetActiveWindow() {
    return user::activeWindow;
}
