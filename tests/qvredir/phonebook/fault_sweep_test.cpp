// Every change is whole or not at all: each writing operation is run with
// its N-th write, read, seek (a size taken), open or allocation failing, for every N until it
// succeeds, and in a child process killed at its N-th write. After each
// run the pair, opened again, is byte for byte the pair before the
// operation or the pair after it, it passes the checker, no journal is
// left, and the operation's result tells which of the two it is.
//
// Long sweeps: the reads and allocations of the larger operations are
// stepped through with a stride unless QVFAX_LONG_SWEEPS is set.
#include <cstdlib>
#include <functional>
#include <map>

#include "child_process.h"
#include "phonebook_fixture.h"
#include "platform/faults.h"

namespace {

using Ids = std::vector<WORD>;

// The fixture: persons 1 to 70; group 71 with persons 1 and 2, group 72
// with persons 1 and 3, group 73 with the 64 persons 4 to 67, group 74
// empty.
constexpr WORD PersonTotal = 70;
constexpr WORD InTwoGroups = 1, GroupA = 71, GroupB = 72, FullGroup = 73, EmptyGroup = 74;

struct SweptOperation {
    const char* name;
    // Runs the operation on the open book; true when it reports success.
    std::function<bool(PhoneBookHandle*)> run;
};

Ids Range(WORD first, WORD last) {
    Ids ids;
    for (WORD id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

const std::vector<SweptOperation>& Operations() {
    static const std::vector<SweptOperation> operations = {
        {"add a person",
         [](PhoneBookHandle* book) {
             PersonRecord person = Person("Added", "New");
             return WritePerson(book, &person) == 0 && person.Id == PersonTotal + 5;
         }},
        {"add a group",
         [](PhoneBookHandle* book) {
             GroupRecord group = Group("Added");
             return WriteGroup(book, &group) == 0;
         }},
        {"overwrite a person",
         [](PhoneBookHandle* book) {
             PersonRecord person = Person("Overwritten", "Now");
             person.Id = 5;
             return WritePerson(book, &person) == 0;
         }},
        {"delete a person in two groups",
         [](PhoneBookHandle* book) { return DeletePerson(book, InTwoGroups) == 0; }},
        {"delete a group of 64",
         [](PhoneBookHandle* book) { return DeleteGroup(book, FullGroup) == 0; }},
        {"link 65 members",
         [](PhoneBookHandle* book) {
             const Ids persons = Range(1, 65);
             return AddGroupMembers(book, EmptyGroup, 65, persons.data()) == 65;
         }},
        {"unlink all",
         [](PhoneBookHandle* book) {
             return RemoveGroupMembers(book, FullGroup, AllLinks, nullptr) == 64;
         }},
        {"import 100 rows",
         [](PhoneBookHandle* book) {
             if (!BeginPhoneBookChange(book)) {
                 return false;
             }
             Ids imported;
             bool written = true;
             for (int row = 0; row < 100 && written; ++row) {
                 PersonRecord person = Person("Imported");
                 written = WritePerson(book, &person) == 0;
                 imported.push_back(person.Id);
             }
             GroupRecord group = Group("Imports");
             written = written && WriteGroup(book, &group) == 0 &&
                       AddGroupMembers(book, group.Id, 100, imported.data()) == 100;
             return EndPhoneBookChange(book, written ? TRUE : FALSE) == TRUE && written;
         }},
    };
    return operations;
}

enum class Fault { Write, Read, Seek, Open, Allocation };

void Arm(Fault fault, int after) {
    switch (fault) {
    case Fault::Write:
        platform::faults::failNextWrites(1, after);
        break;
    case Fault::Read:
        platform::faults::failNextReads(1, after);
        break;
    case Fault::Seek:
        platform::faults::failNextSeeks(1, after);
        break;
    case Fault::Open:
        platform::faults::failNextOpens(1, after);
        break;
    case Fault::Allocation:
        platform::faults::failNextAllocations(1, after);
        break;
    }
}

const char* NameOf(Fault fault) {
    static const char* names[] = {"write", "read", "seek", "open", "allocation"};
    return names[static_cast<int>(fault)];
}

bool LongSweeps() {
    return std::getenv("QVFAX_LONG_SWEEPS") != nullptr;
}

using PairBytes = std::pair<std::string, std::string>;

// The fixture pair before and after one operation, built once for all the
// sweeps of the run.
class SweepTest : public PhoneBookTest {
  protected:
    virtual int operationIndex() const = 0;

    void SetUp() override {
        static PairBytes fixture;
        static std::map<int, PairBytes> afterEach;
        if (fixture.first.empty()) {
            ASSERT_NO_FATAL_FAILURE(BuildFixture());
            fixture = {DataBytes(), IndexBytes()};
        }
        before = fixture;
        if (afterEach.count(operationIndex()) == 0) {
            Restore();
            PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
            ASSERT_TRUE(operation().run(book)) << operation().name << " fails without a fault";
            ClosePhoneBook(book);
            afterEach[operationIndex()] = {DataBytes(), IndexBytes()};
        }
        after = afterEach[operationIndex()];
        ASSERT_NE(after, before);
    }

    void BuildFixture() {
        PhoneBookHandle* book = Create();
        for (WORD i = 1; i <= PersonTotal; ++i) {
            AddPerson(book, "Person");
        }
        AddGroup(book, "A");
        AddGroup(book, "B");
        AddGroup(book, "Full");
        AddGroup(book, "Empty");
        ASSERT_EQ(AddGroupMembers(book, GroupA, 2, Ids{1, 2}.data()), 2);
        ASSERT_EQ(AddGroupMembers(book, GroupB, 2, Ids{1, 3}.data()), 2);
        ASSERT_EQ(AddGroupMembers(book, FullGroup, 64, Range(4, 67).data()), 64);
        ClosePhoneBook(book);
    }

    const SweptOperation& operation() const { return Operations()[operationIndex()]; }

    void Restore() {
        WriteDataBytes(before.first);
        WriteIndexBytes(before.second);
    }

    // Opens the pair again (a journal left is rolled back) and checks it:
    // true when it is the pair after the operation.
    bool ReopenAndJudge(const std::string& what) {
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        EXPECT_NE(book, nullptr) << what;
        ClosePhoneBook(book);
        EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/BOOK.jnl"))) << what;
        const PairBytes now = {DataBytes(), IndexBytes()};
        EXPECT_TRUE(now == before || now == after) << what << ": neither before nor after";
        for (const std::string& breach :
             qvfax::phonebook::checkPhoneBookFiles(now.first, now.second)) {
            ADD_FAILURE() << what << ": " << breach;
        }
        return now == after;
    }

    PairBytes before, after;
};

class FaultSweepTest : public SweepTest,
                       public testing::WithParamInterface<std::tuple<int, Fault>> {
  protected:
    int operationIndex() const override { return std::get<0>(GetParam()); }
};

class KillSweepTest : public SweepTest, public testing::WithParamInterface<int> {
  protected:
    int operationIndex() const override { return GetParam(); }
};

TEST_P(FaultSweepTest, EachFailureLeavesTheStateBeforeAndSaysSo) {
    const Fault fault = std::get<1>(GetParam());
    // Past the first hundred points, larger operations are sampled.
    const int stride = LongSweeps() ? 1 : 7;
    int failures = 0;
    for (int after = 0;; after = after < 100 ? after + 1 : after + stride) {
        ASSERT_LT(after, 100000) << "the operation never succeeds";
        Restore();
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        ASSERT_NE(book, nullptr);
        Arm(fault, after);
        const bool succeeded = operation().run(book);
        platform::faults::clear();
        ClosePhoneBook(book);
        const std::string what = std::string(operation().name) + ", " + NameOf(fault) + " " +
                                 std::to_string(after + 1) + " failing";
        EXPECT_EQ(ReopenAndJudge(what), succeeded) << what << ": the result says otherwise";
        if (succeeded) {
            break;
        }
        ++failures;
    }
    if (fault != Fault::Open) {
        EXPECT_GT(failures, 0) << "no " << NameOf(fault) << " of the operation was met";
    }
}

TEST_P(KillSweepTest, AProcessKilledAtAnyWriteLeavesBeforeOrAfter) {
    for (int after = 0;; ++after) {
        ASSERT_LT(after, 10000) << "the operation never ends";
        Restore();
        const SweptOperation& swept = operation();
        ChildProcess child([&swept, after](const ChildProcess::Step&) {
            PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
            platform::faults::killAtWrite(after);
            const bool succeeded = book != nullptr && swept.run(book);
            return succeeded ? 0 : 1;
        });
        const ChildProcess::End end = child.finish();
        const std::string what =
            std::string(swept.name) + ", killed at write " + std::to_string(after + 1);
        const bool changed = ReopenAndJudge(what);
        if (!end.killed) {
            EXPECT_EQ(end.status, 0) << what;
            EXPECT_TRUE(changed) << what;
            break;
        }
    }
}

std::string TestNameOf(int operation) {
    std::string name = Operations()[operation].name;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

const auto EveryOperation = testing::Range(0, static_cast<int>(Operations().size()));

INSTANTIATE_TEST_SUITE_P(EveryOperation, FaultSweepTest,
                         testing::Combine(EveryOperation,
                                          testing::Values(Fault::Write, Fault::Read, Fault::Seek,
                                                          Fault::Open, Fault::Allocation)),
                         [](const testing::TestParamInfo<std::tuple<int, Fault>>& info) {
                             return TestNameOf(std::get<0>(info.param)) + "_" +
                                    NameOf(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(EveryOperation, KillSweepTest, EveryOperation,
                         [](const testing::TestParamInfo<int>& info) {
                             return TestNameOf(info.param);
                         });

} // namespace
