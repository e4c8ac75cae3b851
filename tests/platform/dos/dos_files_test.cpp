// DOS files: handles, access modes, the sharing rules, _lcreat, _lwrite of
// nothing, _hwrite, seeking, the file faults, DosDeleteFile's and
// DosGetFileAttributes' error codes, and links that lead off the drives.
#include <cstring>
#include <string>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "platform/faults.h"
#include "platform/session.h"
#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

constexpr const char* FILE_PATH = "C:\\DATA\\FILE.TXT";
constexpr const char* HOST_FILE = "drive_c/data/File.txt";

class DosFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { workstation.writeFile(HOST_FILE, "0123456789"); }

    std::string readAll(HFILE file) {
        char buffer[64] = {};
        const UINT got = _lread(file, buffer, sizeof buffer);
        return got == LFILE_ERROR ? "<error>" : std::string(buffer, got);
    }

    TempWorkstation workstation;
};

TEST_F(DosFilesTest, HandlesStartAtFiveAndTheLowestFreeIsReused) {
    const HFILE first = _lopen(FILE_PATH, OF_READ);
    const HFILE second = _lopen(FILE_PATH, OF_READ);
    const HFILE third = _lopen(FILE_PATH, OF_READ);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    EXPECT_EQ(third, 7);
    EXPECT_EQ(platform::observe::openFiles(), 3);
    EXPECT_EQ(_lclose(second), 0);
    EXPECT_EQ(_lclose(second), HFILE_ERROR) << "closed twice";
    EXPECT_EQ(_lopen(FILE_PATH, OF_READ), 6);
    platform::endSession();
    EXPECT_EQ(platform::observe::openFiles(), 0) << "the session's end closes every file";
}

TEST_F(DosFilesTest, FilesAreFoundWithoutRegardToCase) {
    for (const char* path : {"C:\\DATA\\FILE.TXT", "c:\\data\\file.txt", "\\Data\\File.Txt",
                             "C:/data/FILE.txt", "C:\\DATA\\..\\DATA\\.\\FILE.TXT"}) {
        const HFILE file = _lopen(path, OF_READ);
        ASSERT_NE(file, HFILE_ERROR) << path;
        EXPECT_EQ(readAll(file), "0123456789") << path;
        _lclose(file);
    }
}

TEST_F(DosFilesTest, OpensThatFail) {
    const char* paths[] = {"C:\\DATA\\MISSING.TXT",
                           "C:\\NOWHERE\\FILE.TXT",
                           "Q:\\FILE.TXT",
                           "C:\\DATA",
                           "C:\\DATA\\FILE?.TXT",
                           "",
                           nullptr};
    for (const char* path : paths) {
        EXPECT_EQ(_lopen(path, OF_READ), HFILE_ERROR) << (path ? path : "null");
    }
    EXPECT_EQ(_lopen(FILE_PATH, 3), HFILE_ERROR) << "no such access mode";
    EXPECT_EQ(_lopen(FILE_PATH, 0x50), HFILE_ERROR) << "no such share mode";
    EXPECT_EQ(platform::observe::openFiles(), 0);
}

TEST_F(DosFilesTest, AccessModesDecideWhatAHandleMayDo) {
    const HFILE reader = _lopen(FILE_PATH, OF_READ);
    char byte = 'x';
    EXPECT_EQ(_lwrite(reader, &byte, 1), LFILE_ERROR);
    EXPECT_EQ(_lread(reader, &byte, 1), 1);
    _lclose(reader);

    const HFILE writer = _lopen(FILE_PATH, OF_WRITE);
    EXPECT_EQ(_lread(writer, &byte, 1), LFILE_ERROR);
    EXPECT_EQ(_lwrite(writer, "AB", 2), 2);
    _lclose(writer);

    const HFILE both = _lopen(FILE_PATH, OF_READWRITE);
    EXPECT_EQ(_llseek(both, 0, FILE_END), 10);
    EXPECT_EQ(_lwrite(both, "Z", 1), 1);
    EXPECT_EQ(_llseek(both, 0, FILE_BEGIN), 0);
    EXPECT_EQ(readAll(both), "AB23456789Z");
    _lclose(both);
    EXPECT_EQ(_lread(both, &byte, 1), LFILE_ERROR) << "a closed handle";
}

