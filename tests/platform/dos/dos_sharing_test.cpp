// DOS files among processes: share modes judged against the handles of
// another process, region locks (shared and exclusive, waiting in turn,
// released when the handle or its process goes), and deleting a file
// another process holds open.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "child_process.h"
#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

constexpr const char* FILE_PATH = "C:\\SHARED.DAT";
constexpr DWORD REGION = 0x7FFFFFF0;

class DosSharingTest : public ::testing::Test {
  protected:
    void SetUp() override { workstation.writeFile("drive_c/shared.dat", "0123456789"); }

    // A child that opens the file with `mode`, optionally locks the region,
    // and holds both until the test lets it go.
    static std::function<int(const ChildProcess::Step&)> holding(INT mode, int lockKind = -1) {
        return [mode, lockKind](const ChildProcess::Step& step) {
            const HFILE file = _lopen(FILE_PATH, mode);
            if (file == HFILE_ERROR) {
                return 1;
            }
            if (lockKind >= 0 &&
                DosLockRegion(file, REGION, 1, static_cast<WORD>(lockKind), 0) != 0) {
                return 2;
            }
            step.reached();
            return 0;
        };
    }

    // In a child: opens the file, tells the test, then waits for the
    // region as a writer; `holding` is its result once it holds it.
    static int waitAsWriter(const ChildProcess::Step& step,
                            const std::function<int(HFILE)>& holding) {
        const HFILE file = _lopen(FILE_PATH, OF_READWRITE | OF_SHARE_DENY_NONE);
        if (file == HFILE_ERROR) {
            return 1;
        }
        step.reached();
        if (DosLockRegion(file, REGION, 1, DOS_LOCK_EXCLUSIVE, 60000) != 0) {
            return 2;
        }
        return holding(file);
    }

    TempWorkstation workstation;
};

TEST_F(DosSharingTest, ShareModesHoldAgainstAnotherProcess) {
    struct Case {
        INT held;
        INT wanted;
        bool allowed;
    };
    const Case cases[] = {
        {OF_READWRITE | OF_SHARE_EXCLUSIVE, OF_READ | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READWRITE | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_DENY_NONE, true},
        {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READWRITE | OF_SHARE_DENY_NONE, true},
        {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_COMPAT, false},
        {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_WRITE, false},
    };
    for (const Case& c : cases) {
        ChildProcess child(holding(c.held));
        ASSERT_TRUE(child.awaitStep()) << std::hex << c.held;
        const HFILE file = _lopen(FILE_PATH, c.wanted);
        EXPECT_EQ(file != HFILE_ERROR, c.allowed) << std::hex << c.held << " then " << c.wanted;
        _lclose(file);
        EXPECT_EQ(child.finish().status, 0);
    }
    ChildProcess child(holding(OF_READWRITE | OF_SHARE_DENY_NONE));
    ASSERT_TRUE(child.awaitStep());
    EXPECT_EQ(_lcreat(FILE_PATH, 0), HFILE_ERROR) << "a file open elsewhere is not emptied";
    EXPECT_EQ(DosDeleteFile(FILE_PATH), DOS_ERROR_ACCESS_DENIED);
    child.finish();
    EXPECT_EQ(workstation.readFile("drive_c/shared.dat"), "0123456789");
    const HFILE after = _lopen(FILE_PATH, OF_READ | OF_SHARE_EXCLUSIVE);
    EXPECT_NE(after, HFILE_ERROR) << "the handles of a process end with it";
    _lclose(after);
    EXPECT_EQ(DosDeleteFile(FILE_PATH), 0);
}

