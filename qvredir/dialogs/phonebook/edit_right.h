// The right to change the current phonebook, as the dialogs that open
// without asking for it themselves check it.
#pragma once

#include "win/types.h"

// Asks anew whether the user may change the current phonebook (the system
// phonebook only for members of FAX_ADMIN, every other one always), keeps
// the answer in CanEditPhoneBook and enables the dialog's command by it.
// The command checks CanEditPhoneBook again before it writes.
void EnableByEditRight(HWND dialog, INT commandId);
