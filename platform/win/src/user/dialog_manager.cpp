// The dialog manager: what a dialog does with the keyboard before its
// controls see it, and the default processing of dialog messages.
//
// Keys: Tab and Shift+Tab move the focus over the WS_TABSTOP controls in
// template order; Enter presses the focused push button or else the default
// button (DM_GETDEFID, IDOK when there is none); Esc sends IDCANCEL; a
// character after "&" in a label or button (with Alt, or alone when the
// focused control takes no characters) selects that control, and with Alt
// a letter no control claims picks that command of the menu bar; Alt+Space
// opens the system menu. A control
// keeps a key for itself by answering WM_GETDLGCODE: DLGC_WANTALLKEYS for
// every key, DLGC_WANTTAB, DLGC_WANTARROWS, DLGC_WANTCHARS.
#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "dialog_state.h"
#include "platform/desktop.h"
#include "user_internal.h"

namespace user {
namespace {

bool canTakeFocus(const Window& w) {
    return w.enabled && w.visible;
}

DWORD kindOf(const Window& w) {
    return w.style & 0xF;
}

bool isClass(const Window& w, const char* name) {
    return w.windowClass->name == name;
}

bool isLabel(const Window& w) {
    return (isClass(w, "STATIC") && (w.style & SS_NOPREFIX) == 0 && kindOf(w) <= SS_RIGHT) ||
           (isClass(w, "BUTTON") && kindOf(w) == BS_GROUPBOX);
}

// The control a label leads to: the next one after it that can take the
// focus and is neither a static control nor a group box.
HWND controlAfterLabel(const Window& dialog, std::size_t labelIndex) {
    for (std::size_t i = labelIndex + 1; i < dialog.children.size(); ++i) {
        Window* next = findWindow(dialog.children[i]);
        if (next != nullptr && canTakeFocus(*next) && !isLabel(*next) &&
            !isClass(*next, "STATIC")) {
            return next->handle;
        }
    }
    return 0;
}

// Where a mnemonic leads: a button (pressed when no other control shares
// the mnemonic), or the control after a label.
struct MnemonicTarget {
    HWND control;
    bool button;
};

// The index of the child of `dialog` that holds the focus (itself, or a part
// of it such as a combo box's field); none when the focus is elsewhere.
std::optional<std::size_t> focusedChild(const Window& dialog) {
    const HWND focus = GetFocus();
    for (std::size_t i = 0; i < dialog.children.size(); ++i) {
        if (dialog.children[i] == focus || isDescendant(dialog.children[i], focus)) {
            return i;
        }
    }
    return std::nullopt;
}

// The controls the mnemonic `wanted` leads to, in template order from the
// control after the focused one, wrapping around.
std::vector<MnemonicTarget> mnemonicTargets(const Window& dialog, char wanted) {
    const std::size_t count = dialog.children.size();
    const std::optional<std::size_t> focused = focusedChild(dialog);
    const std::size_t start = focused ? *focused + 1 : 0;
    std::vector<MnemonicTarget> targets;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (start + step) % count;
        const Window* child = findWindow(dialog.children[index]);
        if (child == nullptr || !child->visible || mnemonicOf(child->text) != wanted) {
            continue;
        }
        if (isLabel(*child)) {
            if (const HWND target = controlAfterLabel(dialog, index); target != 0) {
                targets.push_back({target, false});
            }
        } else if (isClass(*child, "BUTTON") && child->enabled) {
            targets.push_back({child->handle, true});
        }
    }
    return targets;
}

// A mnemonic of one control presses that button or focuses the control
// after that label. A mnemonic that several controls share only moves the
// focus, to the next of them after the focused control, so that pressing
// it again cycles through them.
bool selectByMnemonic(HWND dialog, char typed) {
    const Window* window = findWindow(dialog);
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    if (window == nullptr || wanted == 0) {
        return false;
    }
    const std::vector<MnemonicTarget> targets = mnemonicTargets(*window, wanted);
    if (targets.empty()) {
        return false;
    }
    const MnemonicTarget& next = targets.front();
    if (next.button && targets.size() == 1) {
        SendMessage(next.control, WM_QV_CLICK, 0, 0);
    } else {
        setDialogFocus(dialog, next.control);
    }
    return true;
}

// Alt with a letter that no control claims picks the menu bar command
// whose "&" mark it is, as the menu bar of a dialog is one line of
// commands.
bool pickMenuByMnemonic(HWND dialog, char typed) {
    Window* window = findWindow(dialog);
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    if (window == nullptr || window->menu == 0) {
        return false;
    }
    for (const auto& item : menuItems(window->menu)) {
        if (!item.text.empty() && mnemonicOf(item.text) == wanted) {
            platform::ui::pickMenuCommand(dialog, false, item.id);
            return true;
        }
    }
    return false;
}

void pressEnter(HWND dialog) {
    const INT id = enterCommandId(dialog);
    HWND button = GetDlgItem(dialog, id);
    if (button != 0 && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button, BN_CLICKED));
}

} // namespace

