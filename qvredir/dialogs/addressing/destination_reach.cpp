// The recipients the selected entries give; see destination_reach.h.
#include "dialogs/addressing/destination_reach.h"

#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/wait_cursor.h"
#include "handoff/global_block.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "win/user.h"

namespace {

bool CanReadPerson(PhoneBookHandle* book, WORD id) {
    PersonRecord person{};
    person.Id = id;
    return ReadPerson(book, FALSE, &person, nullptr) == 0;
}

bool GroupReachesSomebody(PhoneBookHandle* book, WORD groupId) {
    const WORD count = ListGroupMembers(book, groupId, 0, 0, nullptr);
    if (count == 0) {
        return false;
    }
    auto* members = static_cast<WORD*>(AllocateBlock(PrivateBlockFlags, count * sizeof(WORD)));
    if (members == nullptr) {
        // The members cannot be looked at here; the dispatch, which needs
        // the same memory, tells the user when it cannot have it.
        return true;
    }
    const WORD listed = ListGroupMembers(book, groupId, 0, count, members);
    bool reached = false;
    for (WORD i = 0; i < listed && i < count && !reached; ++i) {
        reached = CanReadPerson(book, members[i]);
    }
    ReleaseBlock(members);
    return reached;
}

// Whether a selected entry of the list gives a recipient from the book.
bool ReachesSomebody(HWND list, PhoneBookHandle* book) {
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const auto entry = static_cast<WPARAM>(index);
        if (SendMessage(list, LB_GETSEL, entry, 0) <= 0) {
            continue;
        }
        SendMessage(list, LB_GETTEXT, entry, reinterpret_cast<LPARAM>(Shared.ScratchText));
        const auto id = static_cast<WORD>(SendMessage(list, LB_GETITEMDATA, entry, 0));
        const bool isGroup = Shared.ScratchText[0] == '[';
        if (isGroup ? GroupReachesSomebody(book, id) : CanReadPerson(book, id)) {
            return true;
        }
    }
    return false;
}

} // namespace

BOOL SelectedEntriesReachSomebody(HWND list) {
    const WaitCursor hourglass;
    if (Shared.CurrentPhoneBook != nullptr) {
        return ReachesSomebody(list, Shared.CurrentPhoneBook) ? TRUE : FALSE;
    }
    char path[PhoneBookPathSize];
    BuildPhoneBookPath(path);
    PhoneBookHandle* book = OpenPhoneBook(path, OF_READ);
    if (book == nullptr) {
        return FALSE;
    }
    const bool reached = ReachesSomebody(list, book);
    ClosePhoneBook(book);
    return reached ? TRUE : FALSE;
}
