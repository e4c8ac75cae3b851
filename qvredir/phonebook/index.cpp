// The index sections: block-wise scans, the lookup of an entry by ID and
// the allocation of an entry for a new record.
//
// Allocation keeps both sections in their order (live entries, free
// entries, end entry). A person entry takes the first free person entry
// or, when there is none, the person section grows by one entry taken from
// the front of the group section: the first group entry moves behind the
// group's live entries (to the group end entry's place when the group
// section has no free entry, else to its first free entry, whose content
// moves to the end), and a new group end entry is appended. The group that
// was first by ordinal thus becomes the last one.
#include "phonebook/index.h"

#include <algorithm>

#include "phonebook/file_io.h"
#include "phonebook/held_index.h"

DWORD SectionStart(const PhoneBookHandle* book, WORD kind) {
    return kind == RecordKindPerson ? PersonSectionOffset : book->GroupSectionOffset;
}

bool SectionLimit(PhoneBookHandle* book, WORD kind, DWORD& limit) {
    if (kind == RecordKindPerson) {
        limit = book->GroupSectionOffset;
        return true;
    }
    return FileSize(book, IndexFileKind, limit);
}

void BeginIndexScan(IndexScan& scan, PhoneBookHandle* book, DWORD start, DWORD limit) {
    scan.Book = book;
    scan.Next = start;
    scan.Limit = limit;
    scan.Failed = false;
}

UINT TakeIndexBlock(IndexScan& scan, const IndexEntry*& entries, DWORD& offset) {
    if (scan.Next >= scan.Limit || scan.Limit - scan.Next < sizeof(IndexEntry)) {
        return 0;
    }
    const DWORD left = (scan.Limit - scan.Next) / sizeof(IndexEntry);
    if (const IndexEntry* held = HeldEntries(scan.Book, scan.Next, left)) {
        entries = held; // the rest of the scan in one block, read in place
        offset = scan.Next;
        scan.Next += left * sizeof(IndexEntry);
        return static_cast<UINT>(left);
    }
    const DWORD wanted = std::min<DWORD>(IndexScanEntries, left);
    if (!ReadAt(scan.Book, IndexFileKind, scan.Next, scan.Buffer,
                static_cast<UINT>(wanted * sizeof(IndexEntry)))) {
        // A section that runs past the end of the file ends there; a read
        // that failed ends the scan as a failure.
        scan.Failed = scan.Book->Fault != PhoneBookFaultNone;
        return 0;
    }
    entries = scan.Buffer;
    offset = scan.Next;
    scan.Next += wanted * sizeof(IndexEntry);
    return static_cast<UINT>(wanted);
}

