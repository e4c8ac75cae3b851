// See ok_cancel_dialog.h.
#include "dialogs/phonebook/ok_cancel_dialog.h"

#include "win/user.h"

BOOL HandleOkCancelDialog(HWND dialog, UINT message, WPARAM wParam, DialogStep open,
                          DialogStep accept) {
    if (message == WM_INITDIALOG) {
        open(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    switch (wParam) {
    case IDOK:
        accept(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 2);
        return TRUE;
    default:
        return FALSE;
    }
}
