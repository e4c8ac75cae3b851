// The handlers of the addressing dialog, one group to a file; FNFAXDLG
// (fax_dialog.cpp) hands each message to its handler.
#pragma once

#include "win/types.h"

// fax_dialog_init.cpp: WM_INITDIALOG.
void InitFaxDialog(HWND dialog);

// destination_selection.cpp: the recipient's fields and the destination list.
void OnRecipientTyped(HWND dialog);
void OnDestinationSelectionChange(HWND dialog);
void OnEditOrUpdate(HWND dialog);
void OnAddEntry(HWND dialog);
void OnGroups(HWND dialog);

// phonebook_switch.cpp: which phonebook is current.
// Works out PhoneBookKind (and CanEditPhoneBook) from the current
// phonebook, shows it in the kind box and enables Open to match.
void RefreshPhoneBookKind(HWND dialog);
void OnOpenPhoneBook(HWND dialog);
void OnPhoneBookKindChange(HWND dialog);

// fax_document.cpp: the buttons that end the dialog.
void OnFaxDocument(HWND dialog);
// Cancel (IDCANCEL) and Print Document: the phonebook is closed.
void EndWithoutFax(HWND dialog, INT result);

// fax_dialog.cpp: the system menu's Preferences command.
void OpenPreferences(HWND dialog);
