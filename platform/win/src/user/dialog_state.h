// What a dialog window holds beyond an ordinary window: its dialog
// procedure, the state of its modal loop and its default button.
//
// Invariant: `ended` goes from false to true once (EndDialog), and `result`
// is set at that moment.
#pragma once

#include "win/resource_templates.h"
#include "win/user.h"

namespace user {

struct DialogState {
    DLGPROC procedure = nullptr;
    bool ended = false;
    INT result = 0;
    INT defaultId = IDOK; // DM_GETDEFID
    bool hasDefaultId = false;
    bool isMessageBox = false;
    UINT messageBoxStyle = 0;
    HWND lastFocus = 0; // the control that had the focus when it was left
    // How far the user moved the dialog (SC_MOVE) from where it opened, in
    // dialog units of whole cells.
    POINT moved{0, 0};
};

// Creates the dialog from its template, runs it modally over its owner and
// destroys it; the result is what EndDialog was given.
INT runDialog(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner,
              DLGPROC procedure, LPARAM initParam, bool isMessageBox = false,
              UINT messageBoxStyle = 0);

// The dialog manager: keyboard navigation and default processing.
bool isDialogMessage(HWND dialog, MSG& message);
// Focus to a control the way the dialog manager does it: an edit control
// that wants it gets its whole text selected.
void setDialogFocus(HWND dialog, HWND control);
// The ID Enter presses: the focused push button, else the default ID.
INT enterCommandId(HWND dialog);
// What Esc does in a dialog: its Cancel command (IDCANCEL).
void cancelDialog(HWND dialog);

} // namespace user
