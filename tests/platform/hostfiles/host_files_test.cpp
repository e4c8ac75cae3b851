// Whole host files: only regular files of a sane size are read; a file is
// replaced atomically, through a symbolic link, and a file that is no
// regular one (a device, a FIFO) is written into and stays what it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/faults.h"
#include "platform/host_files.h"
#include "temp_workstation.h"

namespace {

class HostFilesTest : public ::testing::Test {
  protected:
    TempWorkstation workstation;
    std::string error;
};

TEST_F(HostFilesTest, OnlyRegularFilesOfASaneSizeAreRead) {
    workstation.writeFile("small.txt", "0123456789");
    ::mkfifo(workstation.path("fifo").c_str(), 0600);
    EXPECT_EQ(platform::readRegularFile(workstation.path("small.txt"), 10, error), "0123456789");
    struct Case {
        std::filesystem::path file;
        std::uintmax_t limit;
        const char* reason;
    };
    const Case refused[] = {
        {workstation.path("small.txt"), 9, "larger than the 9 bytes"},
        {workstation.path("fifo"), 100, "not a regular file"},
        {"/dev/zero", 100, "not a regular file"},
        {workstation.path("drive_c"), 100, "is a folder"},
        {workstation.path("missing.txt"), 100, "no such file"},
    };
    for (const Case& c : refused) {
        error.clear();
        EXPECT_FALSE(platform::readRegularFile(c.file, c.limit, error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    }
}

TEST_F(HostFilesTest, InjectedFaultsFailTheFilesOfTheirNameAsTheDiskFailing) {
    workstation.writeFile("netware.state", "state");
    workstation.writeFile("other.ini", "other");
    const int failuresBefore = platform::observe::injectedFailures();
    platform::faults::failHostFileReads("netware.state", 1, 1);
    platform::faults::failHostFileWrites("netware.state", 1);
    EXPECT_EQ(platform::readRegularFile(workstation.path("other.ini"), 100, error), "other");
    EXPECT_EQ(platform::readRegularFile(workstation.path("netware.state"), 100, error), "state");
    EXPECT_FALSE(platform::readRegularFile(workstation.path("netware.state"), 100, error));
    EXPECT_EQ(error,
              workstation.path("netware.state").string() + ": cannot be read (Input/output error)");
    EXPECT_EQ(platform::readRegularFile(workstation.path("netware.state"), 100, error), "state");
    EXPECT_FALSE(platform::replaceFileContent(workstation.path("netware.state"), "new", error));
    EXPECT_EQ(error, workstation.path("netware.state").string() +
                         ": cannot be written (Input/output error)");
    EXPECT_EQ(workstation.readFile("netware.state"), "state") << "nothing was written";
    EXPECT_EQ(platform::observe::injectedFailures(), failuresBefore + 2);

    platform::faults::failHostFileReads("other.ini", 1);
    platform::faults::clear();
    EXPECT_EQ(platform::readRegularFile(workstation.path("other.ini"), 100, error), "other");
}

TEST_F(HostFilesTest, ARegularFileIsReplacedWholeWithItsPermissions) {
    const auto file = workstation.path("state.ini");
    workstation.writeFile("state.ini", "old");
    ::chmod(file.c_str(), 0640);
    const auto link = workstation.path("link.ini");
    std::filesystem::create_symlink(file, link);
    ASSERT_TRUE(platform::replaceFileContent(link, "new", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(readHostFile(file), "new");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    ASSERT_TRUE(platform::replaceFileContent(workstation.path("fresh.ini"), "made", error));
    EXPECT_EQ(workstation.readFile("fresh.ini"), "made");
    for (const auto& entry : std::filesystem::directory_iterator(workstation.home())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "temporary file left: " << entry.path();
    }
    EXPECT_FALSE(platform::replaceFileContent(workstation.path("drive_c"), "x", error));
    EXPECT_FALSE(platform::replaceFileContent(workstation.path("no/folder/x"), "x", error));
    EXPECT_NE(error.find("no/folder/x"), std::string::npos) << error;
}

TEST_F(HostFilesTest, ADeviceOrAFifoIsWrittenIntoAndStaysWhatItIs) {
    ASSERT_TRUE(platform::replaceFileContent("/dev/null", "discarded", error)) << error;
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));

    const auto fifo = workstation.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(platform::replaceFileContent(fifo, "through the pipe", error)) << error;
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "through the pipe");
    ::close(reader);
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

} // namespace
