// The messages of the phonebook editing dialogs. Warnings are owned by the
// dialog and show the exclamation icon; a failed allocation is shown
// without an owner and with the stop icon.
#pragma once

#include "win/types.h"

// Shows string resource `id` in a message box owned by `owner`; `caption`
// null gives no caption of its own. The answer.
INT ShowLibraryMessage(HWND owner, UINT id, LPCSTR caption, UINT style);
// The phonebook did not take a change: told over the dialog, which stays
// open with what the user typed.
void ReportWriteFailure(HWND dialog);
// Memory for a list of IDs could not be had.
void ReportAllocationFailure();
