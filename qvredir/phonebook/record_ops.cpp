// Reading, writing and deleting whole persons and groups.
//
// Text fields are OEM in the files and ANSI on the caller's side; each text
// field is kept terminated within its width on both ways, so a damaged
// record never hands a caller an unterminated string. A new record is
// appended to the data file before its index entry is taken, so a write
// that fails half-way leaves at most dead bytes behind the records.
#include <cstring>

#include "phonebook/cache.h"
#include "phonebook/file_format.h"
#include "phonebook/file_io.h"
#include "phonebook/index.h"
#include "phonebook/links.h"
#include "phonebook/locate.h"
#include "phonebook/store.h"
#include "win/keyboard.h"

namespace {

enum class Direction { ToAnsi, ToOem };

template <std::size_t Width> void TerminateField(char (&field)[Width]) {
    field[Width - 1] = '\0';
}

template <std::size_t Width> void ConvertField(char (&field)[Width], Direction direction) {
    TerminateField(field);
    const UINT length = static_cast<UINT>(std::strlen(field));
    if (direction == Direction::ToAnsi) {
        OemToAnsiBuff(field, field, length);
    } else {
        AnsiToOemBuff(field, field, length);
    }
}

void ConvertText(PersonRecord& person, Direction direction) {
    ConvertField(person.LastName, direction);
    ConvertField(person.FirstName, direction);
    ConvertField(person.Company, direction);
    ConvertField(person.Notes, direction);
    ConvertField(person.BillingCode, direction);
    TerminateField(person.FaxCountryCode);
    TerminateField(person.FaxAreaCode);
    TerminateField(person.FaxNumber);
    TerminateField(person.VoiceCountryCode);
    TerminateField(person.VoiceAreaCode);
    TerminateField(person.VoiceNumber);
}

void ConvertText(GroupRecord& group, Direction direction) {
    ConvertField(group.GroupName, direction);
}

template <typename Record> constexpr WORD KindOf();
template <> constexpr WORD KindOf<PersonRecord>() {
    return RecordKindPerson;
}
template <> constexpr WORD KindOf<GroupRecord>() {
    return RecordKindGroup;
}

template <typename Record>
INT ReadRecord(PhoneBookHandle* book, BOOL byOrdinal, Record* record, WORD* linkCount) {
    constexpr WORD kind = KindOf<Record>();
    LocatedRecord found;
    Record stored;
    if (book == nullptr || record == nullptr ||
        !LocateRecord(book, byOrdinal, record->Id, kind, found) ||
        !ReadAt(book->DataFile, found.Offset + sizeof(RecordHeader), &stored, sizeof stored)) {
        return 1;
    }
    ConvertText(stored, Direction::ToAnsi);
    *record = stored;
    if (linkCount != nullptr) {
        *linkCount = found.Header.LinkCount;
    }
    return 0;
}

template <typename Record> bool AppendRecord(PhoneBookHandle* book, Record& copy) {
    constexpr WORD kind = KindOf<Record>();
    if (book->NextId > HighestRecordId) {
        return false;
    }
    copy.Id = book->NextId;
    struct {
        RecordHeader header;
        Record fixed;
        LinkBlock links;
    } record;
    static_assert(sizeof record == RecordSize(kind, 1));
    record.header = {kind, copy.Id, 0, 1};
    record.fixed = copy;
    std::memset(&record.links, 0xFF, sizeof record.links);
    const DWORD end = FileSize(book->DataFile);
    return WriteAt(book->DataFile, end, &record, sizeof record) &&
           AllocateIndexEntry(book, kind, end);
}

template <typename Record> INT WriteRecord(PhoneBookHandle* book, Record* record) {
    constexpr WORD kind = KindOf<Record>();
    if (book == nullptr || record == nullptr) {
        return 1;
    }
    Record copy = *record;
    ConvertText(copy, Direction::ToOem);
    if (copy.Id == 0) {
        if (!AppendRecord(book, copy)) {
            return 1;
        }
        record->Id = copy.Id;
        return 0;
    }
    LocatedRecord found;
    if (!LocateRecord(book, FALSE, copy.Id, kind, found) ||
        !WriteAt(book->DataFile, found.Offset + sizeof(RecordHeader), &copy, sizeof copy)) {
        return 1;
    }
    return 0;
}

// Frees the record's index entry: the section's last live entry takes its
// place, so the record last by ordinal takes the deleted one's ordinal.
bool FreeIndexEntry(PhoneBookHandle* book, WORD kind, DWORD place, const IndexEntry& entry) {
    WORD& count = kind == RecordKindPerson ? book->PersonCount : book->GroupCount;
    const DWORD last =
        count == 0 ? 0 : SectionStart(book, kind) + sizeof(IndexEntry) * (count - 1u);
    if (count == 0 || place > last) {
        // A live entry behind a free one: a damaged index. Only that entry
        // is freed, so no other record loses its entry.
        const IndexEntry freed = {entry.DataOffset, FreeEntryId};
        return WriteAt(book->IndexFile, place, &freed, sizeof freed);
    }
    IndexEntry lastEntry;
    if (!ReadAt(book->IndexFile, last, &lastEntry, sizeof lastEntry) ||
        !WriteAt(book->IndexFile, place, &lastEntry, sizeof lastEntry)) {
        return false;
    }
    lastEntry.Id = FreeEntryId;
    if (!WriteAt(book->IndexFile, last, &lastEntry, sizeof lastEntry)) {
        return false;
    }
    --count;
    return true;
}

bool DeleteRecord(PhoneBookHandle* book, WORD id, WORD kind, const LocatedRecord& found) {
    IndexEntry entry;
    DWORD place;
    if (!FindIndexEntry(book, kind, id, entry, place)) {
        return false;
    }
    if (kind == RecordKindPerson) {
        RemovePersonGroups(book, id, AllLinks, nullptr);
    } else {
        RemoveGroupMembers(book, id, AllLinks, nullptr);
    }
    if (!FreeIndexEntry(book, kind, place, entry)) {
        return false;
    }
    ++book->FreeEntryCount;
    ForgetCached(book, id);
    const DWORD freedBytes = FixedPartSize(kind) + sizeof(LinkBlock) * found.Header.BlockCount;
    const RecordHeader deleted = {kind, DeletedRecordId, 0, found.Header.BlockCount};
    return WriteRecordCounts(book, freedBytes) &&
           WriteAt(book->DataFile, found.Offset, &deleted, sizeof deleted);
}

INT DeleteOfKind(PhoneBookHandle* book, WORD id, WORD kind) {
    LocatedRecord found;
    if (book == nullptr || !LocateRecord(book, FALSE, id, kind, found)) {
        return 1;
    }
    return DeleteRecord(book, id, kind, found) ? 0 : 1;
}

} // namespace

INT ReadPerson(PhoneBookHandle* book, BOOL byOrdinal, PersonRecord* person, WORD* linkCount) {
    return ReadRecord(book, byOrdinal, person, linkCount);
}

INT ReadGroup(PhoneBookHandle* book, BOOL byOrdinal, GroupRecord* group, WORD* memberCount) {
    return ReadRecord(book, byOrdinal, group, memberCount);
}

INT WritePerson(PhoneBookHandle* book, PersonRecord* person) {
    return WriteRecord(book, person);
}

INT WriteGroup(PhoneBookHandle* book, GroupRecord* group) {
    return WriteRecord(book, group);
}

INT DeletePerson(PhoneBookHandle* book, WORD id) {
    return DeleteOfKind(book, id, RecordKindPerson);
}

INT DeleteGroup(PhoneBookHandle* book, WORD id) {
    return DeleteOfKind(book, id, RecordKindGroup);
}
