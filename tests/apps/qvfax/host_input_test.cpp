// What the host takes in and writes out: only regular files of a sane size
// are read; a job written to a device, a FIFO or through a link leaves it
// what it is; no text of an option or a CSV value smuggles in a control
// character that would start a fax command.
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "qvfax_command_test.h"

namespace {

class HostInputTest : public QvfaxCommandTest {
  protected:
    std::string fifo(const std::string& name) {
        const std::filesystem::path path = home / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path.string();
    }
};

TEST_F(HostInputTest, OnlyRegularFilesOfASaneSizeAreRead) {
    const std::string pipe = fifo("pipe");
    const std::string huge = file("huge.prn", "");
    std::filesystem::resize_file(huge, std::uintmax_t{300} << 20); // sparse
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    const Case cases[] = {
        {{"job", "decode", "/dev/zero"}, "not a regular file"},
        {{"job", "decode", pipe}, "not a regular file"},
        {{"job", "decode", huge}, "is larger than"},
        {{"send", "--raw", "--to", "A=1", "--out", (home / "j.prn").string(), pipe},
         "not a regular file"},
        {{"phonebook", "import", "/dev/zero"}, "not a regular file"},
        {{"phonebook", "import", pipe}, "not a regular file"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = qvfax(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments[1];
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
}

TEST_F(HostInputTest, AJobWrittenToADeviceAFifoOrALinkLeavesItWhatItIs) {
    const std::string letter = file("letter.txt", "Dear ACME,\n");
    const std::string job = "\x1b[NACME\x1b[D1\x1b[RDear ACME,\n";
    // A device node of the test's own, where it may make one (as root):
    // the system's /dev/null itself is never put at risk.
    const std::filesystem::path device = home / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        const ProgramResult sent =
            qvfax({"send", "--raw", "--to", "ACME=1", "--out", device, letter});
        EXPECT_EQ(sent.exitCode, 0) << sent.err;
        struct stat status {};
        ASSERT_EQ(::lstat(device.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device was replaced";
    }

    const std::string pipe = fifo("pipe");
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ProgramResult sent = qvfax({"send", "--raw", "--to", "ACME=1", "--out", pipe, letter});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    char buffer[256] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), static_cast<ssize_t>(job.size()));
    EXPECT_EQ(std::string(buffer), job);
    ::close(reader);
    struct stat status {};
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    const std::string target = file("target.prn", "old");
    const std::filesystem::path link = home / "link.prn";
    std::filesystem::create_symlink(target, link);
    sent = qvfax({"send", "--raw", "--to", "ACME=1", "--out", link, letter});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readHostFile(target), job);
}

TEST_F(HostInputTest, ControlCharactersInTextsAreRefusedWithTheirPlace) {
    const std::string letter = file("letter.txt", "x");
    const std::string out = (home / "job.prn").string();
    struct Case {
        std::vector<std::string> arguments;
        const char* named;
    };
    const Case cases[] = {
        {{"send", "--raw", "--to", "ACME\x1b[NEve=1", "--out", out, letter}, "--to holds an ESC"},
        {{"send", "--raw", "--to", "ACME=1\x1b[D0999", "--out", out, letter}, "--to holds an ESC"},
        {{"send", "--raw", "--to", "A=1", "--sender", "Bob\x1b[Q", "--out", out, letter},
         "--sender holds an ESC"},
        {{"send", "--raw", "--to", "A=1", "--cover", "a\x1b[Nb", "--out", out, letter},
         "--cover holds an ESC"},
        {{"send", "--raw", "--to", "A=1", "--at", "12/24/26\x07", "--out", out, letter},
         "--at holds the control character 0x07"},
        {{"send", "--raw", "--to", "A=1", "--sender", "two\nlines", "--out", out, letter},
         "--sender holds the control character 0x0A"},
        {{"phonebook", "add-person", "--last", "Smith", "--fax", "1\x1b[R"}, "--fax holds an ESC"},
        {{"phonebook", "add-group", "G\x1b"}, "group name holds an ESC"},
        {{"phonebook", "import", file("esc.csv", "last,fax\nSmith,5\nJones,1\x1b[R\n")},
         "line 3: fax holds an ESC"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = qvfax(c.arguments);
        EXPECT_NE(result.exitCode, 0) << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing was sent";
    // Line breaks belong in a cover text.
    const ProgramResult sent = qvfax(
        {"send", "--raw", "--to", "A=1", "--cover", "Dear A,\r\nsee below", "--out", out, letter});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[CDear A,\r\nsee below\x1b[NA\x1b[D1\x1b[Rx");
}

TEST_F(HostInputTest, ARecipientTheDispatchCannotReadFailsTheSendOnceTheJobIsWritten) {
    succeeds({"phonebook", "add-person", "--last", "Smith", "--fax", "111"});
    succeeds({"phonebook", "add-person", "--last", "Jones", "--fax", "222"});
    succeeds({"phonebook", "add-group", "Sales"});
    succeeds({"phonebook", "link", "3", "1", "2"});
    // Jones (at 442) deleted behind the group's back: the group still lists him.
    const std::filesystem::path data = home / "drive_c/WINDOWS/default.pbf";
    std::string bytes = readHostFile(data);
    bytes.replace(442 + 2, 2, "\xFF\xFF");
    std::ofstream(data, std::ios::binary | std::ios::trunc) << bytes;
    const std::string out = (home / "job.prn").string();
    const ProgramResult sent = qvfax({"send", "--raw", "--group", "3", "--out", out}, "x");
    EXPECT_EQ(sent.exitCode, 1) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[NSmith\x1b[D111\x1b[Rx");
    EXPECT_NE(sent.out.find(out), std::string::npos) << "the job is reported: " << sent.out;
    EXPECT_NE(sent.err.find("1 phonebook recipient could not be read"), std::string::npos)
        << sent.err;
}

} // namespace
