// The window table: handles, classes, creation and destruction, and the
// window attributes that every window has (text, style, ID, parent,
// enabled and visible state, window procedure).
//
// Handles are 16-bit numbers from 0x0100 up, so that a handle never looks
// like a small ID and always fits the low word of a packed lParam. A
// window is found by its handle as an index (every message finds its
// window: a dialog's fill sends two a line).
#include "window_table.h"

#include <algorithm>

#include "dialog_state.h"
#include "user_internal.h"
#include "win/strings.h"

namespace user {
namespace {

constexpr HWND FirstHandle = 0x0100;
constexpr HWND LastHandle = 0x7FFF;

struct Table {
    std::vector<std::unique_ptr<Window>> windows; // by handle - FirstHandle; null: free
    std::vector<HWND> topLevel;
    HWND nextHandle = FirstHandle;
};

Table& table() {
    static Table instance;
    return instance;
}

std::vector<WindowClass>& classes() {
    static std::vector<WindowClass> list;
    return list;
}

HWND freeHandle() {
    Table& t = table();
    for (int tries = 0; tries <= LastHandle - FirstHandle; ++tries) {
        HWND candidate = t.nextHandle;
        t.nextHandle = candidate == LastHandle ? FirstHandle : static_cast<HWND>(candidate + 1);
        if (findWindow(candidate) == nullptr) {
            return candidate;
        }
    }
    return 0;
}

} // namespace

void Control::notifyParent(WORD code) const {
    Window* window = findWindow(self_);
    if (window == nullptr || window->parent == 0) {
        return;
    }
    SendMessage(window->parent, WM_COMMAND, static_cast<WPARAM>(window->id), MAKELONG(self_, code));
}

const WindowClass* findClass(const std::string& name) {
    registerBuiltinClasses();
    for (const WindowClass& c : classes()) {
        if (lstrcmpi(c.name.c_str(), name.c_str()) == 0) {
            return &c;
        }
    }
    return nullptr;
}

void registerClass(WindowClass windowClass) {
    for (WindowClass& c : classes()) {
        if (lstrcmpi(c.name.c_str(), windowClass.name.c_str()) == 0) {
            c = std::move(windowClass);
            return;
        }
    }
    classes().push_back(std::move(windowClass));
}

Window* findWindow(HWND handle) {
    const auto& windows = table().windows;
    const std::size_t slot = static_cast<std::size_t>(handle - FirstHandle);
    return handle >= FirstHandle && slot < windows.size() ? windows[slot].get() : nullptr;
}

DialogState* findDialog(HWND handle) {
    Window* window = findWindow(handle);
    return window != nullptr ? window->dialog.get() : nullptr;
}

const std::vector<HWND>& topLevelOrder() {
    return table().topLevel;
}

void bringToTop(HWND handle) {
    auto& order = table().topLevel;
    auto found = std::find(order.begin(), order.end(), handle);
    if (found != order.end()) {
        order.erase(found);
        order.push_back(handle);
    }
}

bool isDescendant(HWND ancestor, HWND window) {
    for (Window* w = findWindow(window); w != nullptr; w = findWindow(w->parent)) {
        if (w->parent == ancestor) {
            return true;
        }
    }
    return false;
}

HWND topLevelOf(HWND handle) {
    Window* window = findWindow(handle);
    while (window != nullptr && window->parent != 0) {
        window = findWindow(window->parent);
    }
    return window != nullptr ? window->handle : 0;
}

bool acceptsInput(HWND handle) {
    Window* window = findWindow(handle);
    for (; window != nullptr; window = findWindow(window->parent)) {
        if (!window->enabled) {
            return false;
        }
    }
    return handle != 0;
}

void eraseWindow(HWND handle) {
    Table& t = table();
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return;
    }
    if (Window* parent = findWindow(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    t.topLevel.erase(std::remove(t.topLevel.begin(), t.topLevel.end(), handle), t.topLevel.end());
    t.windows[static_cast<std::size_t>(handle - FirstHandle)].reset();
}

void resetWindows() {
    Table& t = table();
    t.windows.clear();
    t.topLevel.clear();
    t.nextHandle = FirstHandle;
}

HWND createWindow(const std::string& className, const std::string& text, DWORD style,
                  const RECT& rect, HWND parent, HWND owner, INT id, HINSTANCE instance,
                  LPVOID createParam) {
    const WindowClass* windowClass = findClass(className);
    if (windowClass == nullptr || (parent != 0 && findWindow(parent) == nullptr)) {
        return 0;
    }
    HWND handle = freeHandle();
    if (handle == 0) {
        return 0;
    }
    auto window = std::make_unique<Window>();
    window->handle = handle;
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->style = style;
    window->id = id;
    window->text = text;
    window->rect = rect;
    window->parent = parent;
    window->owner = owner;
    window->instance = instance;
    window->enabled = (style & WS_DISABLED) == 0;
    window->visible = (style & WS_VISIBLE) != 0;
    Window& created = *window;
    auto& windows = table().windows;
    const std::size_t slot = static_cast<std::size_t>(handle - FirstHandle);
    if (slot >= windows.size()) {
        windows.resize(slot + 1);
    }
    windows[slot] = std::move(window);
    if (parent != 0) {
        findWindow(parent)->children.push_back(handle);
    } else {
        table().topLevel.push_back(handle);
    }
    if (windowClass->makeControl != nullptr) {
        created.control = windowClass->makeControl(created);
    }
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(createParam)) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    return handle;
}

} // namespace user

