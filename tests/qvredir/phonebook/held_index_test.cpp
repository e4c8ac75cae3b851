// The lookups of a handle, answered from the index it holds in memory,
// agree with a scan of the files whatever changed them: the handle's own
// operations of every kind, a change it dropped, or another process. A
// read of several records can hold the pair against other writers.
#include <optional>
#include <random>

#include "child_process.h"
#include "phonebook/held_pair.h"
#include "phonebook/store_switches.h"
#include "phonebook_fixture.h"

namespace {

using Ids = std::vector<WORD>;

// The pair's files read the plain way: a lookup scans the kind's section
// from its start to its end entry.
class FileScan {
  public:
    FileScan(std::string data, std::string index)
        : data_(std::move(data)), index_(std::move(index)) {
        std::memcpy(&groupStart_, index_.data() + 4, sizeof groupStart_);
    }

    std::optional<IndexEntry> find(WORD kind, WORD id) const {
        const DWORD start = kind == RecordKindPerson ? PersonSectionOffset : groupStart_;
        const DWORD limit = kind == RecordKindPerson ? groupStart_ : index_.size();
        for (DWORD at = start; at + sizeof(IndexEntry) <= limit; at += sizeof(IndexEntry)) {
            const IndexEntry entry = entryAt(at);
            if (entry.Id == 0) {
                break;
            }
            if (entry.Id == id) {
                return entry;
            }
        }
        return std::nullopt;
    }
    IndexEntry ordinal(WORD kind, WORD k) const {
        const DWORD start = kind == RecordKindPerson ? PersonSectionOffset : groupStart_;
        return entryAt(start + k * sizeof(IndexEntry));
    }
    template <typename Record> Record record(const IndexEntry& entry) const {
        Record record;
        std::memcpy(&record, data_.data() + entry.DataOffset + sizeof(RecordHeader), sizeof record);
        return record;
    }

