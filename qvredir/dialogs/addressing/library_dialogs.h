// Opening the library's own dialogs from another of its dialogs: the
// template by its mixed-case name ("PhoneBookDlg") and the dialog
// procedure found among the module's exports by its mixed-case name
// ("fnPhoneBookDlg"), as the dialogs of this library are always opened.
#pragma once

#include "win/types.h"

// The dialog's result; -1, as DialogBox gives for a missing template, when
// the template or the procedure is not part of the module.
INT RunLibraryDialog(HWND owner, LPCSTR templateName, LPCSTR procedureName, LPARAM initParam = 0);