TEST_F(DosFilesTest, SharingFollowsTheRulesOfDos) {
    struct Case {
        INT first;
        INT second;
        bool allowed;
    };
    const Case cases[] = {
        {OF_READ | OF_SHARE_COMPAT, OF_READ | OF_SHARE_COMPAT, true},
        {OF_READWRITE | OF_SHARE_COMPAT, OF_READWRITE | OF_SHARE_COMPAT, true},
        {OF_READ | OF_SHARE_COMPAT, OF_READ | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_COMPAT, false},
        {OF_READ | OF_SHARE_EXCLUSIVE, OF_READ | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_EXCLUSIVE, false},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_DENY_WRITE, true},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_WRITE | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_DENY_NONE, true},
        {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_WRITE, false},
        {OF_READ | OF_SHARE_DENY_READ, OF_READ | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_READ, OF_WRITE | OF_SHARE_DENY_NONE, true},
        {OF_WRITE | OF_SHARE_DENY_READ, OF_WRITE | OF_SHARE_DENY_READ, true},
        {OF_WRITE | OF_SHARE_DENY_READ, OF_READWRITE | OF_SHARE_DENY_READ, false},
        {OF_WRITE | OF_SHARE_DENY_NONE, OF_WRITE | OF_SHARE_DENY_READ, true},
        {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READWRITE | OF_SHARE_DENY_NONE, true},
    };
    for (const Case& c : cases) {
        const HFILE first = _lopen(FILE_PATH, c.first);
        ASSERT_NE(first, HFILE_ERROR);
        // Another spelling of the path reaches the same file.
        const HFILE second = _lopen("c:\\data\\file.txt", c.second);
        EXPECT_EQ(second != HFILE_ERROR, c.allowed) << std::hex << c.first << " then " << c.second;
        _lclose(second);
        _lclose(first);
    }
    const HFILE exclusive = _lopen(FILE_PATH, OF_READ | OF_SHARE_EXCLUSIVE);
    workstation.writeFile("drive_c/data/other.txt", "");
    const HFILE other = _lopen("C:\\DATA\\OTHER.TXT", OF_READ | OF_SHARE_EXCLUSIVE);
    EXPECT_NE(other, HFILE_ERROR) << "sharing is judged per file";
    _lclose(other);
    _lclose(exclusive);
}

TEST_F(DosFilesTest, CreateEmptiesOrMakesAFileThatKeepsItsCase) {
    const HFILE existing = _lcreat("c:\\DATA\\file.TXT", 0);
    ASSERT_NE(existing, HFILE_ERROR);
    EXPECT_EQ(_lwrite(existing, "new", 3), 3);
    EXPECT_EQ(_llseek(existing, 0, FILE_BEGIN), 0);
    EXPECT_EQ(readAll(existing), "new") << "read and write on one handle";
    _lclose(existing);
    EXPECT_EQ(workstation.readFile(HOST_FILE), "new");

    const HFILE created = _lcreat("C:\\Data\\NewFile.Dat", 0);
    ASSERT_NE(created, HFILE_ERROR);
    _lclose(created);
    EXPECT_TRUE(std::filesystem::exists(workstation.path("drive_c/data/NewFile.Dat")));
    EXPECT_EQ(_lcreat("C:\\NOWHERE\\NEW.DAT", 0), HFILE_ERROR);
}