namespace {

// The first entry of the kind's section that is `wanted`, searched from
// the section's start and ended by the first entry that `ends` it.
template <typename Wanted, typename Ends>
bool SearchSection(PhoneBookHandle* book, WORD kind, Wanted wanted, Ends ends, IndexEntry& entry,
                   DWORD& offset) {
    DWORD limit;
    if (!SectionLimit(book, kind, limit)) {
        return false;
    }
    IndexScan scan;
    BeginIndexScan(scan, book, SectionStart(book, kind), limit);
    const IndexEntry* entries;
    DWORD first;
    // The hot loop of every lookup that misses the cache: a block at a time.
    while (const UINT count = TakeIndexBlock(scan, entries, first)) {
        for (UINT i = 0; i < count; ++i) {
            if (ends(entries[i])) {
                return false;
            }
            if (wanted(entries[i])) {
                entry = entries[i];
                offset = first + i * sizeof(IndexEntry);
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool FindIndexEntry(PhoneBookHandle* book, WORD kind, WORD id, IndexEntry& entry, DWORD& offset) {
    if (id == 0 || id == FreeEntryId) {
        return false;
    }
    const MapAnswer mapped = FindMappedEntry(book, kind, id, entry, offset);
    if (mapped != MapAnswer::Unmapped) {
        return mapped == MapAnswer::Found;
    }
    return SearchSection(
        book, kind, [id](const IndexEntry& candidate) { return candidate.Id == id; },
        [](const IndexEntry& candidate) { return IsEndEntry(candidate); }, entry, offset);
}

bool WriteRecordCounts(PhoneBookHandle* book, DWORD addDeletedBytes) {
    DataFileHeader header;
    if (!ReadAt(book, DataFileKind, 0, &header, sizeof header)) {
        return false;
    }
    header.PersonCount = book->PersonCount;
    header.GroupCount = book->GroupCount;
    header.DeletedBytes += addDeletedBytes;
    return WriteAt(book, DataFileKind, 0, &header, sizeof header);
}

namespace {

constexpr IndexEntry EndEntry = {0, 0};

bool ReadEntry(PhoneBookHandle* book, DWORD offset, IndexEntry& entry) {
    return ReadAt(book, IndexFileKind, offset, &entry, sizeof entry);
}

bool WriteEntry(PhoneBookHandle* book, DWORD offset, const IndexEntry& entry) {
    return WriteAt(book, IndexFileKind, offset, &entry, sizeof entry);
}

bool IsEndEntryAt(PhoneBookHandle* book, DWORD offset) {
    IndexEntry entry;
    return ReadEntry(book, offset, entry) && entry.DataOffset == 0 && entry.Id == 0;
}

// Both end entries are where the format puts them, so the allocation may
// move them without losing a record.
bool HasEndEntries(PhoneBookHandle* book, DWORD indexSize) {
    const DWORD groupStart = book->GroupSectionOffset;
    return groupStart >= NewGroupSectionOffset && indexSize >= groupStart + sizeof(IndexEntry) &&
           (indexSize - PersonSectionOffset) % sizeof(IndexEntry) == 0 &&
           IsEndEntryAt(book, groupStart - sizeof(IndexEntry)) &&
           IsEndEntryAt(book, indexSize - sizeof(IndexEntry));
}

// The first free entry of the section; an entry with data offset 0 (the
// end entry) ends the search.
bool FindFreeEntry(PhoneBookHandle* book, WORD kind, DWORD& offset) {
    const MapAnswer mapped = FindMappedFreeEntry(book, kind, offset);
    if (mapped != MapAnswer::Unmapped) {
        return mapped == MapAnswer::Found;
    }
    IndexEntry entry;
    return SearchSection(
        book, kind, [](const IndexEntry& candidate) { return candidate.Id == FreeEntryId; },
        [](const IndexEntry& candidate) {
            return candidate.DataOffset == 0 || IsEndEntry(candidate);
        },
        entry, offset);
}

bool ExtendPersonSection(PhoneBookHandle* book, DWORD indexSize, const IndexEntry& newEntry) {
    const DWORD groupStart = book->GroupSectionOffset;
    const DWORD groupEnd = indexSize - sizeof(IndexEntry);
    IndexEntry first;
    if (!ReadEntry(book, groupStart, first)) {
        return false;
    }
    DWORD firstPlace = groupEnd;
    if (book->GroupCount > 0) {
        firstPlace = std::min<DWORD>(groupEnd, groupStart + sizeof(IndexEntry) * book->GroupCount);
    }
    if (firstPlace != groupEnd) {
        IndexEntry firstFree;
        if (!ReadEntry(book, firstPlace, firstFree) || !WriteEntry(book, groupEnd, firstFree)) {
            return false;
        }
    }
    if (!WriteEntry(book, firstPlace, first) || !WriteEntry(book, indexSize, EndEntry)) {
        return false;
    }
    IndexFileHeader header;
    if (!ReadAt(book, IndexFileKind, 0, &header, sizeof header)) {
        return false;
    }
    header.GroupSectionOffset = groupStart + sizeof(IndexEntry);
    if (!WriteAt(book, IndexFileKind, 0, &header, sizeof header)) {
        return false;
    }
    book->GroupSectionOffset = header.GroupSectionOffset;
    return WriteEntry(book, groupStart - sizeof(IndexEntry), newEntry) &&
           WriteEntry(book, groupStart, EndEntry);
}

bool PlaceEntry(PhoneBookHandle* book, WORD kind, DWORD indexSize, const IndexEntry& newEntry) {
    DWORD freeEntry;
    if (book->FreeEntryCount != 0 && FindFreeEntry(book, kind, freeEntry)) {
        if (!WriteEntry(book, freeEntry, newEntry)) {
            return false;
        }
        --book->FreeEntryCount;
        return true;
    }
    if (book->Fault != PhoneBookFaultNone) {
        return false;
    }
    if (kind == RecordKindPerson) {
        return ExtendPersonSection(book, indexSize, newEntry);
    }
    return WriteEntry(book, indexSize - sizeof(IndexEntry), newEntry) &&
           WriteEntry(book, indexSize, EndEntry);
}

} // namespace

bool AllocateIndexEntry(PhoneBookHandle* book, WORD kind, DWORD dataOffset) {
    DWORD indexSize;
    if (book->NextId > HighestRecordId || !FileSize(book, IndexFileKind, indexSize)) {
        return false;
    }
    if (!HasEndEntries(book, indexSize) ||
        !PlaceEntry(book, kind, indexSize, IndexEntry{dataOffset, book->NextId})) {
        return false;
    }
    ++book->NextId;
    if (kind == RecordKindPerson) {
        ++book->PersonCount;
    } else {
        ++book->GroupCount;
    }
    return WriteRecordCounts(book, 0);
}
