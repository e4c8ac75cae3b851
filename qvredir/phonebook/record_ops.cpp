// Reading, writing and deleting whole persons and groups.
//
// Text fields are OEM in the files and ANSI on the caller's side; each text
// field is kept terminated within its width on both ways, so a damaged
// record never hands a caller an unterminated string. Each operation runs
// in its frame (pair_access.h): a write that fails anywhere on the way
// leaves the pair as it was, and a write reports success only once the
// change is whole.
#include <cstring>

#include "phonebook/cache.h"
#include "phonebook/file_format.h"
#include "phonebook/file_io.h"
#include "phonebook/index.h"
#include "phonebook/links.h"
#include "phonebook/locate.h"
#include "phonebook/pair_access.h"
#include "phonebook/store.h"
#include "win/keyboard.h"

namespace {

enum class Direction { ToAnsi, ToOem };

template <std::size_t Width> void TerminateField(char (&field)[Width]) {
    field[Width - 1] = '\0';
}

template <std::size_t Width> void ConvertField(char (&field)[Width], Direction direction) {
    TerminateField(field);
    const UINT length = FieldLength(field);
    if (length == 0) {
        return;
    }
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

// Runs a store operation in its frame (pair_access.h): 0 when it did what
// it was asked and its result stands, else 1.
template <typename Body> INT RunOperation(PhoneBookHandle* book, Access access, Body body) {
    const Operation operation = BeginOperation(book, access);
    const bool done = operation.Began && body();
    return EndOperation(book, operation, done) ? 0 : 1;
}

template <typename Record>
bool ReadRecord(PhoneBookHandle* book, BOOL byOrdinal, Record* record, WORD* linkCount) {
    constexpr WORD kind = KindOf<Record>();
    LocatedRecord found;
    Record stored;
    if (!LocateRecord(book, byOrdinal, record->Id, kind, found) ||
        !ReadAt(book, DataFileKind, found.Offset + sizeof(RecordHeader), &stored, sizeof stored)) {
        return false;
    }
    ConvertText(stored, Direction::ToAnsi);
    *record = stored;
    if (linkCount != nullptr) {
        *linkCount = found.Header.LinkCount;
    }
    return true;
}

// The record goes to the end of the data file before its index entry is
// taken, so that every entry always names a whole record.
template <typename Record> bool AppendRecord(PhoneBookHandle* book, Record& copy) {
    constexpr WORD kind = KindOf<Record>();
    DWORD end;
    if (book->NextId > HighestRecordId || !FileSize(book, DataFileKind, end)) {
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
    return WriteAt(book, DataFileKind, end, &record, sizeof record) &&
           AllocateIndexEntry(book, kind, end);
}

// `id`: the record's ID once written, a new one for an added record.
template <typename Record> bool WriteRecord(PhoneBookHandle* book, const Record& record, WORD& id) {
    constexpr WORD kind = KindOf<Record>();
    Record copy = record;
    ConvertText(copy, Direction::ToOem);
    if (copy.Id == 0) {
        const bool added = AppendRecord(book, copy);
        id = copy.Id;
        return added;
    }
    LocatedRecord found;
    id = copy.Id;
    return LocateRecord(book, FALSE, copy.Id, kind, found) &&
           WriteAt(book, DataFileKind, found.Offset + sizeof(RecordHeader), &copy, sizeof copy);
}

// The caller's record gets its new ID only when the change stands.
template <typename Record> INT WriteRecordOf(PhoneBookHandle* book, Record* record) {
    WORD id = 0;
    const INT result = RunOperation(
        book, Access::Change, [&] { return record != nullptr && WriteRecord(book, *record, id); });
    if (result == 0) {
        record->Id = id;
    }
    return result;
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
        return WriteAt(book, IndexFileKind, place, &freed, sizeof freed);
    }
    IndexEntry lastEntry;
    if (!ReadAt(book, IndexFileKind, last, &lastEntry, sizeof lastEntry) ||
        !WriteAt(book, IndexFileKind, place, &lastEntry, sizeof lastEntry)) {
        return false;
    }
    lastEntry.Id = FreeEntryId;
    if (!WriteAt(book, IndexFileKind, last, &lastEntry, sizeof lastEntry)) {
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
    // Links that could not all be removed leave nothing to delete.
    if (book->Fault != PhoneBookFaultNone || !FreeIndexEntry(book, kind, place, entry)) {
        return false;
    }
    ++book->FreeEntryCount;
    ForgetCached(book, id);
    const DWORD freedBytes = FixedPartSize(kind) + sizeof(LinkBlock) * found.Header.BlockCount;
    const RecordHeader deleted = {kind, DeletedRecordId, 0, found.Header.BlockCount};
    return WriteRecordCounts(book, freedBytes) &&
           WriteAt(book, DataFileKind, found.Offset, &deleted, sizeof deleted);
}

bool DeleteOfKind(PhoneBookHandle* book, WORD id, WORD kind) {
    LocatedRecord found;
    return LocateRecord(book, FALSE, id, kind, found) && DeleteRecord(book, id, kind, found);
}

} // namespace

INT ReadPerson(PhoneBookHandle* book, BOOL byOrdinal, PersonRecord* person, WORD* linkCount) {
    return RunOperation(book, Access::Read, [&] {
        return person != nullptr && ReadRecord(book, byOrdinal, person, linkCount);
    });
}

INT ReadGroup(PhoneBookHandle* book, BOOL byOrdinal, GroupRecord* group, WORD* memberCount) {
    return RunOperation(book, Access::Read, [&] {
        return group != nullptr && ReadRecord(book, byOrdinal, group, memberCount);
    });
}

INT WritePerson(PhoneBookHandle* book, PersonRecord* person) {
    return WriteRecordOf(book, person);
}

INT WriteGroup(PhoneBookHandle* book, GroupRecord* group) {
    return WriteRecordOf(book, group);
}

INT DeletePerson(PhoneBookHandle* book, WORD id) {
    return RunOperation(book, Access::Change,
                        [&] { return DeleteOfKind(book, id, RecordKindPerson); });
}

INT DeleteGroup(PhoneBookHandle* book, WORD id) {
    return RunOperation(book, Access::Change,
                        [&] { return DeleteOfKind(book, id, RecordKindGroup); });
}