TEST_F(DosFilesTest, AReadOnlyFileIsOnlyRead) {
    ::chmod(workstation.path(HOST_FILE).c_str(), 0444);
    EXPECT_EQ(_lopen(FILE_PATH, OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(_lopen(FILE_PATH, OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat(FILE_PATH, 0), HFILE_ERROR);
    const HFILE reader = _lopen(FILE_PATH, OF_READ);
    EXPECT_EQ(readAll(reader), "0123456789");
    _lclose(reader);

    // Created read-only, the new file can still be written through its
    // handle, as on DOS.
    const HFILE created = _lcreat("C:\\DATA\\LOCKED.TXT", 1);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "abc", 3), 3u);
    _lclose(created);
    EXPECT_EQ(workstation.readFile("drive_c/data/LOCKED.TXT"), "abc");
    EXPECT_EQ(_lopen("C:\\DATA\\LOCKED.TXT", OF_WRITE), HFILE_ERROR);
}

TEST_F(DosFilesTest, CreateRefusedBySharingLeavesTheFileWhole) {
    const HFILE locked = _lopen(FILE_PATH, OF_READ | OF_SHARE_DENY_WRITE);
    EXPECT_EQ(_lcreat(FILE_PATH, 0), HFILE_ERROR);
    _lclose(locked);
    EXPECT_EQ(workstation.readFile(HOST_FILE), "0123456789");
}

TEST_F(DosFilesTest, WritingNothingCutsTheFileAtThePosition) {
    const HFILE file = _lopen(FILE_PATH, OF_READWRITE);
    EXPECT_EQ(_llseek(file, 4, FILE_BEGIN), 4);
    EXPECT_EQ(_lwrite(file, "", 0), 0u);
    EXPECT_EQ(_llseek(file, 0, FILE_END), 4);
    _lclose(file);
    EXPECT_EQ(workstation.readFile(HOST_FILE), "0123");
}

TEST_F(DosFilesTest, AWriteOfMoreThan64KbGoesWholeThroughHwrite) {
    const std::string bytes(100000, 'h');
    const HFILE file = _lopen(FILE_PATH, OF_READWRITE);
    EXPECT_EQ(_llseek(file, 5, FILE_BEGIN), 5);
    EXPECT_EQ(_hwrite(file, bytes.data(), 100000), 100000);
    EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 100005) << "the position moves past it";
    EXPECT_EQ(_hwrite(file, bytes.data(), -1), HFILE_ERROR);
    platform::faults::failNextWrites(1);
    EXPECT_EQ(_hwrite(file, bytes.data(), 10), HFILE_ERROR);
    EXPECT_EQ(_hwrite(file, "", 0), 0) << "nothing written cuts the file";
    _lclose(file);
    EXPECT_EQ(workstation.readFile(HOST_FILE), "01234" + bytes);
    const HFILE reader = _lopen(FILE_PATH, OF_READ);
    EXPECT_EQ(_hwrite(reader, "x", 1), HFILE_ERROR);
    _lclose(reader);
}

TEST_F(DosFilesTest, SeekingFromEachOrigin) {
    const HFILE file = _lopen(FILE_PATH, OF_READ);
    struct Case {
        LONG offset;
        INT origin;
        LONG expected;
    };
    const Case cases[] = {
        {3, FILE_BEGIN, 3},    {2, FILE_CURRENT, 5},          {-1, FILE_END, 9},
        {-9, FILE_CURRENT, 0}, {-1, FILE_BEGIN, HFILE_ERROR}, {0, 3, HFILE_ERROR},
        {20, FILE_BEGIN, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_llseek(file, c.offset, c.origin), c.expected) << c.offset << "/" << c.origin;
    }
    char byte = 0;
    EXPECT_EQ(_lread(file, &byte, 1), 0u) << "past the end reads nothing";
    _lclose(file);
    EXPECT_EQ(_llseek(file, 0, FILE_BEGIN), HFILE_ERROR);
}

