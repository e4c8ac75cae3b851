// The message handling of a dialog that only opens, takes Ok and ends
// with 2 on Cancel (the Add Entry and New Group dialogs); the dialog's own
// work is done by the two routines it passes.
#pragma once

#include "win/types.h"

using DialogStep = void (*)(HWND dialog);

// For the dialog procedure to return: WM_INITDIALOG runs `open` (the
// system then sets the focus), Ok runs `accept`, which ends the dialog or
// leaves it open; everything else is left to the default handling.
BOOL HandleOkCancelDialog(HWND dialog, UINT message, WPARAM wParam, DialogStep open,
                          DialogStep accept);
