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
#include <cstring>

#include "phonebook/cache.h"
#include "phonebook/file_format.h"
#include "phonebook/file_io.h"
#include "phonebook/index.h"
#include "phonebook/links.h"
#include "phonebook/locate.h"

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
    return ReadAt(record.Book->DataFile, LinkBlockOffset(record.Place.Offset, record.Kind, block),
                  &links, sizeof links);
}

bool WriteBlock(const LinkRecord& record, WORD block, const LinkBlock& links) {
    return WriteAt(record.Book->DataFile, LinkBlockOffset(record.Place.Offset, record.Kind, block),
                   &links, sizeof links);
}

bool WriteHeader(const LinkRecord& record) {
    return WriteAt(record.Book->DataFile, record.Place.Offset, &record.Place.Header,
                   sizeof record.Place.Header);
}

bool CopyToEnd(HFILE data, DWORD from, DWORD size, DWORD to, WORD newBlockCount) {
    BYTE piece[CopyPieceSize];
    for (DWORD done = 0; done < size;) {
        const UINT length =
            static_cast<UINT>(size - done < CopyPieceSize ? size - done : CopyPieceSize);
        if (!ReadAt(data, from + done, piece, length)) {
            return false;
        }
        if (done == 0) {
            RecordHeader header;
            std::memcpy(&header, piece, sizeof header);
            header.BlockCount = newBlockCount;
            std::memcpy(piece, &header, sizeof header);
        }
        if (!WriteAt(data, to + done, piece, length)) {
            return false;
        }
        done += length;
    }
    return true;
}

bool AppendEmptyBlocks(HFILE data, DWORD at, DWORD blocks) {
    LinkBlock empty;
    std::memset(&empty, 0xFF, sizeof empty);
    for (DWORD block = 0; block < blocks; ++block) {
        if (!WriteAt(data, at + block * sizeof empty, &empty, sizeof empty)) {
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
    const DWORD end = FileSize(book->DataFile);
    const DWORD oldSize = RecordSize(record.Kind, old.Header.BlockCount);
    if (!CopyToEnd(book->DataFile, old.Offset, oldSize, end, newBlockCount) ||
        !AppendEmptyBlocks(book->DataFile, end + oldSize, newBlockCount - old.Header.BlockCount)) {
        return false;
    }
    entry.DataOffset = end;
    if (!WriteAt(book->IndexFile, entryPlace, &entry, sizeof entry)) {
        return false;
    }
    MoveCached(book, record.Id, end);
    RecordHeader moved = old.Header;
    moved.Id = MovedRecordId;
    WriteAt(book->DataFile, old.Offset, &moved, sizeof moved);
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

// Puts `ownerId` into the first empty slot of the member.
bool LinkMember(PhoneBookHandle* book, WORD memberId, WORD memberKind, WORD ownerId) {
    LinkRecord member;
    if (!LocateLinkRecord(book, memberId, memberKind, member) ||
        member.Place.Header.LinkCount == 0xFFFF) {
        return false;
    }
    MakeRoom(member, member.Place.Header.LinkCount + 1u);
    for (WORD block = 0; block < member.Place.Header.BlockCount; ++block) {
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

// Empties the first slot of the member that holds `ownerId`.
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
                WriteBlock(member, block, links);
                WriteHeader(member);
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
    if (count == 0 || ListMeetsLinks(owner, count, list)) {
        return 0;
    }
    const WORD memberKind = OtherKind(owner.Kind);
    WORD linked = 0;
    WORD next = 0;
    for (WORD block = 0; block < owner.Place.Header.BlockCount && next < count; ++block) {
        LinkBlock links;
        if (!ReadBlock(owner, block, links)) {
            break;
        }
        bool changed = false;
        for (WORD& slot : links.Slots) {
            if (slot != EmptyLinkSlot) {
                continue;
            }
            // IDs that name no record of the member kind are passed over.
            while (next < count && slot == EmptyLinkSlot) {
                const WORD memberId = list[next++];
                if (LinkMember(owner.Book, memberId, memberKind, owner.Id)) {
                    slot = memberId;
                    ++owner.Place.Header.LinkCount;
                    ++linked;
                    changed = true;
                }
            }
            if (next >= count) {
                break;
            }
        }
        if (changed) {
            WriteBlock(owner, block, links);
        }
    }
    WriteHeader(owner);
    return linked;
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
            break;
        }
        removed += all ? RemoveAllOfBlock(owner, links)
                       : RemoveListedOfBlock(owner, links, count, list, removed, limit);
        WriteBlock(owner, block, links);
    }
    WriteHeader(owner);
    return static_cast<WORD>(removed);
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
            break;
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

enum class LinkOperation { Add, Remove };

WORD ChangeLinks(PhoneBookHandle* book, WORD ownerId, WORD ownerKind, LinkOperation operation,
                 WORD count, const WORD* list) {
    LinkRecord owner;
    if (book == nullptr || !LocateLinkRecord(book, ownerId, ownerKind, owner)) {
        return 0;
    }
    if (operation == LinkOperation::Add) {
        return list == nullptr ? 0 : AddLinks(owner, count, list);
    }
    return count != AllLinks && list == nullptr ? 0 : RemoveLinks(owner, count, list);
}

WORD ListOf(PhoneBookHandle* book, WORD ownerId, WORD ownerKind, WORD skip, WORD maximum,
            WORD* buffer) {
    LinkRecord owner;
    if (book == nullptr || !LocateLinkRecord(book, ownerId, ownerKind, owner)) {
        return 0;
    }
    return ListLinks(owner, skip, maximum, buffer);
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
