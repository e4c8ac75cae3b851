// Finding, opening and showing the current phonebook: the helpers that the
// addressing dialog, the phonebook dialogs and the job's destinations share.
//
// Which phonebook is current decides what the user may do with it: every
// phonebook may be edited but the system one, which only members of the
// NetWare group FAX_ADMIN may change (CanEditPhoneBook).
//
// Which phonebook is current is kept in the settings, as
// phonebook/current_path.h reads and writes them. Shared.CurrentPhoneBook
// is replaced only here, the old one always closed first.
#pragma once

#include "phonebook/current_path.h"
#include "phonebook/entry_name.h"
#include "win/types.h"

// The full path of the current phonebook into `path` (PhoneBookPathSize
// bytes), from the library's settings (see phonebook/current_path.h).
void BuildPhoneBookPath(LPSTR path);

// Closes the current phonebook and opens the one at `path` as the current
// one. A new, empty pair is created only where neither of its files
// exists; a pair that is there but cannot be opened is left alone. When
// nothing is open afterwards, message 102 is shown over `owner`. 1 when a
// phonebook is open, else 0.
BOOL OpenCurrentPhoneBook(HWND owner, LPCSTR path);

// Makes the phonebook file the user chose at `fullPath` the current one:
// names it in the settings (NameCurrentPhoneBook) and opens what they then
// name. When that does not open (OpenCurrentPhoneBook has told so over `owner`),
// the settings name again the phonebook that was current, and that one,
// when it was open, is opened again, so that the phonebook a dialog shows
// stays the current one. 1 when the chosen phonebook is open, else 0.
BOOL OpenChosenPhoneBook(HWND owner, LPCSTR fullPath);
// The same for the configured system or personal phonebook at `fullPath`
// (SystemPhoneBookPath, PersonalPhoneBookPath), which is opened at that
// path itself.
BOOL OpenConfiguredPhoneBook(HWND owner, LPCSTR fullPath);
// Shows the file name of the current phonebook in the label
// IDC_PHONEBOOK_NAME, which the addressing dialog and the phonebook editor
// both have.
void ShowPhoneBookName(HWND dialog);

// Whether UserName is a member of the NetWare group FAX_ADMIN; any failure
// of the network counts as no membership.
BOOL IsFaxAdministrator();
// 1 when the current phonebook is the system one (its full path equals
// SystemPhoneBookPath, letter case aside). Sets CanEditPhoneBook: for the
// system phonebook whether UserName is a member of FAX_ADMIN (asked anew
// on every call), else 1. The window is not used.
BOOL CheckSystemPhoneBookAccess(HWND dialog);
// 1 when the current phonebook is the personal one (PersonalPhoneBookPath,
// letter case aside). Sets CanEditPhoneBook to 1. The window is not used.
BOOL IsPersonalPhoneBook(HWND dialog);
