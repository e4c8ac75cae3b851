// Finding a record by ordinal (one index entry) or by ID (the cache, else
// the kind's index section from its start).
#include "phonebook/locate.h"

#include "phonebook/cache.h"
#include "phonebook/file_io.h"
#include "phonebook/index.h"

bool ReadSoundRecord(PhoneBookHandle* book, DWORD offset, WORD kind, WORD id,
                     LocatedRecord& found) {
    RecordHeader header;
    if (offset < sizeof(DataFileHeader) ||
        !ReadAt(book->DataFile, offset, &header, sizeof header)) {
        return false;
    }
    if (header.Kind != kind || header.Id != id ||
        header.LinkCount > static_cast<DWORD>(header.BlockCount) * LinkSlotsPerBlock) {
        return false;
    }
    const auto end = static_cast<std::uint64_t>(offset) + RecordSize(kind, header.BlockCount);
    if (end > FileSize(book->DataFile)) {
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
    return place + sizeof entry <= SectionLimit(book, kind) &&
           ReadAt(book->IndexFile, place, &entry, sizeof entry) && IsLiveEntry(entry) &&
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