void cancelDialog(HWND dialog) {
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
}

char mnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
            }
            ++i;
        }
    }
    return 0;
}

void setDialogFocus(HWND dialog, HWND control) {
    (void)dialog;
    if (control == 0) {
        return;
    }
    SetFocus(control);
    if ((SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    }
}

INT enterCommandId(HWND dialog) {
    HWND focus = GetFocus();
    if (focus != 0 && isDescendant(dialog, focus)) {
        const LRESULT code = SendMessage(focus, WM_GETDLGCODE, 0, 0);
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
            return static_cast<INT>(GetDlgCtrlID(focus));
        }
    }
    const LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(static_cast<DWORD>(defId)) == DC_HASDEFID ? static_cast<INT>(LOWORD(defId))
                                                            : IDOK;
}

bool isDialogMessage(HWND dialog, MSG& message) {
    if (message.hwnd != dialog && !isDescendant(dialog, message.hwnd)) {
        return false;
    }
    switch (message.message) {
    case WM_KEYDOWN: {
        const LRESULT code =
            SendMessage(message.hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&message));
        if ((code & DLGC_WANTALLKEYS) != 0) {
            return false;
        }
        switch (message.wParam) {
        case VK_TAB:
            if ((code & DLGC_WANTTAB) != 0) {
                return false;
            }
            setDialogFocus(dialog,
                           GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0));
            return true;
        case VK_RETURN:
            pressEnter(dialog);
            return true;
        case VK_ESCAPE:
            cancelDialog(dialog);
            return true;
        default:
            return false;
        }
    }
    case WM_CHAR: {
        const LRESULT code =
            SendMessage(message.hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&message));
        if ((code & DLGC_WANTALLKEYS) != 0 || (code & DLGC_WANTCHARS) != 0) {
            return false;
        }
        return selectByMnemonic(dialog, static_cast<char>(message.wParam));
    }
    case WM_SYSCHAR:
        if (message.wParam == ' ') {
            openSystemMenu(dialog);
        } else if (!selectByMnemonic(dialog, static_cast<char>(message.wParam))) {
            pickMenuByMnemonic(dialog, static_cast<char>(message.wParam));
        }
        return true;
    default:
        return false;
    }
}

} // namespace user

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    user::Window* window = user::findWindow(dialog);
    if (window == nullptr || window->children.empty()) {
        return 0;
    }
    // From the control in template order (a control without WS_TABSTOP
    // too), to the next stop after it or before it, wrapping around; from
    // no control, to the first or the last stop.
    const std::vector<HWND>& children = window->children;
    const std::size_t n = children.size();
    const auto found = std::find(children.begin(), children.end(), control);
    std::size_t from = static_cast<std::size_t>(found - children.begin());
    if (found == children.end()) {
        from = previous ? 0 : n - 1;
    }
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t index = previous ? (from + n - step % n) % n : (from + step) % n;
        user::Window* w = user::findWindow(children[index]);
        if (w != nullptr && (w->style & WS_TABSTOP) != 0 && user::canTakeFocus(*w)) {
            return w->handle;
        }
    }
    return control;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    user::DialogState* state = user::findDialog(dialog);
    if (state != nullptr && state->procedure != nullptr) {
        const BOOL handled = state->procedure(dialog, message, wParam, lParam);
        if (handled != 0 || message == WM_INITDIALOG) {
            return handled;
        }
    }
    state = user::findDialog(dialog);
    if (state == nullptr) {
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    switch (message) {
    case WM_CLOSE:
        user::cancelDialog(dialog);
        return 0;
    case WM_SETFOCUS: {
        HWND target = state->lastFocus;
        if (target == 0 || !IsWindow(target) || !IsWindowEnabled(target)) {
            target = GetNextDlgTabItem(dialog, 0, FALSE);
        }
        user::setDialogFocus(dialog, target);
        return 0;
    }
    case WM_KILLFOCUS:
        return 0;
    case DM_GETDEFID:
        return state->hasDefaultId ? MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        state->defaultId = static_cast<INT>(wParam);
        state->hasDefaultId = true;
        return TRUE;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}
