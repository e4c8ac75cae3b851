// The phonebook commands when the phonebook's files fail under them or
// another program holds them: the user is told why, a change is reported
// done exactly when it was made (also when something fails after it), and
// a repair that fails leaves the pair as it found it.
#include <cstring>

#include "child_process.h"
#include "faulted_qvfax.h"
#include "phonebook/store.h"
#include "phonebook/store_switches.h"
#include "phonebook_tool_fixture.h"
#include "platform/session.h"
#include "win/kernel.h"

namespace {

class PhoneBookFaultsTest : public PhoneBookToolTest {
  protected:
    void SetUp() override {
        PhoneBookToolTest::SetUp();
        run({"create"});
        run({"add-person", "--last", "Smith", "--fax", "1"});
        run({"add-person", "--last", "Jones", "--fax", "2"});
        run({"add-group", "Sales"});
    }

    // `phonebook --book BOOK ARGUMENTS...` with the faults armed.
    FaultedRun faultedTool(std::vector<std::string> arguments, const std::function<void()>& arm) {
        arguments.insert(arguments.begin(), {"phonebook", "--book", book});
        return qvfaxWithFaults(home, arguments, arm);
    }
};

TEST_F(PhoneBookFaultsTest, APhoneBookThatCannotBeOpenedIsToldWithItsReason) {
    const FaultedRun failed = faultedTool({"list"}, [] { platform::faults::failNextReads(1); });
    EXPECT_EQ(failed.result.exitCode, 1);
    EXPECT_EQ(failed.result.err, "qvfax: cannot open the phonebook " + book +
                                     ": its files could not be read or written\n");

    // Another program holds it for a change, longer than the lock wait.
    const std::string dosBook = "C:\\HELD.PBF";
    book = dosBook;
    run({"create"});
    ChildProcess holder([this, dosBook](const ChildProcess::Step& step) {
        std::string error;
        PhoneBookHandle* held = platform::startSession(home, error)
                                    ? OpenPhoneBook(dosBook.c_str(), OF_READWRITE)
                                    : nullptr;
        if (held == nullptr || !BeginPhoneBookChange(held)) {
            return 1;
        }
        step.reached();
        return EndPhoneBookChange(held, FALSE) ? 2 : 0;
    });
    ASSERT_TRUE(holder.awaitStep());
    const FaultedRun busy = faultedTool({"add-person", "--last", "Late", "--fax", "3"},
                                        [] { SetPhoneBookLockWait(50); });
    holder.proceed();
    EXPECT_EQ(holder.finish().status, 0);
    EXPECT_EQ(busy.result.exitCode, 1);
    EXPECT_EQ(busy.result.err, "qvfax: cannot open the phonebook " + dosBook +
                                   ": another program kept the phonebook locked for more than 5 "
                                   "seconds; try again\n");
    EXPECT_EQ(run({"list"}), "") << "nothing was added";
}

// Each read of the command failing in turn: the list is whole or the
// command fails, never a list with persons missing.
TEST_F(PhoneBookFaultsTest, AListWhoseReadsFailIsNoList) {
    const std::string whole = run({"list"});
    for (int after = 0;; ++after) {
        ASSERT_LT(after, 100);
        SCOPED_TRACE("read " + std::to_string(after + 1) + " failing");
        const FaultedRun listed =
            faultedTool({"list"}, [after] { platform::faults::failNextReads(1, after); });
        if (listed.result.exitCode == 0) {
            EXPECT_EQ(listed.result.out, whole);
        } else {
            EXPECT_EQ(listed.result.exitCode, 1);
            EXPECT_NE(listed.result.err.find("its files could not be read or written"),
                      std::string::npos)
                << listed.result.err;
        }
        if (listed.faultsMet == 0) {
            break;
        }
    }
}

// Each read failing in turn under `link`: the command says it linked
// exactly when the person is a member afterwards, and a read that fails
// once the change is made is told as what it is.
TEST_F(PhoneBookFaultsTest, ALinkIsReportedDoneExactlyWhenItWasMade) {
    bool failedAfterTheChange = false;
    for (int after = 0;; ++after) {
        ASSERT_LT(after, 200) << "the link never gets past the fault";
        SCOPED_TRACE("read " + std::to_string(after + 1) + " failing");
        const FaultedRun linked =
            faultedTool({"link", "3", "1"}, [after] { platform::faults::failNextReads(1, after); });
        const ProgramResult& result = linked.result;
        if (run({"members", "3"}) == "1\tperson\tSmith\n") {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.out, "1\n");
            if (!result.err.empty()) {
                failedAfterTheChange = true;
                EXPECT_EQ(result.err, "qvfax: warning: the change is made, but reading the "
                                      "phonebook afterwards failed: its files could not be read "
                                      "or written\n");
            }
            ASSERT_EQ(run({"unlink", "3", "1"}), "1\n");
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("its files could not be read or written"), std::string::npos)
                << result.err;
        }
        if (linked.faultsMet == 0) {
            break;
        }
    }
    EXPECT_TRUE(failedAfterTheChange) << "no read after the change was met";
    EXPECT_EQ(run({"check"}), "ok\n");
}

