// The Group Entry dialog; see phonebook_dialogs.h.
//
// The shown group is the combo box's selected line: its members are in
// the Members list, every other person in the Available list. Typing into
// the combo box (when the phonebook may be changed) turns Ok into the
// creation of a group under the typed name (GroupNameEdited); otherwise
// Ok picks the group whose name the combo box shows. The hourglass shows
// while the phonebook is at work, never while a message waits for the user.
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "dialogs/oem_text.h"
#include "dialogs/phonebook/dialog_messages.h"
#include "dialogs/phonebook/group_lists.h"
#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "dialogs/phonebook/phonebook_dialogs.h"
#include "dialogs/wait_cursor.h"
#include "handoff/global_block.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "qvredir/string_ids.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

constexpr DWORD GroupHelpTopic = 262;
// Texts of the combo box as they are read: a name to look up (at most
// 127 characters), the question's caption (31) and a group name (39).
constexpr INT LookupTextSize = 128;
constexpr INT CaptionSize = 32;
constexpr INT GroupNameSize = sizeof(GroupRecord::GroupName);
// CB_FINDSTRINGEXACT from index 0 looks at line 0 last.
constexpr WPARAM StartAfterFirstLine = 0;

// The dialog is modal, so there is one at a time.
BOOL GroupNameEdited;

LRESULT SendToCombo(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessage(dialog, IDC_GROUP_NAME, message, wParam, lParam);
}

WORD GroupIdOfLine(HWND dialog, LRESULT line) {
    return static_cast<WORD>(SendToCombo(dialog, CB_GETITEMDATA, static_cast<WPARAM>(line), 0));
}

WORD SelectedGroupId(HWND dialog) {
    return GroupIdOfLine(dialog, SendToCombo(dialog, CB_GETCURSEL, 0, 0));
}