using user::findWindow;
using user::Window;

HWND CreateWindow(LPCSTR className, LPCSTR text, DWORD style, INT x, INT y, INT width, INT height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID createParam) {
    if (className == nullptr) {
        return 0;
    }
    const RECT rect{x, y, static_cast<INT>(x + width), static_cast<INT>(y + height)};
    const bool child = (style & WS_CHILD) != 0;
    HWND made = user::createWindow(className, text != nullptr ? text : "", style, rect,
                                   child ? parent : 0, child ? 0 : parent,
                                   child ? static_cast<INT>(menuOrId) : 0, instance, createParam);
    if (made != 0 && !child) {
        findWindow(made)->menu = menuOrId;
    }
    return made;
}

BOOL DestroyWindow(HWND handle) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    user::forgetFocusWithin(handle);
    SendMessage(handle, WM_DESTROY, 0, 0);
    // Children go after their parent has been told, as on Windows.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        DestroyWindow(child);
    }
    window = findWindow(handle);
    if (window == nullptr) {
        return TRUE;
    }
    user::destroyWindowMenus(*window);
    user::endMoveOf(handle);
    user::eraseWindow(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    return findWindow(handle) != nullptr ? TRUE : FALSE;
}

LPARAM GetWindowLong(HWND handle, INT index) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LPARAM>(window->procedure);
    case GWL_STYLE:
        return static_cast<LPARAM>(window->style);
    case GWL_ID:
        return window->id;
    default:
        return 0;
    }
}

LPARAM SetWindowLong(HWND handle, INT index, LPARAM value) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    const LPARAM previous = GetWindowLong(handle, index);
    switch (index) {
    case GWL_WNDPROC:
        if (value != 0) {
            window->procedure = reinterpret_cast<WNDPROC>(value);
        }
        break;
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        window->id = static_cast<INT>(value);
        break;
    default:
        return 0;
    }
    return previous;
}

INT GetWindowText(HWND handle, LPSTR buffer, INT size) {
    return static_cast<INT>(SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(size),
                                        reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetWindowText(HWND handle, LPCSTR text) {
    return SendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

INT GetWindowTextLength(HWND handle) {
    return static_cast<INT>(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetParent(HWND handle) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    return window->parent != 0 ? window->parent : window->owner;
}

INT GetDlgCtrlID(HWND handle) {
    Window* window = findWindow(handle);
    return window != nullptr ? window->id : 0;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = !window->enabled;
    const bool now = enable != FALSE;
    if (window->enabled != now) {
        window->enabled = now;
        if (now) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
            if (GetFocus() == handle || user::isDescendant(handle, GetFocus())) {
                user::dropFocus();
            }
        }
        SendMessage(handle, WM_ENABLE, now ? 1 : 0, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
    Window* window = findWindow(handle);
    return window != nullptr && window->enabled ? TRUE : FALSE;
}

BOOL ShowWindow(HWND handle, INT command) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasVisible = window->visible;
    const bool now = command != SW_HIDE;
    if (wasVisible != now) {
        window->visible = now;
        if (now) {
            window->style |= WS_VISIBLE;
        } else {
            window->style &= ~WS_VISIBLE;
            if (GetFocus() == handle || user::isDescendant(handle, GetFocus())) {
                user::dropFocus();
            }
        }
        SendMessage(handle, WM_SHOWWINDOW, now ? 1 : 0, 0);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
    for (Window* window = findWindow(handle); window != nullptr;
         window = findWindow(window->parent)) {
        if (!window->visible) {
            return FALSE;
        }
        if (window->parent == 0) {
            return TRUE;
        }
    }
    return FALSE;
}
