// qvfax print, run as a user runs it: the addressing dialog on a script
// desktop, then a fax into the fax queue (or to the port when the port is
// not captured), a plain print to the port, or nothing for a cancelled
// job; and without --ui, the terminal desktop when standard input and output
// are a terminal, the batch desktop otherwise.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_workstation.h"
#include "terminal_program.h"

namespace {

class PrintCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        letter = file("letter.txt", "Dear ACME,\n");
        // Past the first run: the phonebook folder is known (no fax queue yet).
        ASSERT_EQ(qvfax({"settings", "set", "PhoneBookPath", "C:\\WINDOWS"}).exitCode, 0);
    }
    ProgramResult qvfax(std::vector<std::string> arguments, const std::string& input = "") {
        arguments.insert(arguments.begin(), {"--home", home.string()});
        return runProgram(QVFAX_BINARY, arguments, input);
    }
    std::string file(const std::string& name, const std::string& content) {
        const std::filesystem::path path = home / name;
        writeHostFile(path, content);
        return path.string();
    }
    // The files of a folder of the home, with their content.
    std::vector<std::string> jobsIn(const std::string& folder) {
        std::vector<std::string> jobs;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(home / folder, missing)) {
            if (entry.path().extension() == ".prn") {
                jobs.push_back(readHostFile(entry.path()));
            }
        }
        return jobs;
    }

    const ScratchFolder scratch{"print"};
    const std::filesystem::path home = scratch.path();
    std::string letter;
};

TEST_F(PrintCommandTest, AFaxAddressedInTheDialogGoesToTheQueueChosenThere) {
    const std::string script = file("fax.txt", R"(
expect dialog "Quovel Vudododava"
sysmenu 150
expect dialog "Preferences"
combo 801 "FS1/FAXQ"
click 1
type 200 "Bob"
type 202 "ACME"
type 309 "5551234"
click 1
)");
    ProgramResult printed = qvfax({"--ui", "script:" + script, "print", "--raw", letter});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    EXPECT_NE(printed.out.find("Fax job \"letter.txt\" queued as FS1/FAXQ/1 ("), std::string::npos);
    EXPECT_NE(printed.out.find("queues/FS1/FAXQ/"), std::string::npos) << printed.out;
    const auto jobs = jobsIn("queues/FS1/FAXQ");
    ASSERT_EQ(jobs.size(), 1U);
    // The schedule is the time the dialog opened: "\e[Tmm/dd/yyy hh:mm".
    const std::string& job = jobs.front();
    ASSERT_GE(job.size(), 18U);
    EXPECT_EQ(job.substr(0, 3), "\x1b[T");
    EXPECT_EQ(job.substr(18), "\x1b[SBob\x1b[NACME\x1b[D5551234\x1b[RDear ACME,\n");
    // The port was given back its own capture.
    ProgramResult captures = qvfax({"capture", "show"});
    EXPECT_NE(captures.out.find("LPT1  not captured"), std::string::npos) << captures.out;
}

// A fax that does not go through the fax queue goes to the port as it
// stands: asked for with --no-capture (the home's fax queue is there), or
// with a warning when the capture fails (no fax queue set, which the
// capture tells in its box).
TEST_F(PrintCommandTest, AFaxNotCapturedToTheFaxQueueGoesToThePort) {
    const struct {
        const char* faxQueue;
        const char* option;
        const char* afterDialog;
        const char* warning;
    } cases[] = {
        {"FS1/FAXQ", "--no-capture", "", ""},
        {"", "--port=LPT1",
         "expect message \"Couldn't locate preferred fax queue\\r\\n"
         "Check the [FaxQueue] section of Quovel.ini\"\nanswer \"OK\"\n",
         "qvfax: warning: the job does not reach the fax queue: FaxQueue is not set "
         "(qvfax settings set FaxQueue FS1/FAXQ)\n"},
    };
    int printed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_EQ(qvfax({"settings", "set", "FaxQueue", c.faxQueue}).exitCode, 0);
        const std::string script =
            file("fax.txt",
                 std::string("type 202 \"ACME\"\ntype 309 \"5551234\"\nclick 1\n") + c.afterDialog);
        const ProgramResult run =
            qvfax({"--ui", "script:" + script, "print", "--raw", c.option, letter});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, c.warning);
        const std::string job = "ports/LPT1/00000" + std::to_string(++printed) + ".prn";
        EXPECT_NE(run.out.find("Fax job \"letter.txt\" written to "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(job), std::string::npos) << run.out;
        const std::string written = readHostFile(home / job);
        ASSERT_GE(written.size(), 18U);
        EXPECT_EQ(written.substr(18), "\x1b[NACME\x1b[D5551234\x1b[RDear ACME,\n");
    }
    EXPECT_TRUE(jobsIn("queues/FS1/FAXQ").empty());
}