// The combo box line that a name names, letter case aside. A name that
// is exactly the selected line's is that line, even where another group's
// name differs from it only in letter case.
LRESULT LineOfName(HWND dialog, LPCSTR name) {
    const LRESULT selected = SendToCombo(dialog, CB_GETCURSEL, 0, 0);
    const LRESULT length = SendToCombo(dialog, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (selected != CB_ERR && length >= 0 && length < LookupTextSize) {
        char text[LookupTextSize] = "";
        SendToCombo(dialog, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                    reinterpret_cast<LPARAM>(text));
        if (lstrcmp(text, name) == 0) {
            return selected;
        }
    }
    return SendToCombo(dialog, CB_FINDSTRINGEXACT, StartAfterFirstLine,
                       reinterpret_cast<LPARAM>(name));
}

// The group's members into the Members list and out of the Available
// list, which is first filled anew with every other person when asked.
void ShowMembers(HWND dialog, WORD groupId, BOOL refillAvailable) {
    HWND available = GetDlgItem(dialog, IDC_AVAILABLE_MEMBERS);
    HWND members = GetDlgItem(dialog, IDC_GROUP_MEMBERS);
    FillMemberList(members, groupId, TRUE);
    if (refillAvailable) {
        FillAvailableList(available, members);
    } else {
        RemoveMatchingLines(available, members);
    }
}

void ShowSelectedGroup(HWND dialog) {
    ShowMembers(dialog, SelectedGroupId(dialog), TRUE);
}

void Initialize(HWND dialog) {
    // A typed name stops where a group name ends.
    SendToCombo(dialog, CB_LIMITTEXT, GroupNameSize - 1, 0);
    FillGroupList(GetDlgItem(dialog, IDC_GROUP_NAME), TRUE, FALSE);
    // The first group's members, and every other person: the lists as
    // filling every person and then taking the members out leaves them.
    if (SendToCombo(dialog, CB_GETCOUNT, 0, 0) > 0) {
        SendToCombo(dialog, CB_SETCURSEL, 0, 0);
        ShowMembers(dialog, SelectedGroupId(dialog), TRUE);
    } else {
        FillPersonList(GetDlgItem(dialog, IDC_AVAILABLE_MEMBERS), TRUE);
    }
    if (CheckSystemPhoneBookAccess(dialog)) {
        EnableWindow(GetDlgItem(dialog, IDC_ADD), Shared.CanEditPhoneBook);
        EnableWindow(GetDlgItem(dialog, IDC_REMOVE_MEMBERS), Shared.CanEditPhoneBook);
    }
    Shared.HelpContext = GroupHelpTopic;
    GroupNameEdited = FALSE;
}

// Links the persons selected in the Available list to the shown group;
// they leave the Available list for the Members list. FALSE when there is
// no memory for their IDs.
BOOL LinkSelectedPersons(HWND dialog) {
    WaitCursor wait;
    const WORD groupId = SelectedGroupId(dialog);
    HWND available = GetDlgItem(dialog, IDC_AVAILABLE_MEMBERS);
    const WORD selected = SelectedLineCount(available);
    if (selected == 0) {
        return TRUE;
    }
    WORD fetched = 0;
    WORD* ids = FetchSelectedLines(available, selected, fetched);
    if (ids == nullptr) {
        return FALSE;
    }
    LinesToIds(available, ids, fetched);
    AddGroupMembers(Shared.CurrentPhoneBook, groupId, fetched, ids);
    ShowMembers(dialog, groupId, FALSE);
    ReleaseBlock(ids);
    return TRUE;
}

void AddSelectedPersons(HWND dialog) {
    if (Shared.CanEditPhoneBook && !LinkSelectedPersons(dialog)) {
        ReportAllocationFailure();
    }
}

// The selected member lines go back to the Available list and leave the
// group. Whoever the store kept as a member leaves the Available list again.
void RemoveSelectedMembers(HWND dialog, WORD groupId, WORD* lines, WORD count) {
    WaitCursor wait;
    HWND members = GetDlgItem(dialog, IDC_GROUP_MEMBERS);
    HWND available = GetDlgItem(dialog, IDC_AVAILABLE_MEMBERS);
    for (WORD i = 0; i < count; ++i) {
        char name[EntryNameSize] = "";
        SendMessage(members, LB_GETTEXT, lines[i], reinterpret_cast<LPARAM>(name));
        lines[i] = static_cast<WORD>(SendMessage(members, LB_GETITEMDATA, lines[i], 0));
        AddListEntry(available, name, lines[i]);
    }
    if (RemoveGroupMembers(Shared.CurrentPhoneBook, groupId, count, lines) > 0) {
        FillMemberList(members, groupId, TRUE);
    }
    RemoveMatchingLines(available, members);
}

void RemoveGroup(HWND dialog, WORD groupId) {
    char caption[CaptionSize] = "";
    GetDlgItemText(dialog, IDC_GROUP_NAME, caption, sizeof caption);
    if (ShowLibraryMessage(dialog, IDS_REMOVE_GROUP_QUESTION, caption,
                           MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    WaitCursor wait;
    DeleteGroup(Shared.CurrentPhoneBook, groupId);
    FillGroupList(GetDlgItem(dialog, IDC_GROUP_NAME), TRUE, FALSE);
    if (SendToCombo(dialog, CB_GETCOUNT, 0, 0) > 0) {
        SendToCombo(dialog, CB_SETCURSEL, 0, 0);
        ShowSelectedGroup(dialog);
        return;
    }
    SendDlgItemMessage(dialog, IDC_GROUP_MEMBERS, LB_RESETCONTENT, 0, 0);
    FillPersonList(GetDlgItem(dialog, IDC_AVAILABLE_MEMBERS), TRUE);
}

// With members selected they leave the group; without, the group itself
// goes, once the user has agreed. The group is the one the combo box names.
// Without memory for the selected members nothing changes: the user asked
// to remove members, not the group.
void RemoveMembersOrGroup(HWND dialog) {
    if (!Shared.CanEditPhoneBook) {
        return;
    }
    const WORD selected = SelectedLineCount(GetDlgItem(dialog, IDC_GROUP_MEMBERS));
    WORD fetched = 0;
    WORD* lines = nullptr;
    if (selected > 0) {
        lines = FetchSelectedLines(GetDlgItem(dialog, IDC_GROUP_MEMBERS), selected, fetched);
        if (lines == nullptr) {
            ReportAllocationFailure();
            return;
        }
    }
    char name[LookupTextSize] = "";
    GetDlgItemText(dialog, IDC_GROUP_NAME, name, sizeof name);
    const LRESULT line = LineOfName(dialog, name);
    if (line != CB_ERR) {
        if (lines != nullptr) {
            RemoveSelectedMembers(dialog, GroupIdOfLine(dialog, line), lines, fetched);
        } else {
            RemoveGroup(dialog, GroupIdOfLine(dialog, line));
        }
    }
    ReleaseBlock(lines);
}

// Writes a group under the name in ScratchText and shows it, with its
// (no) members. FALSE when the phonebook did not take it.
BOOL WriteNamedGroup(HWND dialog) {
    WaitCursor wait;
    GroupRecord group{};
    lstrcpy(group.GroupName, Shared.ScratchText);
    if (WriteGroup(Shared.CurrentPhoneBook, &group) != 0) {
        return FALSE;
    }
    FillGroupList(GetDlgItem(dialog, IDC_GROUP_NAME), TRUE, FALSE);
    const LRESULT line = SendToCombo(dialog, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(group.GroupName));
    SendToCombo(dialog, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
    ShowMembers(dialog, group.Id, TRUE);
    return TRUE;
}

// A group under the typed name, unless it is empty or a group has it
// already (letter case aside). The dialog stays open on the new group;
// creation mode ends once the group is written.
void CreateNamedGroup(HWND dialog) {
    if (!Shared.CanEditPhoneBook) {
        return;
    }
    GetDlgItemText(dialog, IDC_GROUP_NAME, Shared.ScratchText, GroupNameSize);
    if (Shared.ScratchText[0] == '\0') {
        MessageBeep(0);
        return;
    }
    if (!FieldsKeepInOem(dialog, {IDC_GROUP_NAME})) {
        return;
    }
    if (SendToCombo(dialog, CB_FINDSTRINGEXACT, StartAfterFirstLine,
                    reinterpret_cast<LPARAM>(Shared.ScratchText)) != CB_ERR) {
        ShowLibraryMessage(dialog, IDS_GROUP_EXISTS, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!WriteNamedGroup(dialog)) {
        ReportWriteFailure(dialog);
        return;
    }
    GroupNameEdited = FALSE;
}

// Ok: creates the typed group, or picks the shown one as the destination.
void CreateOrPick(HWND dialog) {
    if (GroupNameEdited) {
        CreateNamedGroup(dialog);
        return;
    }
    GetDlgItemText(dialog, IDC_GROUP_NAME, Shared.ScratchText, GroupNameSize);
    wsprintf(Shared.NewEntryName, "[%s]", Shared.ScratchText);
    // The name may be one typed without the right to create a group: the
    // group is found by it.
    Shared.NewEntryId = 0;
    EndDialog(dialog, 1);
}

BOOL OnCommand(HWND dialog, INT id, WORD notification) {
    switch (id) {
    case IDC_GROUP_NAME:
        if (notification == CBN_EDITCHANGE && Shared.CanEditPhoneBook) {
            GroupNameEdited = TRUE;
        } else if (notification == CBN_SELCHANGE) {
            ShowSelectedGroup(dialog);
        }
        return TRUE;
    case IDC_ADD:
        AddSelectedPersons(dialog);
        return TRUE;
    case IDC_REMOVE_MEMBERS:
        RemoveMembersOrGroup(dialog);
        return TRUE;
    case IDOK:
        CreateOrPick(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

BOOL FNGROUPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Initialize(dialog);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(dialog, static_cast<INT>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    default:
        return FALSE;
    }
}
