// The desktop side of USER: the installed desktop, the input it queues,
// and the view of the window stack it reads.
#include "dialog_state.h"
#include "paint_colors.h"
#include "platform/desktop.h"
#include "user_internal.h"

namespace platform::ui {
namespace {

Desktop* installed = nullptr;

void queueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers,
                char character = 0) {
    user::QueuedMessage queued;
    queued.message = MSG{window, message, wParam, lParam, 0, {0, 0}};
    queued.modifiers = modifiers;
    queued.character = character;
    queued.toFocus = window == 0;
    user::postQueued(queued);
}

WindowKind kindOf(const user::Window& window) {
    return window.dialog != nullptr ? WindowKind::Dialog : WindowKind::Other;
}

// The WM_CTLCOLOR kind under which a window is painted.
WORD colorKindOf(WindowKind kind) {
    switch (kind) {
    case WindowKind::Dialog:
        return CTLCOLOR_DLG;
    case WindowKind::Edit:
    case WindowKind::ComboBox:
        return CTLCOLOR_EDIT;
    case WindowKind::ListBox:
        return CTLCOLOR_LISTBOX;
    case WindowKind::ScrollBar:
        return CTLCOLOR_SCROLLBAR;
    case WindowKind::PushButton:
    case WindowKind::CheckBox:
    case WindowKind::GroupBox:
        return CTLCOLOR_BTN;
    default:
        return CTLCOLOR_STATIC;
    }
}

} // namespace

void installDesktop(Desktop* desktop) {
    installed = desktop;
}
Desktop* installedDesktop() {
    return installed;
}

void pressKey(WPARAM virtualKey, unsigned modifiers, char character) {
    // F10 is a system key with Alt or without, as the key of the menu bar.
    const bool system = (modifiers & Alt) != 0 || virtualKey == VK_F10;
    queueInput(0, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1, modifiers, character);
}

void typeCharacter(char character) {
    const auto c = static_cast<unsigned char>(character);
    WPARAM key = 0;
    unsigned modifiers = NoModifier;
    if (c >= 'a' && c <= 'z') {
        key = static_cast<WPARAM>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        key = c;
        modifiers = c >= 'A' && c <= 'Z' ? Shift : NoModifier;
    } else if (c == ' ') {
        key = VK_SPACE;
    }
    pressKey(key, modifiers, character);
}

void click(HWND window, POINT point, unsigned modifiers) {
    WPARAM keys = 0;
    if ((modifiers & Shift) != 0) {
        keys |= MK_SHIFT;
    }
    if ((modifiers & Control) != 0) {
        keys |= MK_CONTROL;
    }
    const LPARAM at = MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    queueInput(window, WM_LBUTTONDOWN, keys, at, modifiers);
    queueInput(window, WM_LBUTTONUP, keys, at, modifiers);
}

void doubleClick(HWND window, POINT point) {
    click(window, point);
    const LPARAM at = MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    queueInput(window, WM_LBUTTONDBLCLK, 0, at, NoModifier);
    queueInput(window, WM_LBUTTONUP, 0, at, NoModifier);
}

POINT pointOfItem(HWND control, int index) {
    const LRESULT at = SendMessage(control, user::WM_QV_ITEMPOINT, static_cast<WPARAM>(index), 0);
    if (at == -1) {
        return {-1, -1};
    }
    return {static_cast<INT>(LOWORD(static_cast<DWORD>(at))),
            static_cast<INT>(HIWORD(static_cast<DWORD>(at)))};
}

void pickMenuCommand(HWND window, bool systemMenu, UINT id) {
    queueInput(window, user::WM_QV_MENUPICK, id, systemMenu ? 1 : 0, NoModifier);
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> shown;
    for (HWND handle : user::topLevelOrder()) {
        if (IsWindowVisible(handle)) {
            shown.push_back(handle);
        }
    }
    return shown;
}

std::vector<HWND> childWindows(HWND window) {
    user::Window* found = user::findWindow(window);
    return found != nullptr ? found->children : std::vector<HWND>{};
}

HWND activeModalDialog() {
    const auto& stack = user::modalStack();
    return stack.empty() ? 0 : stack.back();
}

WindowView describeWindow(HWND handle) {
    WindowView view;
    user::Window* window = user::findWindow(handle);
    if (window == nullptr) {
        return view;
    }
    view.handle = handle;
    view.kind = kindOf(*window);
    view.id = window->id;
    view.text = window->text;
    view.rect = window->rect;
    view.style = window->style;
    view.enabled = window->enabled;
    view.visible = window->visible;
    view.focused = GetFocus() == handle;
    if (window->control != nullptr) {
        window->control->describe(view);
    }
    if (window->dialog != nullptr) {
        view.isMessageBox = window->dialog->isMessageBox;
        view.messageBoxStyle = window->dialog->messageBoxStyle;
        view.menuBar = user::menuItems(window->menu);
        view.systemMenu = user::menuItems(window->systemMenu);
        view.openMenu = user::openMenuOf(handle);
        view.moved = window->dialog->moved;
        view.moving = user::moving(handle);
    }
    const user::PaintColors colors = user::askControlColors(handle, colorKindOf(view.kind));
    view.brush = colors.brush;
    view.brushColor = colors.brushColor;
    view.textBackground = colors.textBackground;
    if (view.kind == WindowKind::PushButton && window->parent != 0) {
        view.isDefault = user::enterCommandId(window->parent) == window->id;
    }
    return view;
}

} // namespace platform::ui