TEST_F(PrintCommandTest, PrintDocumentPrintsTheBareDocumentToThePort) {
    const std::string script = file("plain.txt", "type 202 \"ACME\"\nclick 212\n");
    ProgramResult printed = qvfax({"--ui", "script:" + script, "print", "--raw", "--port", "LPT2",
                                   "--driver", "upd", letter});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_NE(printed.out.find("without fax commands, written to"), std::string::npos)
        << printed.out;
    EXPECT_EQ(jobsIn("ports/LPT2"), std::vector<std::string>{"Dear ACME,\n"});
    EXPECT_TRUE(jobsIn("queues/FS1/FAXQ").empty());
}

TEST_F(PrintCommandTest, ACancelledJobPrintsNothing) {
    const std::string script = file("cancel.txt", "click 2\n");
    ProgramResult cancelled = qvfax({"--ui", "script:" + script, "print", "--raw", letter});
    EXPECT_EQ(cancelled.exitCode, 1);
    EXPECT_NE(cancelled.err.find("the job \"letter.txt\" was cancelled; nothing was printed"),
              std::string::npos)
        << cancelled.err;
    // Without a terminal and without --ui nobody can answer the dialog.
    ProgramResult unattended = qvfax({"print", "--raw", letter});
    EXPECT_EQ(unattended.exitCode, 1);
    EXPECT_NE(unattended.err.find("the addressing dialog needs a person"), std::string::npos)
        << unattended.err;
    EXPECT_TRUE(jobsIn("ports/LPT1").empty());
    EXPECT_TRUE(jobsIn("queues/FS1/FAXQ").empty());
}

TEST_F(PrintCommandTest, WithoutATerminalTheDialogsGoToTheBatchDesktop) {
    // A first run: the welcome is told and answered, each dialog cancelled.
    ASSERT_EQ(qvfax({"settings", "set", "PhoneBookPath", ""}).exitCode, 0);
    const ProgramResult unattended = qvfax({"print", "--raw", letter});
    EXPECT_EQ(unattended.exitCode, 1);
    EXPECT_EQ(unattended.err,
              "Welcome: Welcome to the Quovel Vudododava.\nIn order to insure error free "
              "operation,\nverify that your preferred fax queue\nis correct.\n"
              "qvfax: the dialog \"Preferences\" needs a user; it was cancelled\n"
              "qvfax: the dialog \"Quovel Vudododava\" needs a user; it was cancelled\n"
              "qvfax: the addressing dialog needs a person (run print in a terminal, or give "
              "--ui script:FILE); the job \"letter.txt\" was cancelled, nothing was printed\n");
    EXPECT_EQ(unattended.out, "");
}

