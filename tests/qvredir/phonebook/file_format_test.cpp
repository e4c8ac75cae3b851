// The file pair byte for byte: a new pair, one person, one group, a
// deleted person, and the rule that derives the two file names.
#include "phonebook/file_pair.h"
#include "phonebook_fixture.h"
#include "platform/faults.h"

namespace {

std::string NewDataFile() {
    return Le16(282) + Le16(256) + Le16(0) + Le16(0) + Le32(0);
}

std::string PersonBytes(const PersonRecord& person) {
    return std::string(reinterpret_cast<const char*>(&person), sizeof person);
}

TEST(PhoneBookFileName, CutsThePathAtItsFirstDot) {
    struct Case {
        const char* path;
        const char* data;
        const char* index;
    };
    const Case cases[] = {
        {"F:\\FAX\\DEFAULT.PBF", "F:\\FAX\\DEFAULT.pbf", "F:\\FAX\\DEFAULT.idx"},
        {"F:\\FAX\\BOOK", "F:\\FAX\\BOOK.pbf", "F:\\FAX\\BOOK.idx"},
        {"F:\\A.B\\BOOK.PBF", "F:\\A.pbf", "F:\\A.idx"},
        {"c:\\x\\Mixed.Case.pbf", "c:\\x\\Mixed.pbf", "c:\\x\\Mixed.idx"},
    };
    for (const Case& c : cases) {
        char name[PhoneBookFileNameSize];
        ASSERT_TRUE(PhoneBookFileName(c.path, DataFileKind, name)) << c.path;
        EXPECT_STREQ(name, c.data);
        ASSERT_TRUE(PhoneBookFileName(c.path, IndexFileKind, name)) << c.path;
        EXPECT_STREQ(name, c.index);
    }
}

TEST(PhoneBookFileName, RefusesANameThatDoesNotFitIn64Bytes) {
    const std::string fits(59, 'A');    // 59 + ".pbf" + NUL = 64
    const std::string tooLong(60, 'A'); // 65 bytes
    char name[PhoneBookFileNameSize];
    EXPECT_TRUE(PhoneBookFileName((fits + ".PBF").c_str(), DataFileKind, name));
    EXPECT_EQ(std::string(name), fits + ".pbf");
    EXPECT_FALSE(PhoneBookFileName((tooLong + ".PBF").c_str(), IndexFileKind, name));
    EXPECT_STREQ(name, "");
}

TEST_F(PhoneBookTest, ANewPairIsTwelveAndTwentyBytes) {
    Create();
    EXPECT_EQ(DataBytes(), NewDataFile());
    EXPECT_EQ(IndexBytes(), Le16(538) + Le16(256) + Le32(14) + EndEntry() + EndEntry());
}

TEST_F(PhoneBookTest, OnePersonThenOneGroupLayOutAsTheFormatSays) {
    PhoneBookHandle* book = Create();
    PersonRecord person = Person("Smith", "John", "5551234");
    ASSERT_EQ(WritePerson(book, &person), 0);
    ASSERT_EQ(person.Id, 1);

    const std::string personRecord =
        Le16(0) + Le16(1) + Le16(0) + Le16(1) + PersonBytes(person) + EmptyBlock();
    EXPECT_EQ(DataBytes(), Le16(282) + Le16(256) + Le16(1) + Le16(0) + Le32(0) + personRecord);
    EXPECT_EQ(DataBytes().size(), 442u);
    EXPECT_EQ(IndexBytes(),
              Le16(538) + Le16(256) + Le32(20) + Entry(12, 1) + EndEntry() + EndEntry());

    GroupRecord group = Group("Sales");
    ASSERT_EQ(WriteGroup(book, &group), 0);
    ASSERT_EQ(group.Id, 2);
    const std::string groupRecord = Le16(1) + Le16(2) + Le16(0) + Le16(1) +
                                    std::string(reinterpret_cast<const char*>(&group), 42) +
                                    EmptyBlock();
    EXPECT_EQ(DataBytes(),
              Le16(282) + Le16(256) + Le16(1) + Le16(1) + Le32(0) + personRecord + groupRecord);
    EXPECT_EQ(DataBytes().size(), 620u);
    EXPECT_EQ(IndexBytes(), Le16(538) + Le16(256) + Le32(20) + Entry(12, 1) + EndEntry() +
                                Entry(442, 2) + EndEntry());
}

TEST_F(PhoneBookTest, ADeletedPersonKeepsItsBytesAndOldIdInTheFixedPart) {
    PhoneBookHandle* book = Create();
    PersonRecord person = Person("Smith");
    ASSERT_EQ(WritePerson(book, &person), 0);
    ASSERT_EQ(DeletePerson(book, person.Id), 0);

    const std::string data = DataBytes();
    ASSERT_EQ(data.size(), 442u);
    EXPECT_EQ(data.substr(0, 12), Le16(282) + Le16(256) + Le16(0) + Le16(0) + Le32(294 + 128));
    EXPECT_EQ(data.substr(12, 8), Le16(0) + Le16(0xFFFF) + Le16(0) + Le16(1));
    EXPECT_EQ(data.substr(20), PersonBytes(person) + EmptyBlock());
    EXPECT_EQ(IndexBytes(),
              Le16(538) + Le16(256) + Le32(20) + Entry(12, 0xFFFF) + EndEntry() + EndEntry());
}

TEST_F(PhoneBookTest, CreateEmptiesAnExistingPair) {
    PhoneBookHandle* book = Create();
    AddPerson(book, "Smith");
    ClosePhoneBook(book);
    Create();
    EXPECT_EQ(DataBytes(), NewDataFile());
    EXPECT_EQ(IndexBytes().size(), 20u);
}

TEST_F(PhoneBookTest, AFailedIndexCreationRemovesTheNewDataFile) {
    // A folder in the index file's place: the second creation fails.
    workstation.writeFile("drive_c/BOOK.idx/blocker", "");
    EXPECT_EQ(CreatePhoneBook(BookPath), nullptr);
    EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/BOOK.pbf")));
}

TEST_F(PhoneBookTest, APathWhoseFileNameDoesNotFitOpensAndCreatesNothing) {
    const std::string path = "C:\\" + std::string(58, 'B') + ".PBF"; // 3 + 58 + 4 = 65
    EXPECT_EQ(CreatePhoneBook(path.c_str()), nullptr);
    EXPECT_EQ(OpenPhoneBook(path.c_str(), OF_READWRITE), nullptr);
    EXPECT_FALSE(
        std::filesystem::exists(workstation.path("drive_c/" + std::string(58, 'B') + ".pbf")));
    EXPECT_EQ(platform::observe::openFiles(), 0);
}

} // namespace
