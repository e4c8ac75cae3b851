// F1 help in every dialog and menu of the library while the addressing
// dialog is open: a message filter on the task sees the key in any modal
// loop and asks the addressing dialog (FaxDialogWindow) for help at the
// topic of HelpContext with message WM_FAXDLG_HELP. The key still goes on
// to the dialog that has the focus.
#pragma once

#include "qvredir/qvredir.h"
#include "win/user.h"

// Installs the filter for the addressing dialog; PreviousFilterHook keeps
// the filter that was there before.
void InstallHelpFilter(HWND faxDialog);
void RemoveHelpFilter();
// Opens the help file at HelpContext, when a dialog has set one.
void ShowContextHelp(HWND faxDialog);
// The help file's contents.
void ShowHelpIndex(HWND faxDialog);

extern "C" {
// The message filter (WH_MSGFILTER): posts WM_FAXDLG_HELP for F1 in a
// dialog box (code 0) or a menu (code 2), passes every message on to the
// previous filter, and returns 0.
QVREDIR_EXPORT LRESULT FNFILTERFUNC(INT code, WPARAM wParam, LPARAM lParam);
}
