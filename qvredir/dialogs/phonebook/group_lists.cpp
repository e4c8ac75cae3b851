// The member lists of the group dialogs; see group_lists.h.
#include "dialogs/phonebook/group_lists.h"

#include <algorithm>

#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "dialogs/phonebook_reads.h"
#include "handoff/global_block.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "win/user.h"

void FillMemberList(HWND listBox, WORD groupId, BOOL reset) {
    // Emptied even when the IDs cannot be had: the list never shows the
    // members of another group.
    if (reset) {
        SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    }
    auto* ids =
        static_cast<WORD*>(AllocateBlock(PrivateBlockFlags, MostListedMembers * sizeof(WORD)));
    if (ids == nullptr) {
        return;
    }
    PhoneBookHandle* book = Shared.CurrentPhoneBook;
    const PhoneBookReads reads(book);
    const WORD listed = ListGroupMembers(book, groupId, 0, MostListedMembers, ids);
    for (WORD i = 0; i < listed && i < MostListedMembers; ++i) {
        PersonRecord person{};
        person.Id = ids[i];
        if (ReadPerson(book, FALSE, &person, nullptr) != 0) {
            continue;
        }
        char name[EntryNameSize];
        FormatEntryName(&person, name);
        AddListEntry(listBox, name, person.Id);
    }
    ReleaseBlock(ids);
}

namespace {

// The item data of every line of the list, sorted, in a new block that the
// caller releases (ReleaseBlock); null when the list is empty or no block
// can be had.
WORD* SortedIdsOfLines(HWND list, WORD& count) {
    const LRESULT lines = SendMessage(list, LB_GETCOUNT, 0, 0);
    count = 0;
    if (lines <= 0) {
        return nullptr;
    }
    auto* ids = static_cast<WORD*>(
        AllocateBlock(PrivateBlockFlags, static_cast<DWORD>(lines) * sizeof(WORD)));
    if (ids == nullptr) {
        return nullptr;
    }
    for (LRESULT line = 0; line < lines; ++line) {
        ids[line] =
            static_cast<WORD>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
    }
    count = static_cast<WORD>(lines);
    std::sort(ids, ids + count);
    return ids;
}

} // namespace

void RemoveMatchingLines(HWND target, HWND source) {
    WORD sourceCount = 0;
    WORD* ids = SortedIdsOfLines(source, sourceCount);
    if (ids == nullptr) {
        return;
    }
    // From the last line back, so a deletion moves no line still to be seen.
    for (LRESULT line = SendMessage(target, LB_GETCOUNT, 0, 0) - 1; line >= 0; --line) {
        const auto id =
            static_cast<WORD>(SendMessage(target, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
        if (std::binary_search(ids, ids + sourceCount, id)) {
            SendMessage(target, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
        }
    }
    ReleaseBlock(ids);
}

void FillAvailableList(HWND available, HWND members) {
    WORD count = 0;
    WORD* ids = SortedIdsOfLines(members, count);
    if (ids == nullptr && SendMessage(members, LB_GETCOUNT, 0, 0) > 0) {
        // Without memory for the members' IDs, the way that needs none
        // for them up front (and leaves every person there when it has
        // none either).
        FillPersonList(available, TRUE);
        RemoveMatchingLines(available, members);
        return;
    }
    FillPersonListExcept(available, TRUE, ids, count);
    ReleaseBlock(ids);
}

WORD SelectedLineCount(HWND listBox) {
    const LRESULT selected = SendMessage(listBox, LB_GETSELCOUNT, 0, 0);
    return selected > 0 ? static_cast<WORD>(selected) : 0;
}

WORD* FetchSelectedLines(HWND listBox, WORD selected, WORD& fetched) {
    fetched = 0;
    auto* lines = static_cast<WORD*>(
        AllocateBlock(PrivateBlockFlags, static_cast<DWORD>(selected) * sizeof(WORD)));
    if (lines == nullptr) {
        return nullptr;
    }
    const LRESULT got = SendMessage(listBox, LB_GETSELITEMS, std::min(selected, MostListedMembers),
                                    reinterpret_cast<LPARAM>(lines));
    fetched = got > 0 ? static_cast<WORD>(got) : 0;
    return lines;
}

void LinesToIds(HWND listBox, WORD* lines, WORD count) {
    for (WORD i = 0; i < count; ++i) {
        lines[i] = static_cast<WORD>(SendMessage(listBox, LB_GETITEMDATA, lines[i], 0));
    }
}
