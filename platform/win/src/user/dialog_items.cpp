// Access to a dialog's controls by ID. Every function here is a message to
// the control, so a subclassed control sees it as its own message.
#include "user_internal.h"

HWND GetDlgItem(HWND dialog, INT id) {
    user::Window* window = user::findWindow(dialog);
    if (window == nullptr) {
        return 0;
    }
    for (HWND child : window->children) {
        if (user::Window* c = user::findWindow(child); c != nullptr && c->id == id) {
            return child;
        }
    }
    return 0;
}

INT GetDlgItemText(HWND dialog, INT id, LPSTR buffer, INT size) {
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    HWND control = GetDlgItem(dialog, id);
    return control != 0 ? GetWindowText(control, buffer, size) : 0;
}

void SetDlgItemText(HWND dialog, INT id, LPCSTR text) {
    if (HWND control = GetDlgItem(dialog, id)) {
        SetWindowText(control, text);
    }
}

LRESULT SendDlgItemMessage(HWND dialog, INT id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != 0 ? SendMessage(control, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, INT id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, INT id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