  private:
    IndexEntry entryAt(DWORD at) const {
        IndexEntry entry;
        std::memcpy(&entry, index_.data() + at, sizeof entry);
        return entry;
    }
    std::string data_;
    std::string index_;
    DWORD groupStart_ = 0;
};

template <typename Record> std::string BytesOf(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class HeldIndexTest : public PhoneBookTest {
  protected:
    void TearDown() override {
        SetPhoneBookLockWait(0);
        PhoneBookTest::TearDown();
    }

    // Every ID up to `highest` by ID under both kinds, and every ordinal,
    // read through the handle, as a scan of the files finds them.
    void ExpectLookupsAsInTheFiles(PhoneBookHandle* book, WORD highest) {
        const FileScan files(DataBytes(), IndexBytes());
        for (WORD id = 1; id <= highest; ++id) {
            ExpectLookup<PersonRecord>(book, files, id, ReadPerson);
            ExpectLookup<GroupRecord>(book, files, id, ReadGroup);
        }
        ExpectOrdinals<PersonRecord>(book, files, book->PersonCount, ReadPerson);
        ExpectOrdinals<GroupRecord>(book, files, book->GroupCount, ReadGroup);
        ASSERT_NE(book->Held, nullptr);
        EXPECT_TRUE(book->Held->Mapped) << "the index kept in the format's order, and mapped";
    }

    template <typename Record>
    void ExpectLookup(PhoneBookHandle* book, const FileScan& files, WORD id,
                      INT (*read)(PhoneBookHandle*, BOOL, Record*, WORD*)) {
        constexpr WORD kind =
            std::is_same_v<Record, PersonRecord> ? RecordKindPerson : RecordKindGroup;
        Record record = {};
        record.Id = id;
        const std::optional<IndexEntry> entry = files.find(kind, id);
        ASSERT_EQ(read(book, FALSE, &record, nullptr), entry ? 0 : 1)
            << (kind == RecordKindPerson ? "person " : "group ") << id;
        if (entry) {
            EXPECT_EQ(BytesOf(record), BytesOf(files.record<Record>(*entry))) << id;
        }
    }

    template <typename Record>
    void ExpectOrdinals(PhoneBookHandle* book, const FileScan& files, WORD count,
                        INT (*read)(PhoneBookHandle*, BOOL, Record*, WORD*)) {
        constexpr WORD kind =
            std::is_same_v<Record, PersonRecord> ? RecordKindPerson : RecordKindGroup;
        for (WORD k = 0; k < count; ++k) {
            Record record = {};
            record.Id = k;
            ASSERT_EQ(read(book, TRUE, &record, nullptr), 0) << "ordinal " << k;
            EXPECT_EQ(BytesOf(record), BytesOf(files.record<Record>(files.ordinal(kind, k))))
                << "ordinal " << k;
        }
        Record past = {};
        past.Id = count;
        EXPECT_EQ(read(book, TRUE, &past, nullptr), 1);
    }
};

TEST_F(HeldIndexTest, LookupsFollowEveryChangeOfTheHandle) {
    PhoneBookHandle* book = Create();
    std::mt19937 random(13);
    Ids persons;
    Ids groups;
    ASSERT_TRUE(BeginPhoneBookChange(book));
    for (int i = 0; i < 80; ++i) {
        persons.push_back(AddPerson(book, ("P" + std::to_string(i)).c_str()));
    }
    ASSERT_TRUE(EndPhoneBookChange(book, TRUE));
    auto pick = [&random](const Ids& ids) {
        return ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)];
    };
    auto forget = [](Ids& ids, WORD id) { ids.erase(std::find(ids.begin(), ids.end(), id)); };
    for (int step = 0; step < 100; ++step) {
        SCOPED_TRACE(step);
        const int what = std::uniform_int_distribution<int>(0, 99)(random);
        const std::string name = "N" + std::to_string(step);
        if (what < 40 || persons.size() < 3) {
            persons.push_back(AddPerson(book, name.c_str()));
        } else if (what < 50 || groups.empty()) {
            groups.push_back(AddGroup(book, name.c_str()));
        } else if (what < 60) {
            const WORD id = pick(persons);
            ASSERT_EQ(DeletePerson(book, id), 0);
            forget(persons, id);
        } else if (what < 65) {
            const WORD id = pick(groups);
            ASSERT_EQ(DeleteGroup(book, id), 0);
            forget(groups, id);
        } else if (what < 80) {
            // Often more members than the group's blocks hold: it moves.
            const WORD group = pick(groups);
            Ids chosen;
            for (WORD id : persons) {
                if (random() % 8 != 0) {
                    chosen.push_back(id);
                }
            }
            RemoveGroupMembers(book, group, AllLinks, nullptr);
            EXPECT_EQ(AddGroupMembers(book, group, static_cast<WORD>(chosen.size()), chosen.data()),
                      chosen.size());
        } else if (what < 90) {
            PersonRecord person = Person(("Renamed" + name).c_str());
            person.Id = pick(persons);
            ASSERT_EQ(WritePerson(book, &person), 0);
        } else {
            // A change that is dropped leaves the handle as it was.
            ASSERT_TRUE(BeginPhoneBookChange(book));
            PersonRecord person = Person("Dropped");
            ASSERT_EQ(WritePerson(book, &person), 0);
            ASSERT_EQ(DeletePerson(book, pick(persons)), 0);
            GroupRecord group = Group("Dropped");
            ASSERT_EQ(WriteGroup(book, &group), 0);
            EXPECT_FALSE(EndPhoneBookChange(book, FALSE));
        }
        ExpectLookupsAsInTheFiles(book, static_cast<WORD>(book->NextId + 1));
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(HeldIndexTest, AnotherProcessesChangesAreTakenIn) {
    PhoneBookHandle* book = Create();
    Ids persons;
    for (int i = 0; i < 70; ++i) {
        persons.push_back(AddPerson(book, ("P" + std::to_string(i)).c_str()));
    }
    const WORD sales = AddGroup(book, "Sales");
    ASSERT_EQ(AddGroupMembers(book, sales, 3, persons.data()), 3);
    ExpectLookupsAsInTheFiles(book, 80); // and so each of them in the cache
    ChildProcess other([&persons, sales](const ChildProcess::Step& step) {
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        // Nothing of the pair's size or header changes: one record's text,
        // one link.
        PersonRecord renamed = Person("Renamed");
        renamed.Id = persons[5];
        if (book == nullptr || WritePerson(book, &renamed) != 0 ||
            AddGroupMembers(book, sales, 1, &persons[3]) != 1) {
            return 1;
        }
        step.reached();
        // Entries move: a deleted one's place is taken by the last, a new
        // person takes the free entry, the group moves for its 65th member.
        PersonRecord added = Person("Added");
        if (DeletePerson(book, persons[0]) != 0 || WritePerson(book, &added) != 0 ||
            AddGroupMembers(book, sales, 62, &persons[4]) != 62) {
            return 2;
        }
        step.reached();
        return 0;
    });
    ASSERT_TRUE(other.awaitStep());
    ExpectLookupsAsInTheFiles(book, 80);
    EXPECT_EQ(Members(book, sales), (Ids{persons[0], persons[1], persons[2], persons[3]}));
    other.proceed();
    ASSERT_TRUE(other.awaitStep());
    ExpectLookupsAsInTheFiles(book, 80);
    EXPECT_EQ(Members(book, sales).size(), 65u);
    const WORD mine = AddPerson(book, "Mine");
    EXPECT_EQ(mine, 73) << "the next ID behind the other process's";
    other.proceed();
    EXPECT_EQ(other.finish().status, 0);
    ExpectLookupsAsInTheFiles(book, 80);
}

TEST_F(HeldIndexTest, AReadOfSeveralRecordsHoldsThePairAgainstWriters) {
    PhoneBookHandle* book = Create();
    const WORD smith = AddPerson(book, "Smith");
    EXPECT_FALSE(EndPhoneBookRead(book)) << "none begun";
    ASSERT_TRUE(BeginPhoneBookRead(book));
    EXPECT_FALSE(BeginPhoneBookRead(book)) << "one at a time";
    EXPECT_FALSE(BeginPhoneBookChange(book));
    ChildProcess writer([](const ChildProcess::Step& step) {
        SetPhoneBookLockWait(50);
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        if (book == nullptr) {
            return 1;
        }
        PersonRecord late = Person("Late");
        if (WritePerson(book, &late) != 1 || PhoneBookFault(book) != PhoneBookFaultBusy) {
            return 2;
        }
        step.reached();
        return WritePerson(book, &late) == 0 ? 0 : 3;
    });
    ASSERT_TRUE(writer.awaitStep()) << "the writer waited in vain";
    const std::string before = DataBytes();
    PersonRecord person = Person("Inside");
    EXPECT_EQ(WritePerson(book, &person), 1) << "no write inside a read";
    EXPECT_EQ(DataBytes(), before);
    EXPECT_EQ(PersonOrdinals(book), (Ids{smith}));
    EXPECT_TRUE(EndPhoneBookRead(book));
    EXPECT_FALSE(EndPhoneBookRead(book));
    writer.proceed();
    EXPECT_EQ(writer.finish().status, 0);
    ExpectLookupsAsInTheFiles(book, 3);
    EXPECT_EQ(book->PersonCount, 2) << "the writer's person taken in";
}

} // namespace
