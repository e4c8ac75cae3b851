// Damaged pairs: the store reads them as far as they are sound, refuses
// what would write outside their records, and never crashes or loops.
#include <functional>

#include "phonebook_fixture.h"

namespace {

using Ids = std::vector<WORD>;

// The sound pair every case damages (BuildTwoPersonsInAGroup): persons 1
// (at 12) and 2 (at 442), group 3 (at 872) with both persons as members.
// Index: 8 (12,1), 14 (442,2), 20 end, 26 (872,3), 32 end.
constexpr WORD P1 = 1, P2 = 2, G = 3;

struct Damage {
    const char* what;
    std::function<void(std::string& data, std::string& index)> apply;
    Ids readablePersons;
    bool canAdd;
    // The unsound record, which no operation may write: offset and size.
    std::size_t untouchedAt = 0, untouchedSize = 0;
};

void Put16(std::string& bytes, std::size_t at, unsigned value) {
    bytes.replace(at, 2, Le16(value));
}
void Put32(std::string& bytes, std::size_t at, unsigned long value) {
    bytes.replace(at, 4, Le32(value));
}

class DamagedFilesTest : public PhoneBookTest {
  protected:
    void SetUp() override { expectSoundPair = false; }

    bool Readable(PhoneBookHandle* book, WORD id) {
        PersonRecord person = {};
        person.Id = id;
        return ReadPerson(book, FALSE, &person, nullptr) == 0;
    }

    // Every operation of the store once; none may crash or hang.
    void Exercise(PhoneBookHandle* book) {
        for (WORD k = 0; k < book->PersonCount + 2; ++k) {
            PersonRecord person = {};
            person.Id = k;
            ReadPerson(book, TRUE, &person, nullptr);
        }
        Ids buffer(0x4000);
        ListGroupMembers(book, G, 0, 0x4000, buffer.data());
        ListPersonGroups(book, P1, 0, 0x4000, buffer.data());
        RemoveGroupMembers(book, G, AllLinks, nullptr);
        AddGroupMembers(book, G, 2, Ids{P1, P2}.data());
        PersonRecord overwrite = Person("Changed");
        overwrite.Id = P1;
        WritePerson(book, &overwrite);
        DeletePerson(book, P2);
        DeleteGroup(book, G);
        DeletePerson(book, P1);
    }
};

TEST_F(DamagedFilesTest, ReadsAsFarAsSoundAndWritesOnlyInsideRecords) {
    const Damage damages[] = {
        {"a data offset past the end of the file",
         [](std::string&, std::string& index) { Put32(index, 8, 5000); },
         {P2},
         true,
         12,
         430},
        {"a BlockCount that does not fit the file",
         [](std::string& data, std::string&) { Put16(data, 442 + 6, 50); },
         {P1},
         true,
         442,
         430},
        {"a LinkCount beyond the record's blocks",
         [](std::string& data, std::string&) { Put16(data, 12 + 4, 65); },
         {P2},
         true,
         12,
         430},
        {"a record header of the other kind",
         [](std::string& data, std::string&) { Put16(data, 12, RecordKindGroup); },
         {P2},
         true,
         12,
         430},
        {"header counts beyond the index",
         [](std::string& data, std::string&) { Put16(data, 4, 200); },
         {P1, P2},
         true},
        {"an index without its group end entry",
         [](std::string&, std::string& index) { index.resize(index.size() - 6); },
         {P1, P2},
         false},
        {"an index that ends where its group section starts",
         [](std::string&, std::string& index) { index.resize(26); },
         {P1, P2},
         false},
        {"a BlockCount that reaches into the next record",
         [](std::string& data, std::string&) { Put16(data, 12 + 6, 2); },
         {P2},
         true,
         12,
         430},
        {"an index without end entries",
         [](std::string&, std::string& index) {
             index.erase(20, 6);
             index.resize(index.size() - 6);
             Put32(index, 4, 20);
         },
         {P1, P2},
         false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        BuildTwoPersonsInAGroup();
        std::string data = DataBytes();
        std::string index = IndexBytes();
        damage.apply(data, index);
        WriteDataBytes(data);
        WriteIndexBytes(index);

        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        ASSERT_NE(book, nullptr);
        EXPECT_LE(book->PersonCount, 2);
        for (WORD id : {P1, P2}) {
            const bool expected =
                std::count(damage.readablePersons.begin(), damage.readablePersons.end(), id) != 0;
            EXPECT_EQ(Readable(book, id), expected) << "person " << id;
        }
        PersonRecord added = Person("New");
        EXPECT_EQ(WritePerson(book, &added), damage.canAdd ? 0 : 1);
        if (!damage.canAdd) {
            EXPECT_EQ(IndexBytes(), index);
        }
        const std::size_t sizeBefore = DataBytes().size();
        Exercise(book);
        const std::string after = DataBytes();
        // Only whole records or link growth are appended; nothing in front
        // of the records moved.
        EXPECT_GE(after.size(), sizeBefore);
        EXPECT_LT(after.size(), 5000u) << "nothing written at a damaged data offset";
        EXPECT_EQ(after.substr(0, 4), data.substr(0, 4));
        EXPECT_EQ(after.substr(damage.untouchedAt, damage.untouchedSize),
                  data.substr(damage.untouchedAt, damage.untouchedSize));
        ClosePhoneBook(book);
    }
}

TEST_F(DamagedFilesTest, ALinkToAVanishedRecordIsRemovedAndCounted) {
    BuildTwoPersonsInAGroup();
    std::string data = DataBytes();
    Put16(data, 442 + 2, 0xFFFF); // person 2 deleted behind the group's back
    WriteDataBytes(data);
    PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(RemoveGroupMembers(book, G, 1, &P2), 1);
    EXPECT_EQ(Members(book, G), (Ids{P1}));
}

} // namespace