TEST_F(DosSharingTest, RegionLocksAmongHandlesAndProcesses) {
    const HFILE first = _lopen(FILE_PATH, OF_READWRITE | OF_SHARE_DENY_NONE);
    const HFILE second = _lopen(FILE_PATH, OF_READWRITE | OF_SHARE_DENY_NONE);
    EXPECT_EQ(DosLockRegion(first, REGION, 4, DOS_LOCK_SHARED, 0), 0);
    EXPECT_EQ(DosLockRegion(second, REGION, 4, DOS_LOCK_SHARED, 0), 0) << "readers go together";
    EXPECT_EQ(DosLockRegion(second, REGION, 4, DOS_LOCK_EXCLUSIVE, 0), DOS_ERROR_LOCK_VIOLATION)
        << "a writer waits for every other reader, even in its own process";
    EXPECT_EQ(DosUnlockRegion(first, REGION, 4), 0);
    EXPECT_EQ(DosLockRegion(second, REGION, 4, DOS_LOCK_EXCLUSIVE, 0), 0)
        << "the lock changes kind";
    EXPECT_EQ(DosLockRegion(first, REGION + 4, 4, DOS_LOCK_EXCLUSIVE, 0), 0) << "by region";
    EXPECT_EQ(DosLockRegion(first, REGION, 1, DOS_LOCK_SHARED, 0), DOS_ERROR_LOCK_VIOLATION);
    _lclose(second);
    EXPECT_EQ(DosLockRegion(first, REGION, 1, DOS_LOCK_SHARED, 0), 0) << "closing releases";
    _lclose(first);

    const HFILE reader = _lopen(FILE_PATH, OF_READ | OF_SHARE_DENY_NONE);
    EXPECT_EQ(DosLockRegion(reader, REGION, 1, DOS_LOCK_EXCLUSIVE, 0), DOS_ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosLockRegion(reader, REGION, 0, DOS_LOCK_SHARED, 0), DOS_ERROR_INVALID_FUNCTION);
    EXPECT_EQ(DosLockRegion(reader, 0xFFFFFFFF, 2, DOS_LOCK_SHARED, 0), DOS_ERROR_INVALID_FUNCTION);
    EXPECT_EQ(DosLockRegion(200, REGION, 1, DOS_LOCK_SHARED, 0), DOS_ERROR_INVALID_HANDLE);

    // Another process: its exclusive lock holds until it goes, however it goes.
    ChildProcess child(holding(OF_READWRITE | OF_SHARE_DENY_NONE, DOS_LOCK_EXCLUSIVE));
    ASSERT_TRUE(child.awaitStep());
    EXPECT_EQ(DosLockRegion(reader, REGION, 1, DOS_LOCK_SHARED, 0), DOS_ERROR_LOCK_VIOLATION);
    child.proceed();
    EXPECT_EQ(DosLockRegion(reader, REGION, 1, DOS_LOCK_SHARED, 10000), 0)
        << "the wait ends when the holder goes";
    EXPECT_EQ(child.finish().status, 0);
    _lclose(reader);
}