// script(1) runs qvfax on a terminal of its own and types the keys given:
// Alt+L, the name, Alt+F and two tabs to the fax line, the number, Enter.
// Where a stream is redirected only Esc is typed, which would end a dialog
// shown there by mistake.
TEST_F(PrintCommandTest, OnATerminalTheDialogsAreShownThereUnlessAStreamIsRedirected) {
    ASSERT_EQ(std::system("command -v script >/dev/null"), 0)
        << "no script(1) to run qvfax on a terminal (scripts/install-dependencies.sh installs "
           "bsdutils)";
    const std::string out = (home / "job.prn").string();
    const std::string command = "TERM=xterm '" + std::string(QVFAX_BINARY) + "' --home '" +
                                home.string() + "' print --out '" + out + "' '" + letter + "'";
    const struct {
        const char* redirection;
        bool terminal;
    } cases[] = {{"", true}, {" | cat", false}, {" < /dev/null", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirection);
        std::filesystem::remove(out);
        const ProgramResult run =
            runProgram("script", {"-qec", command + c.redirection, "/dev/null"},
                       c.terminal ? "\x1blACME\x1b"
                                    "f\t\t5550303\r"
                                  : "\x1b");
        // The terminal desktop takes the terminal's whole screen.
        EXPECT_EQ(run.out.find("\x1b[?1049h") != std::string::npos, c.terminal) << run.out;
        EXPECT_EQ(run.out.find("the addressing dialog needs a person") == std::string::npos,
                  c.terminal)
            << run.out;
        EXPECT_EQ(std::filesystem::exists(out), c.terminal);
        if (c.terminal) {
            EXPECT_EQ(run.exitCode, 0) << run.out;
            const std::string decoded = qvfax({"job", "decode", out}).out;
            EXPECT_NE(decoded.find("recipient name \"ACME\" dial \"5550303\"\n"), std::string::npos)
                << decoded;
        }
    }
}

// Ctrl+C on the terminal, in the Schedule dialog over the addressing
// dialog (Alt+S), cancels both and the job, as Esc in the addressing dialog
// does: the same words, and nothing is printed.
TEST_F(PrintCommandTest, CtrlCInADialogCancelsTheJob) {
    const std::string out = (home / "job.prn").string();
    const TerminalRun run = runOnTerminal(
        QVFAX_BINARY, {"--home", home.string(), "print", "--out", out, letter}, {"TERM=xterm"},
        {{"Quovel Vudododava", "\x1bs"}, {"Schedule Transmission", "\x03"}});
    EXPECT_FALSE(run.timedOut) << run.shown;
    EXPECT_EQ(run.exitCode, 1) << run.shown;
    EXPECT_NE(run.shown.find("qvfax: the job \"letter.txt\" was cancelled; nothing was printed"),
              std::string::npos)
        << run.shown;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// F1 in the addressing dialog shows its topic from the help file beside
// the library module; Enter closes the help, Esc then cancels the dialog.
TEST_F(PrintCommandTest, F1ShowsTheHelpOfTheAddressingDialog) {
    const TerminalRun run = runOnTerminal(
        QVFAX_BINARY,
        {"--home", home.string(), "print", "--out", (home / "job.prn").string(), letter},
        {"TERM=xterm"}, {{"Quovel Vudododava", "\x1bOP"}, {"Help: Addressing a fax", "\r\x1b"}});
    EXPECT_FALSE(run.timedOut) << run.shown;
    EXPECT_EQ(run.exitCode, 1) << run.shown;
    EXPECT_NE(run.shown.find("This dialog comes up when you print"), std::string::npos)
        << run.shown;
    EXPECT_NE(run.shown.find("was cancelled"), std::string::npos) << run.shown;
}

TEST_F(PrintCommandTest, AFaxFromStandardInputCanGoToAFile) {
    const std::string script = file("fax.txt", "type 202 \"ACME\"\ntype 309 \"1\"\nclick 1\n");
    const std::string out = (home / "job.prn").string();
    ProgramResult printed = qvfax(
        {"--ui", "script:" + script, "print", "--raw", "--job", "memo", "--out", out}, "DATA");
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_NE(printed.out.find("Fax job \"memo\" written to " + out), std::string::npos)
        << printed.out;
    const std::string job = readHostFile(out);
    ASSERT_GE(job.size(), 18U);
    EXPECT_EQ(job.substr(18), "\x1b[NACME\x1b[D1\x1b[RDATA");
}

} // namespace
