// The Coverpage Text dialog: the message that the fax server prints on the
// cover page. On OK the text, with the line breaks the field showed, goes
// into CoverTextBuffer in the OEM character set, and while saving is on
// ("AutoSave" not 0) it is also saved as the next numbered message file;
// "&Recall Last Message" brings the saved texts back, newest first.
#pragma once

#include "qvredir/qvredir.h"
#include "win/user.h"

extern "C" {
// Dialog procedure of COVERDLG: ends with 1 on OK, 0 on Cancel.
QVREDIR_EXPORT BOOL FNCOVERDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Window procedure of the text field (700), found as "fnEditProc".
QVREDIR_EXPORT LRESULT FNEDITPROC(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
}