struct RepairCase {
    const char* what;
    // Breaks the sound pair.
    std::function<void(const std::filesystem::path& data, const std::filesystem::path& index)>
        damage;
    const char* kept; // the copies named in the failure, "" for none
};

class RepairFaultsTest : public PhoneBookFaultsTest,
                         public testing::WithParamInterface<RepairCase> {};

TEST_P(RepairFaultsTest, ARepairThatCannotWriteLeavesThePairAsItWas) {
    GetParam().damage(dataFile(), indexFile());
    const std::string data = readHostFile(dataFile());
    const bool indexLost = !std::filesystem::exists(indexFile());
    const std::string index = readHostFile(indexFile());
    std::string kept = GetParam().kept;
    for (const char* name : {"Office.idx.bak", "Office.pbf.bak"}) {
        if (kept.find(name) != std::string::npos) {
            kept.replace(kept.find(name), std::strlen(name), (home / "books" / name).string());
        }
    }

    // Every write failing: the data file cannot be put back either, and
    // the copies hold what it was; a lost index is only removed again.
    const FaultedRun broken =
        faultedTool({"repair"}, [] { platform::faults::failNextWrites(1000); });
    EXPECT_EQ(broken.result.exitCode, 1);
    if (kept.empty()) {
        EXPECT_EQ(broken.result.err, "qvfax: cannot write " + indexFile().string() +
                                         "; nothing was repaired: the phonebook is as it was\n");
    } else {
        EXPECT_EQ(broken.result.err, "qvfax: cannot write " + dataFile().string() +
                                         ", nor put the phonebook back as it was: the copies " +
                                         kept + " hold what its files were\n");
        EXPECT_EQ(readHostFile(home / "books" / "Office.pbf.bak"), data);
        EXPECT_EQ(readHostFile(home / "books" / "Office.idx.bak"), index);
        writeHostFile(dataFile(), data);
    }

    int failures = 0;
    for (int after = 0;; ++after) {
        ASSERT_LT(after, 50) << "the repair never succeeds";
        SCOPED_TRACE("write " + std::to_string(after + 1) + " failing");
        for (const auto& entry : std::filesystem::directory_iterator(home / "books")) {
            if (entry.path().extension() != ".pbf" && entry.path().extension() != ".idx") {
                std::filesystem::remove(entry.path()); // the copies of the last try
            }
        }
        const FaultedRun repaired =
            faultedTool({"repair"}, [after] { platform::faults::failNextWrites(1, after); });
        if (repaired.result.exitCode == 0) {
            EXPECT_EQ(repaired.faultsMet, 0) << repaired.result.err;
            EXPECT_EQ(run({"check"}), "ok\n");
            break;
        }
        ++failures;
        EXPECT_EQ(repaired.result.exitCode, 1);
        EXPECT_NE(repaired.result.err.find(
                      "; nothing was repaired: the phonebook is as it was" +
                      (kept.empty() ? "\n" : " (the copies " + kept + " stay beside it)\n")),
                  std::string::npos)
            << repaired.result.err;
        EXPECT_EQ(readHostFile(dataFile()), data);
        EXPECT_EQ(std::filesystem::exists(indexFile()), !indexLost);
        EXPECT_EQ(readHostFile(indexFile()), index);
    }
    EXPECT_GT(failures, 0);
}

void PrintTo(const RepairCase& repairCase, std::ostream* out) {
    *out << repairCase.what;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, RepairFaultsTest,
    testing::Values(
        RepairCase{"a_lost_index",
                   [](const std::filesystem::path&, const std::filesystem::path& index) {
                       std::filesystem::remove(index);
                   },
                   ""},
        // Bytes behind the last whole record: the data file is cut too.
        RepairCase{"an_index_and_a_data_file_to_mend",
                   [](const std::filesystem::path& data, const std::filesystem::path& index) {
                       writeHostFile(data, readHostFile(data) + "trailing bytes");
                       std::string bytes = readHostFile(index);
                       bytes.resize(bytes.size() - 6);
                       writeHostFile(index, bytes);
                   },
                   "Office.idx.bak, Office.pbf.bak"}),
    [](const testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.what); });

} // namespace
