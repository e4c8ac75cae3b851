// A change that appends megabytes (an import of thousands of persons, a
// group linking them all, records that outgrow their blocks and move to
// the end) keeps what it appends in the run of growing blocks: read back
// through the store before it is committed, every record is the one
// written, including those that straddle two blocks; committed, the pair
// is byte for byte the one the same operations leave without a change
// held open. Dropped, or failed for want of a largest block, it leaves the
// pair as it was. A handle that could not hold the pair in memory reads
// the index through the change, across the index's old end (the file, the
// pages and the run in one read).
//
// No operation of the store writes across a file's old end or past the
// end of what the change appended (records are appended at the end,
// entries lie whole on either side), so neither is met here.
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "phonebook/change_tail.h"
#include "phonebook/store_switches.h"
#include "phonebook_fixture.h"
#include "platform/faults.h"

namespace {

using Ids = std::vector<WORD>;
using PairBytes = std::pair<std::string, std::string>;

// The pair before: persons 1 to 300, group 301 with persons 1 to 10,
// group 302 with person 11 (IDs of two bytes, in entries that the change
// moves to the index's old end).
constexpr WORD BasePersons = 300;
constexpr WORD BaseGroup = 301, OtherGroup = 302, BaseMembers = 10;
// Imported: each a record of one link block, one after the other from the
// data file's old end, across the first two of the run's largest blocks.
constexpr int ImportedRows = 10000;
constexpr DWORD ImportedRecordSize = RecordSize(RecordKindPerson, 1);
// Linked into the base group, which outgrows its block and moves.
constexpr int JoiningBaseGroup = 100;
// Person 1 joins that many groups of one: it outgrows its block and moves.
constexpr WORD InManyGroups = 1, ManyGroups = LinkSlotsPerBlock + 1;
constexpr WORD RewrittenBasePerson = 2, DeletedBasePerson = 3;
constexpr int DeletedImportedRow = 1;

PersonRecord NumberedPerson(const char* name, int number) {
    PersonRecord person = {};
    std::snprintf(person.LastName, sizeof person.LastName, "%s%05d", name, number);
    std::snprintf(person.FirstName, sizeof person.FirstName, "Row %d", number);
    std::snprintf(person.Company, sizeof person.Company, "Company %d", number * 7);
    std::snprintf(person.FaxNumber, sizeof person.FaxNumber, "555%07d", number);
    person.PersonFlags = static_cast<DWORD>(number);
    person.Unused1[0] = static_cast<BYTE>(number);
    return person;
}

struct TailBlock {
    DWORD Start; // bytes past the file's old end
    DWORD Size;
};

// The blocks of a run that begin within its first `length` bytes but the
// first: the growing ones each twice the one before, then the largest.
std::vector<TailBlock> LaterTailBlocks(DWORD length) {
    std::vector<TailBlock> blocks;
    DWORD size = FirstTailBlockSize;
    for (DWORD start = size; start < length; start += size) {
        size = blocks.size() + 1 < GrowingTailBlocks ? size * 2 : LargestTailBlockSize;
        blocks.push_back({start, size});
    }
    return blocks;
}

// The imported rows whose records straddle the start of a later block.
std::vector<int> StraddlingRows() {
    std::vector<int> rows;
    for (const TailBlock& block : LaterTailBlocks(ImportedRows * ImportedRecordSize)) {
        EXPECT_NE(block.Start % ImportedRecordSize, 0u) << "a record starts the block";
        rows.push_back(static_cast<int>(block.Start / ImportedRecordSize));
    }
    return rows;
}

// What the store should read: the live persons with their link counts,
// the deleted ones, and members in slot order.
struct Expected {
    struct Person {
        PersonRecord Record;
        WORD Links;
    };
    std::map<WORD, Person> Persons;
    Ids Deleted;
    std::map<WORD, Ids> Members; // of groups
    Ids GroupsOfManyGroupsPerson;
    Ids Imported; // by row
};

Expected BaseExpected() {
    Expected expected;
    for (WORD id = 1; id <= BasePersons; ++id) {
        PersonRecord person = NumberedPerson("Base", id);
        person.Id = id;
        expected.Persons[id] = {person, static_cast<WORD>(id <= BaseMembers + 1 ? 1 : 0)};
    }
    for (WORD id = 1; id <= BaseMembers; ++id) {
        expected.Members[BaseGroup].push_back(id);
    }
    expected.Members[OtherGroup] = {BaseMembers + 1};
    expected.GroupsOfManyGroupsPerson = {BaseGroup};
    return expected;
}

void Unlink(Ids& ids, WORD id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// Adds imported rows until one fails; the rows written.
int ImportRows(PhoneBookHandle* book, Expected& expected) {
    for (int row = 0; row < ImportedRows; ++row) {
        PersonRecord person = NumberedPerson("Imported", row);
        if (WritePerson(book, &person) != 0) {
            return row;
        }
        expected.Persons[person.Id] = {person, 1};
        expected.Imported.push_back(person.Id);
    }
    return ImportedRows;
}

void Rewrite(PhoneBookHandle* book, Expected& expected, WORD id, int number) {
    PersonRecord person = NumberedPerson("Rewritten", number);
    person.Id = id;
    ASSERT_EQ(WritePerson(book, &person), 0) << id;
    expected.Persons[id].Record = person;
}

void Delete(PhoneBookHandle* book, Expected& expected, WORD id) {
    ASSERT_EQ(DeletePerson(book, id), 0) << id;
    expected.Persons.erase(id);
    expected.Deleted.push_back(id);
    for (auto& [group, members] : expected.Members) {
        Unlink(members, id);
    }
}

// How the rows go in: through the handle's change, or with the journal off
// straight into the files, each in no change at all (the quick way to the
// pair they make, with no change's memory in it; only the rows, as that
// mode does not run the operations a delete runs inside itself).
enum class Rows { AsTheHandleWrites, StraightIntoTheFiles };

// The operations of the import, on the base pair; `expected` is what they
// leave.
void RunImport(PhoneBookHandle* book, Rows rows, Expected& expected) {
    expected = BaseExpected();
    SetPhoneBookJournal(rows == Rows::StraightIntoTheFiles ? FALSE : TRUE);
    const int written = ImportRows(book, expected);
    SetPhoneBookJournal(TRUE);
    ASSERT_EQ(written, ImportedRows);
    const Ids& imported = expected.Imported;
    GroupRecord all = Group("All imported");
    ASSERT_EQ(WriteGroup(book, &all), 0);
    ASSERT_EQ(AddGroupMembers(book, all.Id, ImportedRows, imported.data()), ImportedRows);
    expected.Members[all.Id] = imported;
    ASSERT_EQ(AddGroupMembers(book, BaseGroup, JoiningBaseGroup, imported.data()),
              JoiningBaseGroup);
    for (int row = 0; row < JoiningBaseGroup; ++row) {
        expected.Members[BaseGroup].push_back(imported[row]);
        ++expected.Persons[imported[row]].Links;
    }
    for (WORD k = 0; k < ManyGroups; ++k) {
        GroupRecord group = Group("One of many");
        ASSERT_EQ(WriteGroup(book, &group), 0);
        ASSERT_EQ(AddGroupMembers(book, group.Id, 1, &InManyGroups), 1);
        expected.Members[group.Id] = {InManyGroups};
        expected.GroupsOfManyGroupsPerson.push_back(group.Id);
        ++expected.Persons[InManyGroups].Links;
    }
    for (const int row : StraddlingRows()) {
        ASSERT_NO_FATAL_FAILURE(Rewrite(book, expected, imported[row], row));
    }
    ASSERT_NO_FATAL_FAILURE(Rewrite(book, expected, RewrittenBasePerson, 0));
    ASSERT_NO_FATAL_FAILURE(Delete(book, expected, imported[DeletedImportedRow]));
    ASSERT_NO_FATAL_FAILURE(Delete(book, expected, DeletedBasePerson));
}

std::string BytesOf(const PersonRecord& person) {
    return {reinterpret_cast<const char*>(&person), sizeof person};
}

// Where two pairs first differ, or nothing when they are the same.
std::optional<std::string> Difference(const PairBytes& got, const PairBytes& wanted) {
    for (const auto& [name, a, b] : {std::tuple{"data file", &got.first, &wanted.first},
                                     std::tuple{"index file", &got.second, &wanted.second}}) {
        if (*a != *b) {
            const auto at = std::mismatch(a->begin(), a->end(), b->begin(), b->end());
            return std::string(name) + ": " + std::to_string(a->size()) + " bytes against " +
                   std::to_string(b->size()) + ", first difference at " +
                   std::to_string(at.first - a->begin());
        }
    }
    return std::nullopt;
}

// The handles of the cases: one that holds the pair in memory, and one
// whose memory for it failed at open, which reads the index through the
// change.
struct HandleCase {
    const char* Name;
    bool HoldsNothing;
};
void PrintTo(const HandleCase& handle, std::ostream* out) {
    *out << handle.Name;
}
const HandleCase HandleCases[] = {{"HoldingThePair", false}, {"HoldingNothing", true}};

class ChangeTailTest : public PhoneBookTest, public testing::WithParamInterface<HandleCase> {
  protected:
    static constexpr const char* TwinPath = "C:\\TWIN.PBF";

    PairBytes Pair() const { return {DataBytes(), IndexBytes()}; }

    void BuildBase() {
        PhoneBookHandle* book = Create();
        for (WORD id = 1; id <= BasePersons; ++id) {
            PersonRecord person = NumberedPerson("Base", id);
            ASSERT_EQ(WritePerson(book, &person), 0);
            ASSERT_EQ(person.Id, id);
        }
        ASSERT_EQ(AddGroup(book, "Base"), BaseGroup);
        ASSERT_EQ(AddGroup(book, "Other"), OtherGroup);
        const Ids members = BaseExpected().Members[BaseGroup];
        ASSERT_EQ(AddGroupMembers(book, BaseGroup, BaseMembers, members.data()), BaseMembers);
        const WORD other = BaseMembers + 1;
        ASSERT_EQ(AddGroupMembers(book, OtherGroup, 1, &other), 1);
        ClosePhoneBook(book);
    }

    // The base pair after the import, the rows written straight into the
    // files and the rest one change per operation, on a twin of the pair.
    PairBytes ImportedOneOperationAtATime(const PairBytes& base) {
        workstation.writeFile("drive_c/TWIN.pbf", base.first);
        workstation.writeFile("drive_c/TWIN.idx", base.second);
        PhoneBookHandle* book = OpenPhoneBook(TwinPath, OF_READWRITE);
        EXPECT_NE(book, nullptr);
        Expected expected;
        RunImport(book, Rows::StraightIntoTheFiles, expected);
        ClosePhoneBook(book);
        return {workstation.readFile("drive_c/TWIN.pbf"), workstation.readFile("drive_c/TWIN.idx")};
    }

    PhoneBookHandle* Open(const HandleCase& handle) const {
        if (handle.HoldsNothing) {
            platform::faults::failNextAllocations(1); // the handle's memory of the pair
        }
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        platform::faults::clear();
        EXPECT_NE(book, nullptr);
        if (book != nullptr) {
            EXPECT_EQ(book->Held == nullptr, handle.HoldsNothing);
        }
        return book;
    }

    // Every person by ID and by ordinal, and the members of the groups
    // (`when` names the moment in failures).
    void ExpectReads(PhoneBookHandle* book, const Expected& expected, const char* when) {
        SCOPED_TRACE(when);
        Ids live;
        for (const auto& [id, person] : expected.Persons) {
            PersonRecord read = {};
            read.Id = id;
            WORD links = 0;
            ASSERT_EQ(ReadPerson(book, FALSE, &read, &links), 0) << "person " << id;
            EXPECT_EQ(BytesOf(read), BytesOf(person.Record)) << "person " << id;
            EXPECT_EQ(links, person.Links) << "person " << id;
            live.push_back(id);
        }
        for (const WORD id : expected.Deleted) {
            PersonRecord read = {};
            read.Id = id;
            EXPECT_NE(ReadPerson(book, FALSE, &read, nullptr), 0) << "deleted person " << id;
            EXPECT_EQ(PhoneBookFault(book), PhoneBookFaultNone) << "deleted person " << id;
        }
        ASSERT_EQ(book->PersonCount, static_cast<WORD>(live.size()));
        Ids ordinals = PersonOrdinals(book);
        std::sort(ordinals.begin(), ordinals.end());
        EXPECT_EQ(ordinals, live);
        for (const auto& [group, members] : expected.Members) {
            EXPECT_EQ(Members(book, group), members) << "group " << group;
        }
        EXPECT_EQ(GroupsOf(book, InManyGroups), expected.GroupsOfManyGroupsPerson);
    }
};

TEST_P(ChangeTailTest, AnImportOfMegabytesReadsBackInTheChangeAndLandsAsOneOperationAtATime) {
    const std::vector<TailBlock> blocks = LaterTailBlocks(ImportedRows * ImportedRecordSize);
    const auto firstLargest =
        std::find_if(blocks.begin(), blocks.end(),
                     [](const TailBlock& block) { return block.Size == LargestTailBlockSize; });
    ASSERT_GE(blocks.end() - firstLargest, 2) << "the import crosses two of the largest blocks";
    ASSERT_NO_FATAL_FAILURE(BuildBase());
    const PairBytes base = Pair();
    const auto dataStart = static_cast<DWORD>(base.first.size());
    const PairBytes twin = ImportedOneOperationAtATime(base);
    ASSERT_FALSE(HasFailure()) << "the import fails one operation at a time";

    PhoneBookHandle* book = Open(GetParam());
    ASSERT_NE(book, nullptr);
    Expected expected;

    // Dropped: nothing of it stays, and the handle sees the pair before.
    ASSERT_TRUE(BeginPhoneBookChange(book));
    ASSERT_NO_FATAL_FAILURE(RunImport(book, Rows::AsTheHandleWrites, expected));
    EXPECT_FALSE(EndPhoneBookChange(book, FALSE));
    EXPECT_EQ(Difference(Pair(), base), std::nullopt) << "dropped";
    ASSERT_NO_FATAL_FAILURE(ExpectReads(book, BaseExpected(), "after the drop"));

    // The first largest block cannot be had: the row whose record
    // reaches into it fails, and the change with it.
    ASSERT_TRUE(BeginPhoneBookChange(book));
    platform::faults::failAllocationsAbove(LargestTailBlockSize - 1);
    Expected partial = BaseExpected();
    const int rowsWritten = ImportRows(book, partial);
    const WORD fault = PhoneBookFault(book);
    platform::faults::clear();
    EXPECT_EQ(rowsWritten, static_cast<int>(firstLargest->Start / ImportedRecordSize));
    EXPECT_EQ(fault, PhoneBookFaultMemory);
    EXPECT_FALSE(EndPhoneBookChange(book, TRUE)) << "a change with a failed operation";
    EXPECT_EQ(Difference(Pair(), base), std::nullopt) << "failed for memory";
    ASSERT_NO_FATAL_FAILURE(ExpectReads(book, BaseExpected(), "after the failed change"));

    // Committed: as the operations one at a time leave it.
    ASSERT_TRUE(BeginPhoneBookChange(book));
    ASSERT_NO_FATAL_FAILURE(RunImport(book, Rows::AsTheHandleWrites, expected));
    ASSERT_NO_FATAL_FAILURE(ExpectReads(book, expected, "in the change to commit"));
    ASSERT_TRUE(EndPhoneBookChange(book, TRUE));
    EXPECT_EQ(Difference(Pair(), twin), std::nullopt) << "committed";
    ASSERT_NO_FATAL_FAILURE(ExpectReads(book, expected, "after the commit"));
    book = Reopen(book);
    ASSERT_NE(book, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectReads(book, expected, "opened again"));
    ClosePhoneBook(book);

    // The rewritten straddlers lie across the starts of the blocks.
    const std::string data = DataBytes();
    for (const int row : StraddlingRows()) {
        const DWORD offset = dataStart + row * ImportedRecordSize;
        RecordHeader header;
        ASSERT_LE(offset + ImportedRecordSize, data.size());
        std::memcpy(&header, data.data() + offset, sizeof header);
        EXPECT_EQ(header.Id, expected.Imported[row]) << "row " << row;
        EXPECT_EQ(data.compare(offset + sizeof header, sizeof(PersonRecord),
                               BytesOf(expected.Persons.at(expected.Imported[row]).Record)),
                  0)
            << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Handles, ChangeTailTest, testing::ValuesIn(HandleCases),
                         [](const testing::TestParamInfo<HandleCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