// Writers of several processes line up for a region that a handle holds:
// when it goes, they take the region one after the other in the order in
// which they began to wait, as the one that has waited longest goes next.
TEST_F(DosSharingTest, WaitersTakeTheRegionInTheOrderTheyCame) {
    const HFILE holder = _lopen(FILE_PATH, OF_READWRITE | OF_SHARE_DENY_NONE);
    ASSERT_EQ(DosLockRegion(holder, REGION, 1, DOS_LOCK_EXCLUSIVE, 0), 0);
    const std::filesystem::path log = workstation.path("order.log");
    const std::string names = "ABCD";
    std::vector<std::unique_ptr<ChildProcess>> waiters;
    for (const char name : names) {
        waiters.push_back(
            std::make_unique<ChildProcess>([name, log](const ChildProcess::Step& step) {
                return waitAsWriter(step, [name, log](HFILE file) {
                    std::ofstream(log, std::ios::app) << name;
                    return DosUnlockRegion(file, REGION, 1) == 0 ? 0 : 3;
                });
            }));
        ASSERT_TRUE(waiters.back()->awaitStep());
        waiters.back()->proceed();
        // Several steps of seniority before the next one comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EXPECT_EQ(DosUnlockRegion(holder, REGION, 1), 0);
    for (const auto& waiter : waiters) {
        EXPECT_EQ(waiter->finish().status, 0);
    }
    EXPECT_EQ(workstation.readFile("order.log"), names);
    _lclose(holder);
}

// A reader holds the region shared while a writer of another process
// waits for it, and a handle that comes new looks on.
class RegionTurnTest : public DosSharingTest {
  protected:
    void SetUp() override {
        DosSharingTest::SetUp();
        reader = _lopen(FILE_PATH, OF_READWRITE | OF_SHARE_DENY_NONE);
        newcomer = _lopen(FILE_PATH, OF_READWRITE | OF_SHARE_DENY_NONE);
        ASSERT_EQ(DosLockRegion(reader, REGION, 1, DOS_LOCK_SHARED, 0), 0);
        writer.emplace(waitingWriter);
        ASSERT_TRUE(writerInLine())
            << "readers join a reader until a writer waits, then line up behind it";
    }

    void TearDown() override {
        writer.reset();
        _lclose(newcomer);
        _lclose(reader);
    }

    // Waits for the region as a writer and, once it holds it, tells the
    // test and holds it until the test lets it go.
    static int waitingWriter(const ChildProcess::Step& step) {
        return waitAsWriter(step, [&step](HFILE) {
            step.reached();
            return 0;
        });
    }

    // Lets the writer start waiting; true once the newcomer, as a reader,
    // is sent behind it, as it is from the moment the writer waits (tried
    // a great many times, so that only a lock that lets readers pass a
    // waiting writer runs out of tries).
    bool writerInLine() {
        if (!writer->awaitStep()) {
            return false;
        }
        writer->proceed();
        constexpr int TRIES = 10000000;
        for (int tries = 0; tries < TRIES; ++tries) {
            if (DosLockRegion(newcomer, REGION, 1, DOS_LOCK_SHARED, 0) != 0) {
                return true;
            }
            DosUnlockRegion(newcomer, REGION, 1);
        }
        return false;
    }

    HFILE reader = HFILE_ERROR;
    HFILE newcomer = HFILE_ERROR;
    std::optional<ChildProcess> writer;
};

TEST_F(RegionTurnTest, TheWaitingWriterGoesBeforeANewReader) {
    EXPECT_EQ(DosUnlockRegion(reader, REGION, 1), 0);
    ASSERT_TRUE(writer->awaitStep()) << "the writer takes the region once the reader goes";
    EXPECT_EQ(DosLockRegion(newcomer, REGION, 1, DOS_LOCK_SHARED, 0), DOS_ERROR_LOCK_VIOLATION);
    EXPECT_EQ(writer->finish().status, 0);
    EXPECT_EQ(DosLockRegion(newcomer, REGION, 1, DOS_LOCK_SHARED, 0), 0)
        << "nobody waits any more: the writer's place went with it";
}

TEST_F(RegionTurnTest, AWaiterThatStoppedHoldsNobodyBack) {
    EXPECT_EQ(DosLockRegion(newcomer, REGION, 1, DOS_LOCK_EXCLUSIVE, 1000),
              DOS_ERROR_LOCK_VIOLATION)
        << "a second writer waits out its time behind the reader (and the first writer)";
    writer->stop();
    EXPECT_EQ(DosUnlockRegion(reader, REGION, 1), 0);
    EXPECT_EQ(DosLockRegion(newcomer, REGION, 1, DOS_LOCK_EXCLUSIVE, 700), 0)
        << "a free region is taken although a writer that waited longer is still there";
    EXPECT_EQ(DosUnlockRegion(newcomer, REGION, 1), 0);
    writer->resume();
    ASSERT_TRUE(writer->awaitStep()) << "the stopped writer takes the region when it runs again";
    EXPECT_EQ(writer->finish().status, 0);
}

} // namespace
