// The index held in memory and its map of IDs (see held_index.h).
//
// An entry's number is its place among all entries of the file, both
// sections together, from 1; the map keeps, for each ID, the number of
// the live entry that holds it, or 0. A write of an entry unmaps the ID it
// replaces (when the map had it there) and maps the ID it writes, so while
// a change moves an entry (written at its new place, then overwritten at
// its old one) the map follows it; once the operation has written all of
// its entries, no ID is live twice, and the map is exact.
#include "phonebook/held_index.h"

#include <algorithm>
#include <cstring>

#include "phonebook/held_pair.h"
#include "phonebook/raw_file.h"
#include "win/kernel.h"

namespace {

constexpr DWORD IdCount = 0x10000;
constexpr DWORD SpareIndexBytes = 4096;

BYTE* IndexBytes(const HeldPair& held) {
    return static_cast<BYTE*>(held.Index.Bytes);
}

IndexEntry EntryAt(const HeldPair& held, DWORD offset) {
    IndexEntry entry;
    std::memcpy(&entry, IndexBytes(held) + offset, sizeof entry);
    return entry;
}

DWORD EntryNumber(DWORD offset) {
    return (offset - PersonSectionOffset) / sizeof(IndexEntry) + 1;
}

DWORD EntryOffset(DWORD number) {
    return PersonSectionOffset + (number - 1) * sizeof(IndexEntry);
}

// Room for `size` bytes, with some to spare so that a growing index seldom
// moves the block.
bool MakeRoom(HeldPair& held, DWORD size) {
    if (size <= held.IndexCapacity) {
        return true;
    }
    const DWORD wanted = size + size / 2 + SpareIndexBytes;
    const bool had =
        held.Index.Handle == 0 ? AllocateBlock(held.Index, wanted) : GrowBlock(held.Index, wanted);
    if (had) {
        held.IndexCapacity = wanted;
    }
    return had;
}

// The section's entries: `count` live ones, then free ones, then its end
// entry as its last; each live ID is mapped, and none twice.
bool MapSection(HeldPair& held, DWORD start, DWORD end, WORD count) {
    const DWORD last = end - sizeof(IndexEntry);
    DWORD live = 0;
    bool freeSeen = false;
    for (DWORD offset = start; offset < last; offset += sizeof(IndexEntry)) {
        const IndexEntry entry = EntryAt(held, offset);
        if (entry.DataOffset == 0) {
            return false;
        }
        if (entry.Id == FreeEntryId) {
            freeSeen = true;
            continue;
        }
        if (entry.Id == 0 || freeSeen || held.EntryOfId[entry.Id] != 0) {
            return false;
        }
        held.EntryOfId[entry.Id] = EntryNumber(offset);
        ++live;
    }
    const IndexEntry endEntry = EntryAt(held, last);
    return endEntry.DataOffset == 0 && endEntry.Id == 0 && live == count;
}

// Follows a write of whole entries in the map; any other write of the
// index but its header leaves the index unmapped.
void MapWrite(HeldPair& held, DWORD offset, const BYTE* bytes, UINT count) {
    if (offset == 0 && count == sizeof(IndexFileHeader)) {
        return; // the sections' boundary moves; the entries keep their numbers
    }
    if (offset < PersonSectionOffset || (offset - PersonSectionOffset) % sizeof(IndexEntry) != 0 ||
        count % sizeof(IndexEntry) != 0) {
        held.Mapped = false;
        return;
    }
    for (UINT at = 0; at < count; at += sizeof(IndexEntry)) {
        const DWORD place = offset + at;
        const DWORD number = EntryNumber(place);
        if (place + sizeof(IndexEntry) <= held.IndexSize) {
            const IndexEntry replaced = EntryAt(held, place);
            if (IsLiveEntry(replaced) && held.EntryOfId[replaced.Id] == number) {
                held.EntryOfId[replaced.Id] = 0;
            }
        }
        IndexEntry written;
        std::memcpy(&written, bytes + at, sizeof written);
        if (IsLiveEntry(written)) {
            held.EntryOfId[written.Id] = number;
        }
    }
}

// Makes the map that MapHeldIndex left to the first lookup.
void MakeDueMap(const PhoneBookHandle* book, HeldPair& held) {
    held.MapDue = false;
    if (held.EntryOfId == nullptr) {
        if (!AllocateBlock(held.Map, IdCount * sizeof(DWORD))) {
            return; // no memory for it: looked up by scanning
        }
        held.EntryOfId = static_cast<DWORD*>(held.Map.Bytes);
    }
    std::memset(held.EntryOfId, 0, IdCount * sizeof(DWORD));
    const DWORD size = held.IndexSize;
    const DWORD groupStart = book->GroupSectionOffset;
    held.Mapped = groupStart >= NewGroupSectionOffset && size >= groupStart + sizeof(IndexEntry) &&
                  (size - PersonSectionOffset) % sizeof(IndexEntry) == 0 &&
                  MapSection(held, PersonSectionOffset, groupStart, book->PersonCount) &&
                  MapSection(held, groupStart, size, book->GroupCount);
}

// The held pair when its index is mapped, the map made first when due.
const HeldPair* MappedPair(PhoneBookHandle* book) {
    HeldPair* held = book->Held;
    if (held != nullptr && held->MapDue && held->IndexHeld) {
        MakeDueMap(book, *held);
    }
    return held != nullptr && held->Mapped ? held : nullptr;
}

} // namespace

