// The shared lists of persons and groups; see phonebook_lists.h.
#include "dialogs/addressing/phonebook_lists.h"

#include <algorithm>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/phonebook_reads.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

constexpr INT CaptionSize = 16;
// "[" + a group name of at most 39 characters + "]".
constexpr INT GroupEntrySize = sizeof(GroupRecord::GroupName) + 2;

void AddComboEntry(HWND comboBox, LPCSTR text, WORD id) {
    const LRESULT index = SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index >= 0) {
        SendMessage(comboBox, CB_SETITEMDATA, static_cast<WPARAM>(index), id);
    }
}

// The entry whose text is NewEntryName. The list's search ignores letter
// case, and group names may differ in case alone, so among its matches the
// one of the same case wins; without one, the first match. The search
// begins after entry 0 and wraps round to it.
LRESULT FindEntryOfNewName(HWND list) {
    const auto name = reinterpret_cast<LPARAM>(Shared.NewEntryName);
    const LRESULT first = SendMessage(list, LB_FINDSTRINGEXACT, 0, name);
    LRESULT found = first;
    while (found != LB_ERR) {
        char text[sizeof Shared.NewEntryName] = "";
        const bool fits = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(found), 0) <
                          static_cast<LRESULT>(sizeof text);
        if (fits &&
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(found),
                        reinterpret_cast<LPARAM>(text)) != LB_ERR &&
            lstrcmp(text, Shared.NewEntryName) == 0) {
            return found;
        }
        found = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(found), name);
        if (found == first) {
            break;
        }
    }
    return first;
}

// The first entry, in list order, whose item data is the ID; LB_ERR when
// there is none.
LRESULT FindEntryOfId(HWND list, DWORD id) {
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const auto data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        if (static_cast<DWORD>(data) == id) {
            return index;
        }
    }
    return LB_ERR;
}

} // namespace

LRESULT AddListEntry(HWND listBox, LPCSTR text, WORD id) {
    const LRESULT index = SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index >= 0) {
        SendMessage(listBox, LB_SETITEMDATA, static_cast<WPARAM>(index), id);
    }
    return index;
}

void FillPersonList(HWND listBox, BOOL reset) {
    FillPersonListExcept(listBox, reset, nullptr, 0);
}

void FillPersonListExcept(HWND listBox, BOOL reset, const WORD* excluded, WORD count) {
    if (reset) {
        SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    }
    PhoneBookHandle* book = Shared.CurrentPhoneBook;
    if (book == nullptr) {
        return;
    }
    const PhoneBookReads reads(book);
    for (WORD ordinal = 0; ordinal < book->PersonCount; ++ordinal) {
        PersonRecord person{};
        person.Id = ordinal;
        if (ReadPerson(book, TRUE, &person, nullptr) != 0 ||
            std::binary_search(excluded, excluded + count, person.Id)) {
            continue;
        }
        char name[EntryNameSize];
        FormatEntryName(&person, name);
        AddListEntry(listBox, name, person.Id);
    }
}

void FillGroupList(HWND control, BOOL reset, BOOL isListBox) {
    if (reset) {
        SendMessage(control, isListBox ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    }
    PhoneBookHandle* book = Shared.CurrentPhoneBook;
    if (book == nullptr) {
        return;
    }
    const PhoneBookReads reads(book);
    for (WORD ordinal = 0; ordinal < book->GroupCount; ++ordinal) {
        GroupRecord group{};
        group.Id = ordinal;
        if (ReadGroup(book, TRUE, &group, nullptr) != 0 || group.GroupName[0] == '\0') {
            continue;
        }
        if (isListBox) {
            char entry[GroupEntrySize];
            wsprintf(entry, "[%s]", group.GroupName);
            AddListEntry(control, entry, group.Id);
        } else {
            AddComboEntry(control, group.GroupName, group.Id);
        }
    }
}

void ReloadDestinationList(HWND listBox) {
    char path[PhoneBookPathSize];
    BuildPhoneBookPath(path);
    if (!OpenCurrentPhoneBook(GetParent(listBox), path)) {
        return;
    }
    FillPersonList(listBox, TRUE);
    FillGroupList(listBox, FALSE, TRUE);
    // The refilled list has no selection, so no entry of it is shown.
    Shared.ShownEntryIndex = -1;

    const UINT lastDestination = ReadSettingInt(SettingLastDestination);
    const LRESULT caret = lastDestination == 0 ? 0 : FindEntryOfId(listBox, lastDestination);
    if (caret != LB_ERR) {
        SendMessage(listBox, LB_SETCARETINDEX, static_cast<WPARAM>(caret), 0);
    }
}

void SelectNewEntry(HWND faxDialog) {
    HWND list = GetDlgItem(faxDialog, IDC_DESTINATIONS);
    LRESULT found = LB_ERR;
    if (Shared.NewEntryId != 0) {
        found = FindEntryOfId(list, Shared.NewEntryId);
    } else if (Shared.NewEntryName[0] != '\0') {
        found = FindEntryOfNewName(list);
    }
    if (found == LB_ERR) {
        return;
    }
    Shared.ShownEntryIndex = -1;
    SendMessage(list, LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(-1), 0));
    SendMessage(list, LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(found), 0));
    SendMessage(faxDialog, WM_COMMAND, IDC_DESTINATIONS, MAKELONG(list, LBN_SELCHANGE));
}

INT FirstSelectedIndex(HWND listBox) {
    // Past the last entry the list answers LB_ERR, which ends the search.
    INT index = 0;
    while (SendMessage(listBox, LB_GETSEL, static_cast<WPARAM>(index), 0) == 0) {
        ++index;
    }
    return index;
}

void SetEditButtonMode(HWND button, BOOL update) {
    char caption[CaptionSize] = "";
    GetWindowText(button, caption, sizeof caption);
    if (update) {
        SetWindowText(button, Shared.UpdateCaption);
    } else if (caption[1] != Shared.EditCaption[1]) {
        SetWindowText(button, Shared.EditCaption);
    }
}
