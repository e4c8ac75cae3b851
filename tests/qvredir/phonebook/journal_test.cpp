// The journal beside a pair: which journals the next handle rolls back,
// and the flushes that make a change outlive the machine going down (the
// journal's before the pair is written, each file's after it, both files'
// in a rollback before the journal goes).
#include "child_process.h"
#include "phonebook_fixture.h"
#include "platform/faults.h"

namespace {

using Ids = std::vector<WORD>;

// BuildTwoPersonsInAGroup: person 1 "Smith" (at 12), 2 "Jones", group 3.
constexpr WORD Smith = 1, Jones = 2;
constexpr std::size_t SmithNameAt = 12 + 8 + 2;

// A journal as the store writes it (the layout of journal.h), built by
// hand so that each case can break it in one place.
struct JournalRecord {
    WORD file;
    DWORD offset;
    std::string bytes;
};

unsigned long Fnv1a(unsigned long sum, const std::string& bytes) {
    for (const char byte : bytes) {
        sum = ((sum ^ static_cast<unsigned char>(byte)) * 16777619ul) & 0xFFFFFFFFul;
    }
    return sum;
}
constexpr unsigned long FnvStart = 2166136261ul;

struct JournalParts {
    std::string records;
    std::string trailer;
};

JournalParts BuildJournal(const std::vector<JournalRecord>& records, std::size_t dataSize,
                          std::size_t indexSize) {
    JournalParts journal;
    for (const JournalRecord& record : records) {
        journal.records += Le16(record.file) + Le16(static_cast<unsigned>(record.bytes.size())) +
                           Le32(record.offset) + record.bytes;
    }
    std::string fields = "QVPBJRNL" + Le32(dataSize) + Le32(indexSize) + Le32(records.size()) +
                         Le32(journal.records.size()) + Le32(Fnv1a(FnvStart, journal.records));
    journal.trailer = fields + Le32(Fnv1a(FnvStart, fields));
    return journal;
}

class JournalTest : public PhoneBookTest {
  protected:
    static constexpr const char* JournalFile = "drive_c/BOOK.jnl";

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BuildTwoPersonsInAGroup());
        data = DataBytes();
        index = IndexBytes();
    }

    bool JournalLeft() const { return std::filesystem::exists(workstation.path(JournalFile)); }

    // A child process deletes person 1 (a change of both files) and is
    // killed at the given flush to the disk: what it left is the pair
    // and the journal as they are now.
    void DieAtFlush(int flush) const {
        ChildProcess child([flush](const ChildProcess::Step&) {
            PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
            platform::faults::killAtCommit(flush);
            return book != nullptr && DeletePerson(book, Smith) == 0 ? 0 : 1;
        });
        ASSERT_TRUE(child.finish().killed) << "the delete ended before flush " << flush + 1;
    }

    std::string data, index;
};

// The journal of the change that the cases below leave beside the pair:
// Smith's name as it was, and the sizes of the files given.
JournalParts NameJournal(std::size_t dataSize, std::size_t indexSize) {
    return BuildJournal({{DataFileKind, SmithNameAt, "Smith"}}, dataSize, indexSize);
}

// The pair after a change that never finished: Smith's name overwritten
// and 100 bytes appended to the data file; beside it a journal made from
// the sizes of the files before the change.
struct JournalCase {
    const char* what;
    std::function<std::string(std::size_t dataSize, std::size_t indexSize)> journal;
    bool rolledBack;
    bool stays; // the journal cannot be used: it stays, and the pair does not open
};

void PrintTo(const JournalCase& journalCase, std::ostream* out) {
    *out << journalCase.what;
}

class JournalCaseTest : public JournalTest, public testing::WithParamInterface<JournalCase> {};

TEST_P(JournalCaseTest, OnlyAWholeSoundJournalOfThePairIsRolledBack) {
    expectSoundPair = false; // a journal not rolled back leaves the change as it was
    std::string changed = data;
    changed.replace(SmithNameAt, 5, "Smyth");
    changed += std::string(100, '\x55');
    WriteDataBytes(changed);
    workstation.writeFile(JournalFile, GetParam().journal(data.size(), index.size()));

    PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
    EXPECT_EQ(book == nullptr, GetParam().stays);
    EXPECT_EQ(JournalLeft(), GetParam().stays);
    EXPECT_EQ(DataBytes(), GetParam().rolledBack ? data : changed);
    EXPECT_EQ(IndexBytes(), index);
}

std::string Whole(const JournalParts& journal) {
    return journal.records + journal.trailer;
}

