// The right to change the current phonebook; see edit_right.h.
#include "dialogs/phonebook/edit_right.h"

#include "dialogs/addressing/phonebook_access.h"
#include "handoff/shared_state.h"
#include "win/user.h"

void EnableByEditRight(HWND dialog, INT commandId) {
    CheckSystemPhoneBookAccess(dialog);
    EnableWindow(GetDlgItem(dialog, commandId), Shared.CanEditPhoneBook);
}
