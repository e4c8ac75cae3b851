// Finding a record by ordinal (one index entry) or by ID (the cache, else
// the kind's index section from its start).
#include "phonebook/locate.h"

#include "phonebook/cache.h"
#include "phonebook/file_io.h"
#include "phonebook/index.h"

namespace {

// Whether a record's extent ends where the file ends or the next record
// begins: a header of a record kind with link blocks, and the ID of its
// fixed part in its header too (or the mark of a deleted or moved record).
bool EndsAtARecordBoundary(PhoneBookHandle* book, std::uint64_t end) {
    DWORD size;
    if (!FileSize(book, DataFileKind, size) || end > size) {
        return false;
    }
    if (end == size) {
        return true;
    }
#pragma pack(push, 1)
    struct {
        RecordHeader header;
        WORD fixedId;
    } next;
#pragma pack(pop)
    return ReadAt(book, DataFileKind, static_cast<DWORD>(end), &next, sizeof next) &&
           (next.header.Kind == RecordKindPerson || next.header.Kind == RecordKindGroup) &&
           next.header.BlockCount > 0 &&
           (next.header.Id == next.fixedId || next.header.Id == DeletedRecordId ||
            next.header.Id == MovedRecordId);
}

} // namespace

bool ReadSoundRecord(PhoneBookHandle* book, DWORD offset, WORD kind, WORD id,
                     LocatedRecord& found) {
    RecordHeader header;
    if (offset < sizeof(DataFileHeader) ||
        !ReadAt(book, DataFileKind, offset, &header, sizeof header)) {
        return false;
    }
    if (header.Kind != kind || header.Id != id || header.BlockCount == 0 ||
        header.LinkCount > static_cast<DWORD>(header.BlockCount) * LinkSlotsPerBlock) {
        return false;
    }
    const auto end = static_cast<std::uint64_t>(offset) + RecordSize(kind, header.BlockCount);
    if (!EndsAtARecordBoundary(book, end)) {
        return false;
    }
    found = {offset, header};
    return true;
}

namespace {

bool LocateByOrdinal(PhoneBookHandle* book, WORD ordinal, WORD kind, LocatedRecord& found) {
    const WORD count = kind == RecordKindPerson ? book->PersonCount : book->GroupCount;
    if (ordinal >= count) {
        return false;
    }
    const DWORD place = SectionStart(book, kind) + sizeof(IndexEntry) * ordinal;
    IndexEntry entry;
    DWORD limit;
    return SectionLimit(book, kind, limit) && place + sizeof entry <= limit &&
           ReadAt(book, IndexFileKind, place, &entry, sizeof entry) && IsLiveEntry(entry) &&
           ReadSoundRecord(book, entry.DataOffset, kind, entry.Id, found);
}

bool LocateById(PhoneBookHandle* book, WORD id, WORD kind, LocatedRecord& found) {
    if (id == 0 || id == FreeEntryId) {
        return false;
    }
    const CacheProbe probe = ProbeCache(book, id);
    if (probe.Hit != nullptr) {
        if (probe.Hit->Kind != kind) {
            return false;
        }
        ++probe.Hit->UseCount;
        return ReadSoundRecord(book, probe.Hit->DataOffset, kind, id, found);
    }
    IndexEntry entry;
    DWORD place;
    if (!FindIndexEntry(book, kind, id, entry, place) ||
        !ReadSoundRecord(book, entry.DataOffset, kind, id, found)) {
        return false;
    }
    EnterCache(probe.Vacancy, id, kind, entry.DataOffset);
    return true;
}

} // namespace

bool LocateRecord(PhoneBookHandle* book, BOOL byOrdinal, WORD key, WORD kind,
                  LocatedRecord& found) {
    return byOrdinal ? LocateByOrdinal(book, key, kind, found) : LocateById(book, key, kind, found);
}
