// qvfax send and qvfax job decode, run as a user runs them.
#include "qvfax_command_test.h"

namespace {

class SendCommandTest : public QvfaxCommandTest {};

TEST_F(SendCommandTest, WritesTheAddressingThenTheLetter) {
    const std::string letter = file("letter.txt", "Dear ACME,\n");
    const std::string out = (home / "job.prn").string();
    ProgramResult sent =
        qvfax({"send", "--to", "ACME=5551234", "--sender", "Bob", "--out", out, letter});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.out.find(out), std::string::npos) << sent.out;
    EXPECT_EQ(sent.err, "");
    EXPECT_EQ(readHostFile(out), "\x1b[SBob\x1b[NACME\x1b[D5551234\x1b[RDear ACME,\n");

    ProgramResult decoded = qvfax({"job", "decode", out});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    EXPECT_EQ(decoded.out, "sender \"Bob\"\nrecipient name \"ACME\" dial \"5551234\"\n"
                           "document 11 bytes\n");
}

TEST_F(SendCommandTest, OptionsActInTheOrderGivenOnBothDrivers) {
    for (const char* driver : {"ps", "upd"}) {
        SCOPED_TRACE(driver);
        const std::string out = (home / (std::string(driver) + ".prn")).string();
        ProgramResult sent =
            qvfax({"send", "--driver", driver, "--commands", "\\e[P255", "--cover", "Hi", "--to",
                   "A=1", "--sender", "Bob", "--at", "12/24/26 08:00", "--to", "B=2", "--out", out},
                  "DATA");
        ASSERT_EQ(sent.exitCode, 0) << sent.err;
        EXPECT_EQ(readHostFile(out), "\x1b[P255\x1b[CHi\x1b[SBob\x1b[T12/24/26 08:00"
                                     "\x1b[NA\x1b[D1\x1b[R\x1b[NB\x1b[D2\x1b[RDATA");
    }
}

TEST_F(SendCommandTest, JobGoesToThePortFolderWithoutOut) {
    ProgramResult sent = qvfax({"send", "--to", "ACME=1", "--port", "LPT2", "--no-capture"}, "x");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    std::size_t jobs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home / "ports" / "LPT2")) {
        EXPECT_EQ(readHostFile(entry.path()), "\x1b[NACME\x1b[D1\x1b[Rx");
        ++jobs;
    }
    EXPECT_EQ(jobs, 1u);
}

TEST_F(SendCommandTest, Utf8TextReachesTheJobInTheCodePagesOfTheWorkstation) {
    const std::string out = (home / "job.prn").string();
    // The typed name travels as ANSI 1252 text in the poked record and is
    // written in OEM 437 as every poked name is.
    ProgramResult sent = qvfax({"send", "--to", "Müller=1", "--sender", "Zoë", "--out", out}, "");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[SZo\xEB\x1b[NM\x81ller\x1b[D1\x1b[R");
}

TEST_F(SendCommandTest, PersonFileIsOneRecord) {
    std::string record(294, '\0');
    record.replace(2, 5, "Smith");
    record.replace(118, 3, "777");
    const std::string person = file("smith.rec", record);
    const std::string out = (home / "job.prn").string();
    ProgramResult sent = qvfax({"send", "--person", person, "--out", out}, "");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[NSmith\x1b[D777\x1b[R");

    const std::string shortRecord = file("short.rec", "abc");
    ProgramResult refused = qvfax({"send", "--person", shortRecord}, "");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("294-byte"), std::string::npos) << refused.err;
}

TEST_F(SendCommandTest, BadInputIsReportedWithANonZeroExit) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"send", "--to", "no-equals-sign"}, "NAME=NUMBER"},
        {{"send", "--to", "A=1", "--port", "COM1"}, "LPT1, LPT2 or LPT3"},
        {{"send", "--to", "A=1", "/no/such/file"}, "cannot read /no/such/file"},
        {{"send", "--driver", "pcl"}, "--driver"},
        {{"send"}, "nothing addresses the job"},
        {{"job", "decode", "/no/such/job"}, "cannot read job file"},
        {{"send", "--to", "A=1", "/tmp"}, "cannot read /tmp"},
        {{"send", "--to", "A=1", "--out", "/no/such/folder/job.prn"},
         "cannot write the job to /no/such/folder/job.prn: not a file in an existing folder"},
        {{"send", "--to", "A=1", "--out", "/tmp"}, "cannot write the job to /tmp"},
        {{"send", "--id", "0"}, "not a phonebook ID: 0"},
        {{"send", "--commands", std::string(1536, 'x')}, "refused the job's commands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ProgramResult result = qvfax(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(SendCommandTest, AJobThatReachesNobodyIsSentWithAWarning) {
    // No phonebook exists, so the registered ID names nobody at dispatch.
    const std::string out = (home / "job.prn").string();
    ProgramResult sent = qvfax({"send", "--id", "77", "--sender", "Bob", "--out", out}, "x");
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[SBobx");
    EXPECT_NE(sent.err.find("warning: the job has no recipient"), std::string::npos) << sent.err;
}

TEST_F(SendCommandTest, DecodeReportsABrokenStream) {
    const std::string job = file("broken.prn", "\x1b[NACME\x1b[D1");
    ProgramResult decoded = qvfax({"job", "decode", "--json", job});
    EXPECT_EQ(decoded.exitCode, 1);
    EXPECT_NE(decoded.out.find("recipient not ended at byte 0"), std::string::npos) << decoded.out;
}

} // namespace