TEST_F(DosFilesTest, InjectedFaultsFailTheNextCallsOnly) {
    platform::faults::failNextOpens(2);
    EXPECT_EQ(_lopen(FILE_PATH, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\DATA\\NEW.TXT", 0), HFILE_ERROR) << "creations count as opens";
    EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/data/NEW.TXT")));
    const HFILE file = _lopen(FILE_PATH, OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);

    platform::faults::failNextReads(1);
    char buffer[4] = {};
    EXPECT_EQ(_lread(file, buffer, 4), LFILE_ERROR);
    EXPECT_EQ(_lread(file, buffer, 4), 4u);

    platform::faults::failNextWrites(1);
    EXPECT_EQ(_lwrite(file, "xx", 2), LFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "yy", 2), 2u);
    _lclose(file);
    EXPECT_EQ(workstation.readFile(HOST_FILE), "0123yy6789") << "the failed write wrote nothing";

    // With a count of calls let through first, any call of a series fails.
    const HFILE series = _lopen(FILE_PATH, OF_READWRITE);
    platform::faults::failNextWrites(1, 2);
    EXPECT_EQ(_lwrite(series, "a", 1), 1u);
    EXPECT_EQ(_lwrite(series, "b", 1), 1u);
    EXPECT_EQ(_lwrite(series, "c", 1), LFILE_ERROR);
    EXPECT_EQ(DosCommitFile(series), 0);
    platform::faults::failNextWrites(1);
    EXPECT_EQ(DosCommitFile(series), DOS_ERROR_WRITE_FAULT) << "a commit is a write";
    platform::faults::failNextCommits(1, 1);
    EXPECT_EQ(_lwrite(series, "d", 1), 1u) << "a write is no commit";
    const int commits = platform::observe::dosCommits();
    EXPECT_EQ(DosCommitFile(series), 0);
    EXPECT_EQ(DosCommitFile(series), DOS_ERROR_WRITE_FAULT);
    EXPECT_EQ(DosCommitFile(series), 0);
    EXPECT_EQ(platform::observe::dosCommits(), commits + 2) << "a failed commit reached no file";
    platform::faults::failNextSeeks(1, 1);
    EXPECT_EQ(_llseek(series, 0, FILE_END), 10);
    EXPECT_EQ(_llseek(series, 0, FILE_END), HFILE_ERROR) << "a size taken is a seek";
    platform::faults::failNextReads(2, 1);
    EXPECT_EQ(_llseek(series, 0, FILE_BEGIN), 0);
    EXPECT_EQ(_lread(series, buffer, 1), 1u);
    EXPECT_EQ(_lread(series, buffer, 1), LFILE_ERROR);
    EXPECT_EQ(_lread(series, buffer, 1), LFILE_ERROR);
    EXPECT_EQ(_lread(series, buffer, 1), 1u);
    _lclose(series);

    platform::faults::failNextOpens(1);
    platform::faults::failNextReads(1);
    platform::faults::failNextWrites(1);
    platform::faults::failNextSeeks(1);
    platform::faults::failNextCommits(1);
    platform::faults::clear();
    const HFILE again = _lopen(FILE_PATH, OF_READWRITE);
    EXPECT_EQ(_llseek(again, 0, FILE_BEGIN), 0);
    EXPECT_EQ(_lread(again, buffer, 1), 1u);
    EXPECT_EQ(_lwrite(again, "z", 1), 1u);
    EXPECT_EQ(DosCommitFile(again), 0);
    _lclose(again);
}

TEST_F(DosFilesTest, AKilledProcessLeavesHalfItsLastWrite) {
    const int writesBefore = platform::observe::dosWrites();
    ChildProcess child([](const ChildProcess::Step&) {
        const HFILE file = _lopen(FILE_PATH, OF_READWRITE);
        platform::faults::killAtWrite(1);
        _lwrite(file, "ab", 2);
        _lwrite(file, "wxyz", 4);
        return 0;
    });
    const ChildProcess::End end = child.finish();
    EXPECT_TRUE(end.killed);
    EXPECT_EQ(end.status, SIGKILL);
    EXPECT_EQ(workstation.readFile(HOST_FILE), "abwx456789");
    EXPECT_EQ(platform::observe::dosWrites(), writesBefore) << "the child counts its own";
}

TEST_F(DosFilesTest, AProcessKilledAtACommitWroteWhatCameBeforeIt) {
    ChildProcess child([](const ChildProcess::Step&) {
        const HFILE file = _lopen(FILE_PATH, OF_READWRITE);
        platform::faults::killAtCommit(1);
        _lwrite(file, "ab", 2);
        DosCommitFile(file);
        _lwrite(file, "cd", 2);
        DosCommitFile(file);
        _lwrite(file, "ef", 2);
        return 0;
    });
    const ChildProcess::End end = child.finish();
    EXPECT_TRUE(end.killed);
    EXPECT_EQ(workstation.readFile(HOST_FILE), "abcd456789")
        << "the second commit's writes are whole, nothing behind it was written";
}

TEST_F(DosFilesTest, AttributesTellAMissingFileFromAMissingPath) {
    workstation.writeFile("drive_c/data/readonly.txt", "x");
    ::chmod(workstation.path("drive_c/data/readonly.txt").c_str(), 0444);
    struct Case {
        const char* path;
        WORD error;
        WORD attributes;
    };
    const Case cases[] = {
        {FILE_PATH, 0, 0},
        {"C:\\DATA\\READONLY.TXT", 0, DOS_ATTRIBUTE_READ_ONLY},
        {"C:\\DATA", 0, DOS_ATTRIBUTE_DIRECTORY},
        {"C:\\DATA\\MISSING.TXT", DOS_ERROR_FILE_NOT_FOUND, 0},
        {"C:\\NOWHERE\\FILE.TXT", DOS_ERROR_PATH_NOT_FOUND, 0},
        {"Q:\\FILE.TXT", DOS_ERROR_PATH_NOT_FOUND, 0},
        {"C:\\DATA\\FILE?.TXT", DOS_ERROR_PATH_NOT_FOUND, 0},
    };
    for (const Case& c : cases) {
        WORD attributes = 0xFFFF;
        EXPECT_EQ(DosGetFileAttributes(c.path, &attributes), c.error) << c.path;
        if (c.error == 0) {
            EXPECT_EQ(attributes, c.attributes) << c.path;
        }
    }
    platform::faults::failNextOpens(1);
    EXPECT_EQ(DosGetFileAttributes(FILE_PATH, nullptr), 0) << "asking is not opening";
}

TEST_F(DosFilesTest, ALinkLeadingOutOfTheDrivesIsFollowedForReadingOnly) {
    const std::filesystem::path outside = workstation.path("outside");
    std::filesystem::create_directories(outside);
    workstation.writeFile("outside/secret.txt", "secret");
    std::filesystem::create_symlink(outside / "secret.txt", workstation.path("drive_c/leak.txt"));
    std::filesystem::create_symlink(outside, workstation.path("drive_c/out"));
    std::filesystem::create_symlink(outside / "gone.txt", workstation.path("drive_c/dangling.txt"));
    std::filesystem::create_symlink(workstation.path("drive_c/data/File.txt"),
                                    workstation.path("drive_c/inside.txt"));
    for (const char* path : {"C:\\LEAK.TXT", "C:\\OUT\\SECRET.TXT"}) {
        const HFILE reader = _lopen(path, OF_READ);
        EXPECT_EQ(readAll(reader), "secret") << path;
        _lclose(reader);
        EXPECT_EQ(_lopen(path, OF_READWRITE), HFILE_ERROR) << path;
        EXPECT_EQ(_lcreat(path, 0), HFILE_ERROR) << path;
    }
    EXPECT_EQ(_lcreat("C:\\OUT\\NEW.TXT", 0), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\DANGLING.TXT", 0), HFILE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(outside / "NEW.TXT"));
    EXPECT_FALSE(std::filesystem::exists(outside / "gone.txt"));
    EXPECT_EQ(workstation.readFile("outside/secret.txt"), "secret");

    const HFILE inside = _lopen("C:\\INSIDE.TXT", OF_READWRITE);
    EXPECT_NE(inside, HFILE_ERROR) << "a link that stays on the drives is followed";
    _lclose(inside);
}

TEST_F(DosFilesTest, DeleteAnswersWithDosErrorCodes) {
    workstation.writeFile("drive_c/data/gone.txt", "x");
    workstation.writeFile("drive_c/data/readonly.txt", "x");
    ::chmod(workstation.path("drive_c/data/readonly.txt").c_str(), 0444);
    const HFILE open = _lopen(FILE_PATH, OF_READ);
    struct Case {
        const char* path;
        WORD expected;
    };
    const Case cases[] = {
        {"C:\\DATA\\GONE.TXT", 0},
        {"C:\\DATA\\GONE.TXT", 2},
        {"C:\\NOWHERE\\X.TXT", 3},
        {"Q:\\X.TXT", 3},
        {"C:\\DATA", 5},
        {"C:\\DATA\\READONLY.TXT", 5},
        {FILE_PATH, 5}, // open in the session
        {nullptr, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosDeleteFile(c.path), c.expected) << (c.path ? c.path : "null");
    }
    EXPECT_TRUE(std::filesystem::exists(workstation.path(HOST_FILE)));
    _lclose(open);
    EXPECT_EQ(DosDeleteFile(FILE_PATH), 0);
    EXPECT_FALSE(std::filesystem::exists(workstation.path(HOST_FILE)));
}

} // namespace
