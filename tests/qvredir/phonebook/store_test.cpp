// The store's handle table, reads by ID and ordinal, writes, deletions,
// the reordering of ordinals, the ID counter and the cache.
#include <functional>
#include <optional>

#include "phonebook/store_switches.h"
#include "phonebook_fixture.h"
#include "platform/faults.h"

namespace {

using Ids = std::vector<WORD>;

TEST_F(PhoneBookTest, TheTableHoldsEightOpenPhoneBooks) {
    Create();
    for (int i = 1; i < PhoneBookSlots; ++i) {
        EXPECT_NE(OpenPhoneBook(BookPath, OF_READWRITE), nullptr) << i;
    }
    EXPECT_EQ(OpenPhoneBook(BookPath, OF_READWRITE), nullptr);
    // Creating needs a slot too, and then must not empty the pair.
    AddPerson(&PhoneBookTable[0], "Smith");
    EXPECT_EQ(CreatePhoneBook(BookPath), nullptr);
    EXPECT_EQ(DataBytes().size(), 442u);
    ClosePhoneBook(&PhoneBookTable[3]);
    EXPECT_EQ(OpenPhoneBook(BookPath, OF_READWRITE), &PhoneBookTable[3]);
}

TEST_F(PhoneBookTest, OpenFailsCleanlyOnPairsThatAreNoPhoneBook) {
    expectSoundPair = false;
    struct Case {
        const char* what;
        std::string data;
        std::string index; // "-" for no index file
    };
    const std::string goodIndex = Le16(538) + Le16(256) + Le32(14) + EndEntry() + EndEntry();
    const std::string goodData = Le16(282) + Le16(256) + Le32(0) + Le32(0);
    const Case cases[] = {
        {"signature", Le16(283) + goodData.substr(2), goodIndex},
        {"short data header", goodData.substr(0, 11), goodIndex},
        {"no index file", goodData, "-"},
        {"index shorter than its header", goodData, goodIndex.substr(0, 7)},
        {"group section past the end", goodData, Le16(538) + Le16(256) + Le32(26) + EndEntry()},
        {"group section off the grid", goodData, Le16(538) + Le16(256) + Le32(13) + EndEntry()},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(workstation.path("drive_c/BOOK.idx"));
        WriteDataBytes(c.data);
        if (c.index != "-") {
            WriteIndexBytes(c.index);
        }
        EXPECT_EQ(OpenPhoneBook(BookPath, OF_READWRITE), nullptr) << c.what;
        EXPECT_EQ(platform::observe::openFiles(), 0) << c.what;
        EXPECT_EQ(PhoneBookTable[0].DataFile, 0) << c.what;
    }
    // Whatever the index's own signature holds, it is accepted.
    WriteDataBytes(goodData);
    WriteIndexBytes(Le16(1) + Le16(2) + Le32(14) + EndEntry() + EndEntry());
    EXPECT_NE(OpenPhoneBook(BookPath, OF_READWRITE), nullptr);
}

TEST_F(PhoneBookTest, ReadsFailForKeysThatNameNoRecord) {
    PhoneBookHandle* book = Create();
    PersonRecord person = {};
    EXPECT_EQ(ReadPerson(book, TRUE, &person, nullptr), 1) << "ordinal 0 of an empty book";
    const WORD smith = AddPerson(book, "Smith");
    const WORD sales = AddGroup(book, "Sales");
    person.Id = 1;
    EXPECT_EQ(ReadPerson(book, TRUE, &person, nullptr), 1) << "ordinal equal to the count";
    person.Id = 0;
    EXPECT_EQ(ReadPerson(book, FALSE, &person, nullptr), 1) << "ID 0";
    person.Id = 99;
    EXPECT_EQ(ReadPerson(book, FALSE, &person, nullptr), 1) << "unknown ID";

    GroupRecord group = {};
    group.Id = sales;
    ASSERT_EQ(ReadGroup(book, FALSE, &group, nullptr), 0); // now in the cache
    person.Id = sales;
    EXPECT_EQ(ReadPerson(book, FALSE, &person, nullptr), 1) << "a group's ID, cached";
    group.Id = smith;
    EXPECT_EQ(ReadGroup(book, FALSE, &group, nullptr), 1) << "a person's ID";
    EXPECT_EQ(DeleteGroup(book, smith), 1);
    EXPECT_EQ(DeletePerson(book, sales), 1);
    PersonRecord unknown = Person("Nobody");
    unknown.Id = 99;
    EXPECT_EQ(WritePerson(book, &unknown), 1);
    EXPECT_EQ(book->PersonCount, 1);
    EXPECT_EQ(book->GroupCount, 1);
}

TEST_F(PhoneBookTest, TextIsOemInTheFileAndAnsiForTheCaller) {
    PhoneBookHandle* book = Create();
    PersonRecord person = Person("M\xFCller", "Ren\xE9", "089 1234"); // ANSI 1252
    std::strcpy(person.Company, "\xC4rzte");
    std::strcpy(person.BillingCode, "\xE9t\xE9");
    person.PersonFlags = UseCompanyName;
    person.Unused1[3] = 7; // travels unchanged
    ASSERT_EQ(WritePerson(book, &person), 0);
    EXPECT_EQ(person.Id, 1);
    EXPECT_STREQ(person.LastName, "M\xFCller") << "the caller's text stays ANSI";

    const std::string data = DataBytes();
    const std::string fixed = data.substr(20, sizeof(PersonRecord));
    EXPECT_EQ(fixed.substr(2, 7), std::string("M\x81ller\0", 7)); // OEM 437
    EXPECT_EQ(fixed.substr(22, 5), std::string("Ren\x82\0", 5));
    EXPECT_EQ(fixed.substr(42, 6), std::string("\x8Erzte\0", 6));
    EXPECT_EQ(fixed.substr(118, 9), std::string("089 1234\0", 9));
    EXPECT_EQ(fixed.substr(148, 4), std::string("\x82t\x82\0", 4));

    PersonRecord read = {};
    read.Id = 1;
    WORD groups = 99;
    ASSERT_EQ(ReadPerson(book, FALSE, &read, &groups), 0);
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(std::memcmp(&read, &person, sizeof read), 0);
}

TEST_F(PhoneBookTest, DeletingMovesTheLastPersonIntoTheGap) {
    PhoneBookHandle* book = Create();
    const WORD p1 = AddPerson(book, "One");
    const WORD p2 = AddPerson(book, "Two");
    const WORD p3 = AddPerson(book, "Three");
    ASSERT_EQ(PersonOrdinals(book), (Ids{p1, p2, p3}));
    ASSERT_EQ(DeletePerson(book, p1), 0);
    EXPECT_EQ(PersonOrdinals(book), (Ids{p3, p2}));
    EXPECT_EQ(book->FreeEntryCount, 1u);
    // The free entry is taken by the next person.
    const WORD p4 = AddPerson(book, "Four");
    EXPECT_EQ(PersonOrdinals(book), (Ids{p3, p2, p4}));
    EXPECT_EQ(book->FreeEntryCount, 0u);
}

TEST_F(PhoneBookTest, ExtendingThePersonSectionMovesTheFirstGroupLast) {
    PhoneBookHandle* book = Create();
    const WORD a = AddGroup(book, "A");
    const WORD b = AddGroup(book, "B");
    const WORD c = AddGroup(book, "C");
    AddPerson(book, "Smith");
    EXPECT_EQ(GroupOrdinals(book), (Ids{b, c, a}));
    EXPECT_EQ(book->GroupSectionOffset, 20u);
}

TEST_F(PhoneBookTest, FreeGroupEntriesAreNotTakenForPersons) {
    PhoneBookHandle* book = Create();
    const WORD a = AddGroup(book, "A");
    const WORD b = AddGroup(book, "B");
    const WORD c = AddGroup(book, "C");
    const WORD d = AddGroup(book, "D");
    ASSERT_EQ(DeleteGroup(book, d), 0);
    ASSERT_EQ(DeleteGroup(book, c), 0);
    ASSERT_EQ(book->FreeEntryCount, 2u);
    const WORD smith = AddPerson(book, "Smith");
    EXPECT_EQ(book->FreeEntryCount, 2u);
    EXPECT_EQ(PersonOrdinals(book), (Ids{smith}));
    EXPECT_EQ(GroupOrdinals(book), (Ids{b, a}));
    // The group section stays ordered: live, free, end.
    const std::string index = IndexBytes();
    const std::size_t groups = 14 + 6;
    EXPECT_EQ(index.substr(8 + 4, 2), Le16(smith));
    EXPECT_EQ(index.substr(14, 6), EndEntry()) << "the person end entry";
    EXPECT_EQ(index.substr(groups + 4, 2), Le16(b));
    EXPECT_EQ(index.substr(groups + 10, 2), Le16(a));
    EXPECT_EQ(index.substr(groups + 16, 2), Le16(0xFFFF));
    EXPECT_EQ(index.substr(groups + 22, 2), Le16(0xFFFF));
    EXPECT_EQ(index.substr(groups + 24), EndEntry());
    // Reopened, the counts and ordinals read the same, and a new group
    // takes a free group entry.
    book = Reopen(book);
    EXPECT_EQ(GroupOrdinals(book), (Ids{b, a}));
    const WORD e = AddGroup(book, "E");
    EXPECT_EQ(GroupOrdinals(book), (Ids{b, a, e}));
    EXPECT_EQ(book->FreeEntryCount, 1u);
}

TEST_F(PhoneBookTest, IdsRiseWithinAnOpeningAndRestartAfterTheHighestLiveOne) {
    PhoneBookHandle* book = Create();
    AddPerson(book, "One");
    AddGroup(book, "G");
    const WORD three = AddPerson(book, "Three");
    ASSERT_EQ(DeletePerson(book, three), 0);
    EXPECT_EQ(AddPerson(book, "Four"), 4);
    book = Reopen(book);
    ASSERT_EQ(DeletePerson(book, 4), 0);
    book = Reopen(book);
    EXPECT_EQ(AddPerson(book, "Again"), 3);
}

TEST_F(PhoneBookTest, TheLastIdIsHandedOutAndThenNoneIsLeft) {
    // A pair whose one group has the highest ID; adding fails only when the
    // next ID would be 0xFFFF, and then changes nothing.
    for (WORD highest : {WORD{0xFFFD}, WORD{0xFFFE}}) {
        SCOPED_TRACE(highest);
        PhoneBookHandle* book = Create();
        AddGroup(book, "G");
        ClosePhoneBook(book);
        std::string index = IndexBytes();
        std::string data = DataBytes();
        index.replace(14 + 4, 2, Le16(highest));
        data.replace(12 + 2, 2, Le16(highest));
        data.replace(12 + 8, 2, Le16(highest));
        WriteIndexBytes(index);
        WriteDataBytes(data);
        book = OpenPhoneBook(BookPath, OF_READWRITE);
        ASSERT_NE(book, nullptr);
        if (highest == 0xFFFD) {
            EXPECT_EQ(AddPerson(book, "Last"), 0xFFFE);
            index = IndexBytes();
            data = DataBytes();
        }
        EXPECT_EQ(book->NextId, 0xFFFF);
        PersonRecord person = Person("Late");
        EXPECT_EQ(WritePerson(book, &person), 1);
        EXPECT_EQ(person.Id, 0);
        EXPECT_EQ(IndexBytes(), index);
        EXPECT_EQ(DataBytes(), data);
        ClosePhoneBook(book);
    }
}

TEST_F(PhoneBookTest, OverwritingKeepsHeaderAndLinks) {
    PhoneBookHandle* book = Create();
    const WORD smith = AddPerson(book, "Smith");
    const WORD a = AddGroup(book, "A");
    const WORD b = AddGroup(book, "B");
    ASSERT_EQ(AddPersonGroups(book, smith, 2, Ids{a, b}.data()), 2);
    PersonRecord person = Person("Smythe", "Jo");
    person.Id = smith;
    ASSERT_EQ(WritePerson(book, &person), 0);
    EXPECT_EQ(GroupsOf(book, smith), (Ids{a, b}));
    PersonRecord read = {};
    read.Id = smith;
    ASSERT_EQ(ReadPerson(book, FALSE, &read, nullptr), 0);
    EXPECT_STREQ(read.LastName, "Smythe");
    GroupRecord renamed = Group("Renamed");
    renamed.Id = a;
    ASSERT_EQ(WriteGroup(book, &renamed), 0);
    EXPECT_EQ(Members(book, a), (Ids{smith}));
}

TEST_F(PhoneBookTest, TheCacheFindsEveryIdAfterSlotsAreEmptied) {
    PhoneBookHandle* book = Create();
    Ids persons;
    for (int i = 0; i < 80; ++i) {
        persons.push_back(AddPerson(book, ("P" + std::to_string(i)).c_str()));
    }
    auto readById = [&](WORD id) {
        PersonRecord person = {};
        person.Id = id;
        return ReadPerson(book, FALSE, &person, nullptr);
    };
    for (WORD id : persons) {
        ASSERT_EQ(readById(id), 0);
    }
    // Empty slots in the middle of the table, then look everything up again.
    for (int i : {10, 11, 30, 63}) {
        ASSERT_EQ(DeletePerson(book, persons[i]), 0);
    }
    auto deleted = [](std::size_t i) { return i == 10 || i == 11 || i == 30 || i == 63; };
    for (bool backwards : {true, false}) {
        for (std::size_t n = 0; n < persons.size(); ++n) {
            const std::size_t i = backwards ? persons.size() - 1 - n : n;
            EXPECT_EQ(readById(persons[i]), deleted(i) ? 1 : 0) << i;
        }
    }
    // Occupied slots first, no ID twice, no ID of a deleted record.
    std::vector<WORD> cached;
    bool emptySeen = false;
    for (const CacheSlot& slot : book->IndexCache) {
        if (slot.Id == 0) {
            emptySeen = true;
            continue;
        }
        EXPECT_FALSE(emptySeen) << "an occupied slot behind an empty one";
        EXPECT_EQ(std::count(cached.begin(), cached.end(), slot.Id), 0) << slot.Id;
        cached.push_back(slot.Id);
    }
    for (std::size_t i = 0; i < persons.size(); ++i) {
        if (deleted(i)) {
            EXPECT_EQ(std::count(cached.begin(), cached.end(), persons[i]), 0) << persons[i];
        }
    }
}

TEST_F(PhoneBookTest, AHitRaisesItsCountAndAMissTakesTheLeastUsedSlot) {
    PhoneBookHandle* book = Create();
    Ids persons;
    for (int i = 0; i <= IndexCacheSlots; ++i) {
        persons.push_back(AddPerson(book, ("P" + std::to_string(i)).c_str()));
    }
    book = Reopen(book);
    auto readById = [&](WORD id) {
        PersonRecord person = {};
        person.Id = id;
        EXPECT_EQ(ReadPerson(book, FALSE, &person, nullptr), 0) << id;
    };
    for (int i = 0; i < IndexCacheSlots; ++i) {
        readById(persons[i]);
        if (i != 5 && i != 9) {
            readById(persons[i]); // every slot but 5 and 9 gets a second hit
        }
    }
    EXPECT_EQ(book->IndexCache[0].UseCount, 2);
    EXPECT_EQ(book->IndexCache[5].UseCount, 1);
    readById(persons[IndexCacheSlots]);
    EXPECT_EQ(book->IndexCache[5].Id, persons[IndexCacheSlots]) << "the first least used";
    EXPECT_EQ(book->IndexCache[5].UseCount, 1);
    EXPECT_EQ(book->IndexCache[9].Id, persons[9]);
}

// The handle of an open that fails is gone: the store keeps why it failed.
TEST_F(PhoneBookTest, AnOpenThatFailsTellsWhy) {
    ClosePhoneBook(Create());
    const std::string data = DataBytes(), index = IndexBytes();
    struct Case {
        const char* what;
        std::function<void()> arm;
        WORD fault;
    };
    const Case cases[] = {
        {"a file that does not open", [] { platform::faults::failNextOpens(1, 1); },
         PhoneBookFaultFile},
        {"a read that fails", [] { platform::faults::failNextReads(1); }, PhoneBookFaultFile},
        {"a size that cannot be had", [] { platform::faults::failNextSeeks(1); },
         PhoneBookFaultFile},
        {"a data file that is no phonebook's", [this] { WriteDataBytes("not a phonebook at all"); },
         PhoneBookFaultNone},
        {"an index that is missing",
         [this] { std::filesystem::remove(workstation.path("drive_c/BOOK.idx")); },
         PhoneBookFaultNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arm();
        EXPECT_EQ(OpenPhoneBook(BookPath, OF_READWRITE), nullptr);
        EXPECT_EQ(PhoneBookOpenFault(), c.fault);
        platform::faults::clear();
        WriteDataBytes(data);
        WriteIndexBytes(index);
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        EXPECT_NE(book, nullptr);
        EXPECT_EQ(PhoneBookOpenFault(), PhoneBookFaultNone) << "an open that works says so";
        ClosePhoneBook(book);
    }
    platform::faults::failNextOpens(1);
    EXPECT_EQ(CreatePhoneBook("C:\\OTHER.PBF"), nullptr);
    EXPECT_EQ(PhoneBookOpenFault(), PhoneBookFaultFile);
}

TEST_F(PhoneBookTest, AFailedWriteLeavesThePhoneBookReadable) {
    PhoneBookHandle* book = Create();
    const WORD smith = AddPerson(book, "Smith");
    const std::string index = IndexBytes();
    platform::faults::failNextWrites(1);
    PersonRecord person = Person("Jones");
    EXPECT_EQ(WritePerson(book, &person), 1);
    EXPECT_EQ(IndexBytes(), index);
    EXPECT_EQ(PersonOrdinals(book), (Ids{smith}));
    book = Reopen(book);
    EXPECT_EQ(PersonOrdinals(book), (Ids{smith}));
    EXPECT_NE(AddPerson(book, "Jones"), 0);
}

struct StraightWrites {
    StraightWrites() { SetPhoneBookJournal(FALSE); }
    ~StraightWrites() { SetPhoneBookJournal(TRUE); }
};

// Without the journal the operations an operation runs inside it (the
// unlinking of a deleted record) write straight into the files as well.
TEST_F(PhoneBookTest, WrittenStraightIntoTheFilesADeleteUnlinksWhatItDeletes) {
    const StraightWrites straight;
    PhoneBookHandle* book = Create();
    const WORD smith = AddPerson(book, "Smith");
    const WORD jones = AddPerson(book, "Jones");
    const WORD group = AddGroup(book, "Sales");
    const WORD both[] = {smith, jones};
    ASSERT_EQ(AddGroupMembers(book, group, 2, both), 2);
    EXPECT_EQ(DeletePerson(book, smith), 0);
    EXPECT_EQ(Members(book, group), (Ids{jones}));
    const WORD other = AddGroup(book, "Other");
    ASSERT_EQ(AddGroupMembers(book, other, 1, &jones), 1);
    EXPECT_EQ(DeleteGroup(book, group), 0);
    EXPECT_EQ(GroupsOf(book, jones), (Ids{other}));
    book = Reopen(book);
    EXPECT_EQ(GroupsOf(book, jones), (Ids{other}));
    ClosePhoneBook(book);
}

// Without the journal (the measure the benchmark compares it with) each
// write reaches the files at once: an add that fails at any one of its
// writes still leaves every ordinal naming a whole record, as the record
// is written before its index entry, and the counts are raised only once
// the entry is written (a new one, or a free one that a delete left).
TEST_F(PhoneBookTest, WrittenStraightIntoTheFilesAnAddPutsItsRecordFirst) {
    const StraightWrites straight;
    for (const bool freeEntry : {false, true}) {
        for (int after = 0;; ++after) {
            ASSERT_LT(after, 100) << "the add never succeeds";
            SCOPED_TRACE(std::string(freeEntry ? "into a free entry, " : "") + "write " +
                         std::to_string(after + 1) + " failing");
            PhoneBookHandle* book = Create();
            const WORD smith = AddPerson(book, "Smith");
            if (freeEntry) {
                ASSERT_EQ(DeletePerson(book, AddPerson(book, "Brown")), 0);
                book = Reopen(book);
                ASSERT_EQ(book->FreeEntryCount, 1u);
            }
            platform::faults::failNextWrites(1, after);
            PersonRecord person = Person("Jones");
            const bool added = WritePerson(book, &person) == 0;
            platform::faults::clear();
            const Ids expected = added ? Ids{smith, person.Id} : Ids{smith};
            EXPECT_EQ(PersonOrdinals(book), expected) << "as the handle sees it";
            book = Reopen(book);
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(PersonOrdinals(book), expected); // each one read
            EXPECT_EQ(DataBytes().substr(4, 2), Le16(expected.size())) << "the header's count";
            ClosePhoneBook(book);
            if (added) {
                break;
            }
        }
    }
}

// Without the journal, a delete whose links cannot all be removed, or
// whose index entry cannot be freed, deletes nothing: the person stays
// readable and counted, however many of its links went.
TEST_F(PhoneBookTest, WrittenStraightIntoTheFilesADeleteThatCannotFinishLeavesTheRecord) {
    const StraightWrites straight;
    const auto build = [this](WORD& smith) {
        PhoneBookHandle* book = Create();
        smith = AddPerson(book, "Smith");
        const WORD sales = AddGroup(book, "Sales");
        const WORD other = AddGroup(book, "Other");
        EXPECT_EQ(AddPersonGroups(book, smith, 2, Ids{sales, other}.data()), 2);
        return book;
    };
    WORD smith = 0;
    PhoneBookHandle* book = build(smith);
    const int before = platform::observe::dosWrites();
    ASSERT_EQ(RemovePersonGroups(book, smith, AllLinks, nullptr), 2);
    // The writes of the unlinking, then the first write of freeing the entry.
    const int failingPoints = platform::observe::dosWrites() - before + 1;
    ClosePhoneBook(book);
    for (int after = 0; after < failingPoints; ++after) {
        SCOPED_TRACE("write " + std::to_string(after + 1) + " failing");
        book = build(smith);
        platform::faults::failNextWrites(1, after);
        EXPECT_EQ(DeletePerson(book, smith), 1);
        platform::faults::clear();
        book = Reopen(book);
        PersonRecord person = {};
        person.Id = smith;
        EXPECT_EQ(ReadPerson(book, FALSE, &person, nullptr), 0);
        EXPECT_EQ(PersonOrdinals(book), (Ids{smith}));
        EXPECT_EQ(DataBytes().substr(4, 2), Le16(1)) << "the header's count";
        ClosePhoneBook(book);
    }
    expectSoundPair = false; // a link may be left one-sided: nothing takes it back
}

// Without the journal a change that the caller brackets writes its
// operations straight into the files as well, and its end closes it like
// any other: the handle is free for the next change.
TEST_F(PhoneBookTest, WrittenStraightIntoTheFilesABracketedChangeEnds) {
    const StraightWrites straight;
    PhoneBookHandle* book = Create();
    for (const char* name : {"Smith", "Jones"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(BeginPhoneBookChange(book));
        EXPECT_NE(AddPerson(book, name), 0);
        EXPECT_TRUE(EndPhoneBookChange(book, TRUE));
        EXPECT_EQ(book->Depth, 0) << "the bracket is closed";
    }
    book = Reopen(book);
    EXPECT_EQ(book->PersonCount, 2);
    ClosePhoneBook(book);
}

// A bracket ends only by its own end, with the journal or without it: the
// end of a read leaves a change open, and the end of a change a read.
TEST_F(PhoneBookTest, ABracketIsNotEndedByTheOtherKindsEnd) {
    for (const bool journal : {true, false}) {
        SCOPED_TRACE(journal ? "with the journal" : "written straight into the files");
        std::optional<StraightWrites> straight;
        if (!journal) {
            straight.emplace();
        }
        PhoneBookHandle* book = Create();
        ASSERT_TRUE(BeginPhoneBookChange(book));
        EXPECT_FALSE(EndPhoneBookRead(book));
        EXPECT_NE(AddPerson(book, "Smith"), 0) << "the change is still open";
        EXPECT_TRUE(EndPhoneBookChange(book, TRUE));
        ASSERT_TRUE(BeginPhoneBookRead(book));
        EXPECT_FALSE(EndPhoneBookChange(book, TRUE));
        PersonRecord person = Person("Jones");
        EXPECT_EQ(WritePerson(book, &person), 1) << "the read is still open";
        EXPECT_TRUE(EndPhoneBookRead(book));
        EXPECT_EQ(book->Depth, 0);
        book = Reopen(book);
        EXPECT_EQ(PersonOrdinals(book).size(), 1u);
        ClosePhoneBook(book);
    }
}

} // namespace