INSTANTIATE_TEST_SUITE_P(
    Journals, JournalCaseTest,
    testing::Values(JournalCase{"sound",
                                [](std::size_t data, std::size_t index) {
                                    return Whole(NameJournal(data, index));
                                },
                                true, false},
                    // The trailer is whole and its checksums hold, but the record bytes
                    // it counts are not what lies in front of it: never finished.
                    JournalCase{"with_more_bytes_before_its_trailer_than_it_counts",
                                [](std::size_t data, std::size_t index) {
                                    const JournalParts journal = NameJournal(data, index);
                                    return journal.records + "xxxx" + journal.trailer;
                                },
                                false, false},
                    JournalCase{"with_fewer_bytes_before_its_trailer_than_it_counts",
                                [](std::size_t data, std::size_t index) {
                                    const JournalParts journal = NameJournal(data, index);
                                    return journal.records.substr(1) + journal.trailer;
                                },
                                false, false},
                    JournalCase{"cut_short_in_its_trailer",
                                [](std::size_t data, std::size_t index) {
                                    const std::string whole = Whole(NameJournal(data, index));
                                    return whole.substr(0, whole.size() - 1);
                                },
                                false, false},
                    // Sizes the files never had: the journal of another pair.
                    JournalCase{"of_a_pair_whose_index_was_larger",
                                [](std::size_t data, std::size_t index) {
                                    return Whole(NameJournal(data, index + 6));
                                },
                                false, true},
                    JournalCase{"of_a_pair_whose_data_file_was_larger",
                                [](std::size_t data, std::size_t index) {
                                    return Whole(NameJournal(data + 1000, index));
                                },
                                false, true},
                    JournalCase{"whose_records_disagree_with_their_checksum",
                                [](std::size_t data, std::size_t index) {
                                    JournalParts journal = NameJournal(data, index);
                                    journal.records.back() = 'X';
                                    return Whole(journal);
                                },
                                false, true}),
    [](const testing::TestParamInfo<JournalCase>& info) { return std::string(info.param.what); });

TEST_F(JournalTest, AChangeFlushesItsJournalBeforeItWritesThePair) {
    ASSERT_NO_FATAL_FAILURE(DieAtFlush(0));
    EXPECT_TRUE(JournalLeft());
    EXPECT_EQ(DataBytes(), data) << "no byte of the pair is written before the journal is flushed";
    EXPECT_EQ(IndexBytes(), index);
    PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(PersonOrdinals(book), (Ids{Smith, Jones}));

    const int flushes = platform::observe::dosCommits();
    EXPECT_EQ(DeletePerson(book, Smith), 0);
    EXPECT_EQ(platform::observe::dosCommits() - flushes, 3)
        << "the journal, then each file the change wrote";
}

TEST_F(JournalTest, AChangeWhoseFlushFailsIsNotDone) {
    for (int flush = 0; flush < 3; ++flush) {
        SCOPED_TRACE("flush " + std::to_string(flush + 1) + " failing");
        WriteDataBytes(data);
        WriteIndexBytes(index);
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        ASSERT_NE(book, nullptr);
        platform::faults::failNextCommits(1, flush);
        EXPECT_EQ(DeletePerson(book, Smith), 1);
        EXPECT_EQ(PhoneBookFault(book), PhoneBookFaultFile);
        platform::faults::clear();
        EXPECT_FALSE(JournalLeft());
        EXPECT_EQ(DataBytes(), data);
        EXPECT_EQ(IndexBytes(), index);
        ClosePhoneBook(book);
    }
}

// Killed after the journal's flush and the writes into the pair, the
// change leaves the journal for the next handle, whose rollback is done
// only once both files are flushed.
TEST_F(JournalTest, ARollbackWhoseFlushFailsKeepsTheJournal) {
    ASSERT_NO_FATAL_FAILURE(DieAtFlush(1));
    ASSERT_TRUE(JournalLeft());
    ASSERT_NE(DataBytes(), data) << "the pair was written";
    const std::string halfData = DataBytes(), halfIndex = IndexBytes();
    const std::string journal = workstation.readFile(JournalFile);
    for (int flush = 0; flush < 2; ++flush) {
        SCOPED_TRACE("flush " + std::to_string(flush + 1) + " of the rollback failing");
        WriteDataBytes(halfData);
        WriteIndexBytes(halfIndex);
        workstation.writeFile(JournalFile, journal);
        platform::faults::failNextCommits(1, flush);
        EXPECT_EQ(OpenPhoneBook(BookPath, OF_READWRITE), nullptr);
        platform::faults::clear();
        EXPECT_TRUE(JournalLeft()) << "a rollback that may not outlive a crash is tried again";
    }
    const int flushes = platform::observe::dosCommits();
    PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(platform::observe::dosCommits() - flushes, 2);
    EXPECT_FALSE(JournalLeft());
    EXPECT_EQ(DataBytes(), data);
    EXPECT_EQ(IndexBytes(), index);
}

} // namespace
