// Choosing a phonebook file in the common Open dialog.
#pragma once

#include "qvredir/qvredir.h"
#include "win/types.h"

// Shows the Open dialog for phonebook files, starting in the directory of
// the current phonebook (PhoneBookDirectoryToBrowse). Nonzero when a file was
// chosen: its full path is then in ScratchText, which is empty otherwise.
BOOL BrowsePhoneBook(HWND owner);

extern "C" {
// A hook procedure in the form the common file dialogs call: answers the
// initialisation with 1 and a command from the file list (1120) with a beep.
// Nothing in the library installs it.
QVREDIR_EXPORT UINT FILEOPENHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
