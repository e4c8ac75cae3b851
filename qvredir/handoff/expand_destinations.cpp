// Phonebook recipients of a job.
//
// DestinationList word 0 holds the entry count (low half, signed) and the
// member capacity (high half, signed); each entry holds an ID (low half)
// and a group mark (high half, nonzero for a group). The member buffer
// starts at the capacity and grows to a group's own member count, so every
// member of every group is written and the buffer is never read or written
// past its end.
#include "handoff/expand_destinations.h"

#include "dialogs/addressing/phonebook_access.h"
#include "handoff/embed_commands.h"
#include "handoff/global_block.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

struct MemberBuffer {
    WORD* Ids;
    DWORD Capacity; // IDs the block holds
};

// Room for `count` IDs; false after telling the user when there is none.
bool EnsureMemberRoom(MemberBuffer& members, DWORD listCapacity, DWORD count) {
    if (members.Ids != nullptr && members.Capacity >= count) {
        return true;
    }
    // The IDs of an earlier group are not needed any more.
    ReleaseBlock(members.Ids);
    members.Capacity = 0;
    const DWORD wanted = count > listCapacity ? count : listCapacity;
    void* block = AllocateBlock(PrivateBlockFlags, wanted * sizeof(WORD));
    if (block == nullptr) {
        MessageBox(0, "Alloc error on group transmission", nullptr, MB_OK | MB_ICONSTOP);
        return false;
    }
    members.Ids = static_cast<WORD*>(block);
    members.Capacity = wanted;
    return true;
}

// Reads the person and writes it into the job; a beep when it cannot be read.
bool EmitPhoneBookPerson(PersonRecord& work, WORD id, const LocalArea& localArea) {
    work.Id = id;
    if (ReadPerson(Shared.CurrentPhoneBook, FALSE, &work, nullptr) != 0) {
        MessageBeep(0);
        return false;
    }
    EmitPersonDestination(&work, localArea);
    return true;
}

// A group whose members cannot be listed is a recipient that cannot be
// read: one beep. A group that is not there, or has no members, writes
// nothing and does not beep.
void BeepWhenListFailed() {
    if (PhoneBookFault(Shared.CurrentPhoneBook) != PhoneBookFaultNone) {
        MessageBeep(0);
    }
}

void EmitMembers(PersonRecord& work, MemberBuffer& members, DWORD listCapacity, WORD groupId,
                 const LocalArea& localArea, WORD& remembered) {
    const WORD memberCount = ListGroupMembers(Shared.CurrentPhoneBook, groupId, 0, 0, nullptr);
    if (memberCount == 0) {
        BeepWhenListFailed();
        return;
    }
    if (!EnsureMemberRoom(members, listCapacity, memberCount)) {
        return;
    }
    const WORD listed =
        ListGroupMembers(Shared.CurrentPhoneBook, groupId, 0, memberCount, members.Ids);
    if (listed == 0) {
        BeepWhenListFailed();
        return;
    }
    for (WORD i = 0; i < listed && i < memberCount; ++i) {
        if (EmitPhoneBookPerson(work, members.Ids[i], localArea) && remembered == 0) {
            remembered = groupId;
        }
    }
}

// A group's members and their records are read from one state of the
// phonebook, its files in large blocks. Without the bracket (the lock not
// had) each read takes the lock itself, and one that fails beeps as ever.
void EmitGroup(PersonRecord& work, MemberBuffer& members, DWORD listCapacity, WORD groupId,
               const LocalArea& localArea, WORD& remembered) {
    const bool reading = BeginPhoneBookRead(Shared.CurrentPhoneBook) != FALSE;
    EmitMembers(work, members, listCapacity, groupId, localArea, remembered);
    if (reading) {
        EndPhoneBookRead(Shared.CurrentPhoneBook);
    }
}

} // namespace

void ExpandDestinations() {
    const DWORD head = Shared.DestinationList[0];
    // Both halves are signed 16-bit: a count of 0 or less means no entries.
    const INT count = static_cast<INT>(LOWORD(head));
    const INT capacity = static_cast<INT>(HIWORD(head));
    const DWORD listCapacity = capacity > 0 ? static_cast<DWORD>(capacity) : 0;
    PersonRecord work = {};
    MemberBuffer members = {};
    WORD remembered = 0;
    const LocalArea localArea = ReadLocalArea();
    // A wider index, so that a count of 32767 ends the loop.
    for (int i = 1; i <= count; ++i) {
        const DWORD entry = Shared.DestinationList[i];
        const WORD id = LOWORD(entry);
        if (HIWORD(entry) != 0) {
            EmitGroup(work, members, listCapacity, id, localArea, remembered);
        } else if (EmitPhoneBookPerson(work, id, localArea) && remembered == 0) {
            remembered = id;
        }
    }
    if (remembered != 0) {
        WriteSettingInt(SettingLastDestination, static_cast<INT>(remembered));
    }
    ReleaseBlock(members.Ids);
}

void WriteDestinationList() {
    if (Shared.DestinationList == nullptr) {
        return;
    }
    // A list of no entries (a count of 0 or less) needs no phonebook.
    const INT count = static_cast<INT>(LOWORD(Shared.DestinationList[0]));
    if (count <= 0) {
        ReleaseBlock(Shared.DestinationList);
        return;
    }
    if (Shared.CurrentPhoneBook == nullptr) {
        char path[PhoneBookPathSize];
        BuildPhoneBookPath(path);
        Shared.CurrentPhoneBook = OpenPhoneBook(path, OF_READWRITE);
    }
    if (Shared.CurrentPhoneBook != nullptr) {
        ExpandDestinations();
        ClosePhoneBook(Shared.CurrentPhoneBook);
        Shared.CurrentPhoneBook = nullptr;
    } else {
        // No phonebook to read the recipients from: each entry is a
        // recipient that cannot be read.
        for (INT entry = 0; entry < count; ++entry) {
            MessageBeep(0);
        }
    }
    ReleaseBlock(Shared.DestinationList);
}
