// Finding, opening and showing the current phonebook: the helpers that the
// addressing dialog, the phonebook dialogs and the job's destinations share.
//
// Which phonebook is current decides what the user may do with it: every
// phonebook may be edited but the system one, which only members of the
// NetWare group FAX_ADMIN may change (CanEditPhoneBook).
//
// The current phonebook is named by the settings "PhoneBookPath" (a
// directory) and "PhoneBook" (a file name); its full path is the two joined
// by a backslash. Shared.CurrentPhoneBook is replaced only here, the old
// one always closed first.
#pragma once

#include "phonebook/records.h"
#include "win/types.h"

// A full phonebook path fits in this many bytes with its terminator.
constexpr WORD PhoneBookPathSize = 130;
// A display text fits in this many bytes with its terminator.
constexpr WORD EntryNameSize = 41;

// The display text of a person: the company when UseCompanyName is set and
// there is one, else "Last, First" (either alone without the comma), else
// the company after all.
void FormatEntryName(const PersonRecord* person, LPSTR name);

// The full path of the current phonebook into `path` (PhoneBookPathSize
// bytes). A missing "PhoneBookPath" becomes the Windows directory, and is
// written so.
void BuildPhoneBookPath(LPSTR path);

// Closes the current phonebook and opens the one at `path` as the current
// one. A new, empty pair is created only where neither of its files
// exists; a pair that is there but cannot be opened is left alone. When
// nothing is open afterwards, message 102 is shown over `owner`. 1 when a
// phonebook is open, else 0.
BOOL OpenCurrentPhoneBook(HWND owner, LPCSTR path);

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
