// The addressing dialog: what the user sees when a document is printed to
// the fax printer. FAXDLGLAUNCH runs it from template FAXDLG; it ends with
// 1 (Fax Document: the job's commands wait in EmbedBuffer and its
// phonebook recipients in DestinationList, the phonebook stays open), 2
// (Cancel) or 212 (Print Document).
#pragma once

#include "qvredir/qvredir.h"
#include "win/types.h"

extern "C" {
QVREDIR_EXPORT BOOL FNFAXDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
