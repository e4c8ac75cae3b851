// The phonebook editing dialogs, opened modally by the addressing dialog:
// the phonebook editor ("PhoneBookDlg"), Add Entry ("AddDlg"), New Group
// ("NewGroupDlg") and Group Entry ("GroupDlg"). Each works on the current
// phonebook and writes every change at once, so nothing is undone when a
// dialog is cancelled; each hands its outcome back through its result,
// NewEntryName and NewEntryId. None of them changes a phonebook that CanEditPhoneBook
// does not allow to change.
#pragma once

#include "qvredir/qvredir.h"
#include "win/types.h"

extern "C" {

// The persons of the current phonebook: add, change, remove, and open
// another phonebook file. The creation parameter is the ID of the person
// to show first (low 16 bits; 0: nobody). 1 when a person was added,
// changed or removed or another phonebook opened, else 2. Close leaves
// the selected line's text in NewEntryName and its person's ID in
// NewEntryId (empty and 0 when none is selected).
QVREDIR_EXPORT BOOL FNPHONEBOOKDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The recipient typed into the addressing dialog, completed and added as
// a new person; its line goes into the addressing dialog's destination
// list, its text into NewEntryName and the person's ID into NewEntryId. 1
// when the person was written, 2 on Cancel.
QVREDIR_EXPORT BOOL FNADDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A new group under a typed name, whose members are the lines selected in
// the addressing dialog's destination list. 1 once the name is accepted
// (new, and not empty), 2 on Cancel.
QVREDIR_EXPORT BOOL FNNEWGROUPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The groups one at a time with their members: add and remove members,
// create a group under a newly typed name, delete a group, and pick the
// shown group as the destination ("[name]" into NewEntryName, 0 into
// NewEntryId, on OK).
// Always 1.
QVREDIR_EXPORT BOOL FNGROUPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