bool HoldIndex(PhoneBookHandle* book, DWORD size) {
    HeldPair* held = book->Held;
    if (held == nullptr) {
        return true;
    }
    held->IndexHeld = false;
    held->Mapped = false;
    held->MapDue = false;
    if (!MakeRoom(*held, size)) {
        return true;
    }
    for (DWORD done = 0; done < size;) {
        const auto piece = static_cast<UINT>(std::min<DWORD>(size - done, ReadAheadSize));
        const UINT read = RawReadUpTo(book->IndexFile, done, IndexBytes(*held) + done, piece);
        if (read == LFILE_ERROR) {
            SetFault(book, PhoneBookFaultFile);
            return false;
        }
        if (read != piece) {
            return true; // shorter than its size: read through the file, as before
        }
        done += piece;
    }
    held->IndexSize = size;
    held->IndexHeld = true;
    return true;
}

void MapHeldIndex(PhoneBookHandle* book) {
    if (HeldPair* held = book->Held) {
        held->Mapped = false;
        held->MapDue = held->IndexHeld;
    }
}

void ForgetHeldIndex(PhoneBookHandle* book) {
    if (HeldPair* held = book->Held) {
        held->IndexHeld = false;
        held->Mapped = false;
        held->MapDue = false;
    }
}

bool HeldIndexForgotten(const PhoneBookHandle* book) {
    return book->Held != nullptr && !book->Held->IndexHeld && book->Held->Index.Handle != 0;
}

bool IndexIsHeld(const PhoneBookHandle* book) {
    return book->Held != nullptr && book->Held->IndexHeld;
}

bool ReadHeldIndex(const PhoneBookHandle* book, DWORD offset, void* buffer, UINT count) {
    const HeldPair& held = *book->Held;
    if (static_cast<std::uint64_t>(offset) + count > held.IndexSize) {
        return false;
    }
    std::memcpy(buffer, IndexBytes(held) + offset, count);
    return true;
}

const IndexEntry* HeldEntries(const PhoneBookHandle* book, DWORD offset, DWORD count) {
    if (!IndexIsHeld(book) ||
        static_cast<std::uint64_t>(offset) + std::uint64_t{count} * sizeof(IndexEntry) >
            book->Held->IndexSize) {
        return nullptr;
    }
    return reinterpret_cast<const IndexEntry*>(IndexBytes(*book->Held) + offset);
}

void NoteIndexWrite(PhoneBookHandle* book, DWORD offset, const void* buffer, UINT count) {
    HeldPair* held = book->Held;
    if (held == nullptr || !held->IndexHeld) {
        return;
    }
    const DWORD end = offset + count;
    if (!MakeRoom(*held, end)) {
        ForgetHeldIndex(book);
        return;
    }
    if (offset > held->IndexSize) {
        std::memset(IndexBytes(*held) + held->IndexSize, 0, offset - held->IndexSize);
        held->IndexSize = offset;
    }
    const auto* bytes = static_cast<const BYTE*>(buffer);
    if (held->Mapped) {
        MapWrite(*held, offset, bytes, count);
    }
    std::memcpy(IndexBytes(*held) + offset, bytes, count);
    held->IndexSize = std::max(held->IndexSize, end);
}

MapAnswer FindMappedEntry(PhoneBookHandle* book, WORD kind, WORD id, IndexEntry& entry,
                          DWORD& offset) {
    const HeldPair* held = MappedPair(book);
    if (held == nullptr) {
        return MapAnswer::Unmapped;
    }
    const DWORD number = held->EntryOfId[id];
    if (number == 0) {
        return MapAnswer::Absent;
    }
    const DWORD place = EntryOffset(number);
    if ((place < book->GroupSectionOffset) != (kind == RecordKindPerson)) {
        return MapAnswer::Absent; // the ID is one of the other kind
    }
    entry = EntryAt(*held, place);
    offset = place;
    return entry.Id == id ? MapAnswer::Found : MapAnswer::Absent;
}

MapAnswer FindMappedFreeEntry(PhoneBookHandle* book, WORD kind, DWORD& offset) {
    const HeldPair* held = MappedPair(book);
    if (held == nullptr) {
        return MapAnswer::Unmapped;
    }
    const bool persons = kind == RecordKindPerson;
    const DWORD place = (persons ? PersonSectionOffset : book->GroupSectionOffset) +
                        sizeof(IndexEntry) * (persons ? book->PersonCount : book->GroupCount);
    if (place + sizeof(IndexEntry) > held->IndexSize || EntryAt(*held, place).Id != FreeEntryId) {
        return MapAnswer::Absent;
    }
    offset = place;
    return MapAnswer::Found;
}
