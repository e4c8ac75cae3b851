// The link engine: one set of steps for an owner record and a list of
// records of the other kind, run as the group-side operations (owner a
// group, members persons) and the person-side ones (owner a person,
// members groups).
//
// Both sides of a link change together: a member slot is filled or emptied
// and its LinkCount written before the owner's slot and count. Slots are
// filled in order (blocks in order, each block's slots in order), so a new
// link takes the first empty slot. A record that needs n slots and lacks
// them is grown to n / 64 + 1 blocks (GrowRecord): it is copied to the end
// of the data file with the new blocks empty, its index entry points at the
// copy and its old header is marked as moved.
//
// Each public operation is one change of the pair (pair_access.h): a read
// or write that fails anywhere, on either side of any link, undoes all of
// it, so a link is never left one-sided; the count it gives is then 0.
#include <cstring>

#include "phonebook/cache.h"
#include "phonebook/file_format.h"
#include "phonebook/file_io.h"
#include "phonebook/index.h"
#include "phonebook/links.h"
#include "phonebook/locate.h"
#include "phonebook/pair_access.h"

namespace {

constexpr UINT CopyPieceSize = 128;

struct LinkRecord {
    PhoneBookHandle* Book;
    WORD Id;
    WORD Kind;
    LocatedRecord Place;
};

DWORD Capacity(const RecordHeader& header) {
    return static_cast<DWORD>(header.BlockCount) * LinkSlotsPerBlock;
}

bool ReadBlock(const LinkRecord& record, WORD block, LinkBlock& links) {
    return ReadAt(record.Book, DataFileKind,
                  LinkBlockOffset(record.Place.Offset, record.Kind, block), &links, sizeof links);
}

bool WriteBlock(const LinkRecord& record, WORD block, const LinkBlock& links) {
    return WriteAt(record.Book, DataFileKind,
                   LinkBlockOffset(record.Place.Offset, record.Kind, block), &links, sizeof links);
}

bool WriteHeader(const LinkRecord& record) {
    return WriteAt(record.Book, DataFileKind, record.Place.Offset, &record.Place.Header,
                   sizeof record.Place.Header);
}

bool Faulted(const PhoneBookHandle* book) {
    return book->Fault != PhoneBookFaultNone;
}

bool CopyToEnd(PhoneBookHandle* book, DWORD from, DWORD size, DWORD to, WORD newBlockCount) {
    BYTE piece[CopyPieceSize];
    for (DWORD done = 0; done < size;) {
        const UINT length =
            static_cast<UINT>(size - done < CopyPieceSize ? size - done : CopyPieceSize);
        if (!ReadAt(book, DataFileKind, from + done, piece, length)) {
            return false;
        }
        if (done == 0) {
            RecordHeader header;
            std::memcpy(&header, piece, sizeof header);
            header.BlockCount = newBlockCount;
            std::memcpy(piece, &header, sizeof header);
        }
        if (!WriteAt(book, DataFileKind, to + done, piece, length)) {
            return false;
        }
        done += length;
    }
    return true;
}

bool AppendEmptyBlocks(PhoneBookHandle* book, DWORD at, DWORD blocks) {
    LinkBlock empty;
    std::memset(&empty, 0xFF, sizeof empty);
    for (DWORD block = 0; block < blocks; ++block) {
        if (!WriteAt(book, DataFileKind, at + block * sizeof empty, &empty, sizeof empty)) {
            return false;
        }
    }
    return true;
}

// Moves the record to the end of the data file with `newBlockCount` blocks.
// On success `record.Place` is the new place.
bool GrowRecord(LinkRecord& record, WORD newBlockCount) {
    PhoneBookHandle* book = record.Book;
    IndexEntry entry;
    DWORD entryPlace;
    LocatedRecord old;
    if (!FindIndexEntry(book, record.Kind, record.Id, entry, entryPlace) ||
        !ReadSoundRecord(book, entry.DataOffset, record.Kind, record.Id, old) ||
        newBlockCount <= old.Header.BlockCount) {
        return false;
    }
    DWORD end;
    if (!FileSize(book, DataFileKind, end)) {
        return false;
    }
    const DWORD oldSize = RecordSize(record.Kind, old.Header.BlockCount);
    if (!CopyToEnd(book, old.Offset, oldSize, end, newBlockCount) ||
        !AppendEmptyBlocks(book, end + oldSize, newBlockCount - old.Header.BlockCount)) {
        return false;
    }
    entry.DataOffset = end;
    RecordHeader moved = old.Header;
    moved.Id = MovedRecordId;
    if (!WriteAt(book, IndexFileKind, entryPlace, &entry, sizeof entry) ||
        !WriteAt(book, DataFileKind, old.Offset, &moved, sizeof moved)) {
        return false;
    }
    MoveCached(book, record.Id, end);
    record.Place.Offset = end;
    record.Place.Header = old.Header;
    record.Place.Header.BlockCount = newBlockCount;
    return true;
}

// Grows the record when `needed` slots do not fit its blocks.
void MakeRoom(LinkRecord& record, DWORD needed) {
    if (needed > Capacity(record.Place.Header)) {
        const DWORD blocks = needed / LinkSlotsPerBlock + 1;
        GrowRecord(record, static_cast<WORD>(blocks > 0xFFFF ? 0xFFFF : blocks));
    }
}

bool LocateLinkRecord(PhoneBookHandle* book, WORD id, WORD kind, LinkRecord& record) {
    record = {book, id, kind, {}};
    return LocateRecord(book, FALSE, id, kind, record.Place);
}

// Puts `ownerId` into the first empty slot of the member. False when the
// member is not there, has no room, or a read failed (the fault tells).
bool LinkMember(PhoneBookHandle* book, WORD memberId, WORD memberKind, WORD ownerId) {
    LinkRecord member;
    if (!LocateLinkRecord(book, memberId, memberKind, member) ||
        member.Place.Header.LinkCount == 0xFFFF) {
        return false;
    }
    MakeRoom(member, member.Place.Header.LinkCount + 1u);
    for (WORD block = 0; block < member.Place.Header.BlockCount && !Faulted(book); ++block) {
        LinkBlock links;
        if (!ReadBlock(member, block, links)) {
            return false;
        }
        for (WORD& slot : links.Slots) {
            if (slot == EmptyLinkSlot) {
                slot = ownerId;
                ++member.Place.Header.LinkCount;
                return WriteBlock(member, block, links) && WriteHeader(member);
            }
        }
    }
    return false;
}

// Empties the first slot of the member that holds `ownerId`; a member that
// is not there any more has nothing to empty.
void UnlinkMember(PhoneBookHandle* book, WORD memberId, WORD memberKind, WORD ownerId) {
    LinkRecord member;
    if (!LocateLinkRecord(book, memberId, memberKind, member)) {
        return;
    }
    for (WORD block = 0; block < member.Place.Header.BlockCount; ++block) {
        LinkBlock links;
        if (!ReadBlock(member, block, links)) {
            return;
        }
        for (WORD& slot : links.Slots) {
            if (slot == ownerId) {
                slot = EmptyLinkSlot;
                if (member.Place.Header.LinkCount > 0) {
                    --member.Place.Header.LinkCount;
                }
                if (WriteBlock(member, block, links)) {
                    WriteHeader(member);
                }
                return;
            }
        }
    }
}

// One bit per ID, to find an ID of the list among the owner's links or
// twice in the list without comparing every pair.
struct IdSet {
    BYTE Bits[0x10000 / 8];
    bool TestAndSet(WORD id) {
        const BYTE mask = static_cast<BYTE>(1u << (id & 7));
        const bool present = (Bits[id >> 3] & mask) != 0;
        Bits[id >> 3] |= mask;
        return present;
    }
};

// Whether any listed ID is linked to the owner already or listed twice.
bool ListMeetsLinks(const LinkRecord& owner, WORD count, const WORD* list) {
    static IdSet seen;
    std::memset(&seen, 0, sizeof seen);
    for (WORD block = 0; block < owner.Place.Header.BlockCount; ++block) {
        LinkBlock links;
        if (!ReadBlock(owner, block, links)) {
            return true;
        }
        for (WORD slot : links.Slots) {
            if (slot != EmptyLinkSlot) {
                seen.TestAndSet(slot);
            }
        }
    }
    for (WORD i = 0; i < count; ++i) {
        if (seen.TestAndSet(list[i])) {
            return true;
        }
    }
    return false;
}

WORD AddLinks(LinkRecord& owner, WORD count, const WORD* list) {
    const DWORD room = 0xFFFFu - owner.Place.Header.LinkCount;
    if (count > room) {
        count = static_cast<WORD>(room);
    }
    MakeRoom(owner, static_cast<DWORD>(owner.Place.Header.LinkCount) + count);
    if (count > Capacity(owner.Place.Header)) {
        count = static_cast<WORD>(Capacity(owner.Place.Header));
    }
    if (count == 0 || Faulted(owner.Book) || ListMeetsLinks(owner, count, list)) {
        return 0;
    }
    const WORD memberKind = OtherKind(owner.Kind);
    WORD linked = 0;
    WORD next = 0;
    for (WORD block = 0; block < owner.Place.Header.BlockCount && next < count; ++block) {
        LinkBlock links;
        if (!ReadBlock(owner, block, links)) {
            return 0;
        }
        bool changed = false;
        for (WORD& slot : links.Slots) {
            if (slot != EmptyLinkSlot) {
                continue;
            }
            // IDs that name no record of the member kind are passed over.
            while (next < count && slot == EmptyLinkSlot && !Faulted(owner.Book)) {
                const WORD memberId = list[next++];
                if (LinkMember(owner.Book, memberId, memberKind, owner.Id)) {
                    slot = memberId;
                    ++owner.Place.Header.LinkCount;
                    ++linked;
                    changed = true;
                }
            }
            if (next >= count || Faulted(owner.Book)) {
                break;
            }
        }
        if (changed && !WriteBlock(owner, block, links)) {
            return 0;
        }
    }
    return WriteHeader(owner) ? linked : 0;
}

// Empties one slot of the owner and the matching slot of its member. A
// member that names no record any more is counted all the same.
void UnlinkOwnerSlot(LinkRecord& owner, WORD& slot) {
    UnlinkMember(owner.Book, slot, OtherKind(owner.Kind), owner.Id);
    slot = EmptyLinkSlot;
    if (owner.Place.Header.LinkCount > 0) {
        --owner.Place.Header.LinkCount;
    }
}

// Unlinks every occupied slot of the block (all of it, even past `limit`).
WORD RemoveAllOfBlock(LinkRecord& owner, LinkBlock& links) {
    WORD removed = 0;
    for (WORD& slot : links.Slots) {
        if (slot != EmptyLinkSlot) {
            UnlinkOwnerSlot(owner, slot);
            ++removed;
        }
    }
    return removed;
}

// Unlinks the first slot of the block for each listed ID, while fewer than
// `limit` links have been removed in all.
WORD RemoveListedOfBlock(LinkRecord& owner, LinkBlock& links, WORD listLength, const WORD* list,
                         DWORD removedBefore, DWORD limit) {
    WORD removed = 0;
    for (WORD i = 0; i < listLength && removedBefore + removed < limit; ++i) {
        for (WORD& slot : links.Slots) {
            if (slot == list[i] && slot != EmptyLinkSlot) {
                UnlinkOwnerSlot(owner, slot);
                ++removed;
                break;
            }
        }
    }
    return removed;
}

WORD RemoveLinks(LinkRecord& owner, WORD count, const WORD* list) {
    const bool all = count == AllLinks;
    DWORD limit = all ? owner.Place.Header.LinkCount : count;
    if (limit > Capacity(owner.Place.Header)) {
        limit = Capacity(owner.Place.Header);
    }
    DWORD removed = 0;
    for (WORD block = 0; block < owner.Place.Header.BlockCount && removed < limit; ++block) {
        LinkBlock links;
        if (!ReadBlock(owner, block, links)) {
            return 0;
        }
        removed += all ? RemoveAllOfBlock(owner, links)
                       : RemoveListedOfBlock(owner, links, count, list, removed, limit);
        if (Faulted(owner.Book) || !WriteBlock(owner, block, links)) {
            return 0;
        }
    }
    return WriteHeader(owner) ? static_cast<WORD>(removed) : 0;
}

WORD ListLinks(const LinkRecord& owner, WORD skip, WORD maximum, WORD* buffer) {
    const WORD linkCount = owner.Place.Header.LinkCount;
    if (buffer == nullptr) {
        return linkCount;
    }
    WORD unused = maximum < linkCount ? maximum : linkCount;
    WORD copied = 0;
    for (WORD block = 0; block < owner.Place.Header.BlockCount && unused > 0; ++block) {
        LinkBlock links;
        if (!ReadBlock(owner, block, links)) {
            return 0;
        }
        for (WORD slot : links.Slots) {
            if (unused == 0) {
                break;
            }
            if (slot == EmptyLinkSlot) {
                continue;
            }
            if (skip > 0) {
                --skip;
            } else {
                buffer[copied++] = slot;
                --unused;
            }
        }
    }
    return static_cast<WORD>(linkCount - unused);
}

enum class LinkOperation { Add, Remove, List };

struct LinkRequest {
    LinkOperation Operation;
    WORD Count; // to add or remove, or to skip when listing
    const WORD* List;
    WORD Maximum;
    WORD* Buffer;
};

// Finds the owner and runs the request in an operation's frame: its count
// when it stands, 0 when the owner is not there or anything failed (then
// nothing of it is changed).
WORD RunLinks(PhoneBookHandle* book, WORD ownerId, WORD ownerKind, const LinkRequest& request) {
    const Access access = request.Operation == LinkOperation::List ? Access::Read : Access::Change;
    const Operation operation = BeginOperation(book, access);
    WORD result = 0;
    LinkRecord owner;
    if (operation.Began && LocateLinkRecord(book, ownerId, ownerKind, owner)) {
        switch (request.Operation) {
        case LinkOperation::Add:
            result = request.List == nullptr ? 0 : AddLinks(owner, request.Count, request.List);
            break;
        case LinkOperation::Remove:
            result = request.Count != AllLinks && request.List == nullptr
                         ? 0
                         : RemoveLinks(owner, request.Count, request.List);
            break;
        case LinkOperation::List:
            result = ListLinks(owner, request.Count, request.Maximum, request.Buffer);
            break;
        }
    }
    return EndOperation(book, operation, true) ? result : 0;
}

WORD ChangeLinks(PhoneBookHandle* book, WORD ownerId, WORD ownerKind, LinkOperation operation,
                 WORD count, const WORD* list) {
    return RunLinks(book, ownerId, ownerKind, {operation, count, list, 0, nullptr});
}

WORD ListOf(PhoneBookHandle* book, WORD ownerId, WORD ownerKind, WORD skip, WORD maximum,
            WORD* buffer) {
    return RunLinks(book, ownerId, ownerKind,
                    {LinkOperation::List, skip, nullptr, maximum, buffer});
}

} // namespace

