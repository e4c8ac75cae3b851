// The New Group dialog; see phonebook_dialogs.h.
//
// The typed name must be new (compared exactly with every stored group
// name) and not empty: a group without a name would show in no list and
// could never be removed. The lines selected in the addressing dialog's
// destination list become the members; the store links only those that
// are persons.
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/oem_text.h"
#include "dialogs/phonebook/dialog_messages.h"
#include "dialogs/phonebook/edit_right.h"
#include "dialogs/phonebook/group_lists.h"
#include "dialogs/phonebook/ok_cancel_dialog.h"
#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "dialogs/phonebook/phonebook_dialogs.h"
#include "handoff/global_block.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "qvredir/string_ids.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

// The name is taken with at most 31 characters.
constexpr INT TypedNameSize = 32;

BOOL IsGroupName(LPCSTR name) {
    PhoneBookHandle* book = Shared.CurrentPhoneBook;
    for (WORD ordinal = 0; book != nullptr && ordinal < book->GroupCount; ++ordinal) {
        GroupRecord group{};
        group.Id = ordinal;
        if (ReadGroup(book, TRUE, &group, nullptr) == 0 && lstrcmp(group.GroupName, name) == 0) {
            return TRUE;
        }
    }
    return FALSE;
}

// The dialog stays open on the name, selected for typing over.
void RefuseName(HWND dialog) {
    HWND field = GetDlgItem(dialog, IDC_NEW_GROUP_NAME);
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SetFocus(field);
}

// Writes the group and links the persons among the selected destination
// lines to it: the store passes over the IDs of groups. FALSE when the
// group could not be written.
BOOL WriteGroupOfSelection(GroupRecord* group, HWND destinations, WORD* lines, WORD fetched) {
    if (WriteGroup(Shared.CurrentPhoneBook, group) != 0) {
        return FALSE;
    }
    if (fetched > 0) {
        LinesToIds(destinations, lines, fetched);
        AddGroupMembers(Shared.CurrentPhoneBook, group->Id, fetched, lines);
    }
    return TRUE;
}

// The name field takes what a name keeps, so typing stops where it ends.
void OpenNewGroup(HWND dialog) {
    SendDlgItemMessage(dialog, IDC_NEW_GROUP_NAME, EM_LIMITTEXT, TypedNameSize - 1, 0);
    EnableByEditRight(dialog, IDOK);
}

void CreateGroup(HWND dialog) {
    if (!Shared.CanEditPhoneBook) {
        return;
    }
    GetDlgItemText(dialog, IDC_NEW_GROUP_NAME, Shared.ScratchText, TypedNameSize);
    if (Shared.ScratchText[0] == '\0') {
        MessageBeep(0);
        RefuseName(dialog);
        return;
    }
    if (!FieldsKeepInOem(dialog, {IDC_NEW_GROUP_NAME})) {
        return;
    }
    if (IsGroupName(Shared.ScratchText)) {
        ShowLibraryMessage(dialog, IDS_GROUP_EXISTS, nullptr, MB_OK | MB_ICONEXCLAMATION);
        RefuseName(dialog);
        return;
    }
    GroupRecord group{};
    lstrcpy(group.GroupName, Shared.ScratchText);

    HWND destinations = GetDlgItem(GetParent(dialog), IDC_DESTINATIONS);
    const WORD selected = SelectedLineCount(destinations);
    WORD fetched = 0;
    WORD* lines = nullptr;
    if (selected > 0) {
        lines = FetchSelectedLines(destinations, selected, fetched);
        if (lines == nullptr) {
            ReportAllocationFailure();
            EndDialog(dialog, 1);
            return;
        }
    }
    const BOOL written = WriteGroupOfSelection(&group, destinations, lines, fetched);
    ReleaseBlock(lines);
    if (!written) {
        ReportWriteFailure(dialog);
        return;
    }
    EndDialog(dialog, 1);
}

} // namespace

BOOL FNNEWGROUPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return HandleOkCancelDialog(dialog, message, wParam, OpenNewGroup, CreateGroup);
}