WORD AddGroupMembers(PhoneBookHandle* book, WORD groupId, WORD count, const WORD* personIds) {
    return ChangeLinks(book, groupId, RecordKindGroup, LinkOperation::Add, count, personIds);
}

WORD RemoveGroupMembers(PhoneBookHandle* book, WORD groupId, WORD count, const WORD* personIds) {
    return ChangeLinks(book, groupId, RecordKindGroup, LinkOperation::Remove, count, personIds);
}

WORD ListGroupMembers(PhoneBookHandle* book, WORD groupId, WORD skip, WORD maximum, WORD* buffer) {
    return ListOf(book, groupId, RecordKindGroup, skip, maximum, buffer);
}

WORD AddPersonGroups(PhoneBookHandle* book, WORD personId, WORD count, const WORD* groupIds) {
    return ChangeLinks(book, personId, RecordKindPerson, LinkOperation::Add, count, groupIds);
}

WORD RemovePersonGroups(PhoneBookHandle* book, WORD personId, WORD count, const WORD* groupIds) {
    return ChangeLinks(book, personId, RecordKindPerson, LinkOperation::Remove, count, groupIds);
}

WORD ListPersonGroups(PhoneBookHandle* book, WORD personId, WORD skip, WORD maximum, WORD* buffer) {
    return ListOf(book, personId, RecordKindPerson, skip, maximum, buffer);
}
