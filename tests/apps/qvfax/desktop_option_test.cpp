// qvfax --ui: a script drives the dialogs of a command, and a script that
// fails makes the command fail with the error naming the script line; a
// choice that is not known or cannot be set up is an error before the
// command runs.
#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_workstation.h"

namespace {

class DesktopOption : public ::testing::Test {
  protected:
    ProgramResult qvfax(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--home", workstation.home().string()});
        return runProgram(QVFAX_BINARY, arguments);
    }
    // The capture with no fax queue set shows its message box.
    ProgramResult captureWithScript(const std::string& script) {
        EXPECT_EQ(qvfax({"settings", "set", "FaxQueue", ""}).exitCode, 0);
        workstation.writeFile("run.script", script);
        return qvfax(
            {"--ui", "script:" + workstation.path("run.script").string(), "capture", "begin"});
    }

    TempWorkstation workstation;
};

TEST_F(DesktopOption, AScriptAnswersTheMessageBoxOfACommand) {
    const ProgramResult run =
        captureWithScript("expect message \"Couldn't locate preferred fax queue\\r\\n"
                          "Check the [FaxQueue] section of Quovel.ini\"\nanswer \"OK\"\n");
    // The command itself fails (no queue), but the script ran to its end.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.find("script line"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("LPT1 was not captured"), std::string::npos) << run.err;
}

TEST_F(DesktopOption, AFailedScriptFailsTheCommandNamingTheLine) {
    struct Case {
        std::vector<std::string> command;
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        // An action the dialog cannot take: the dialog is cancelled.
        {{"capture", "begin"},
         "# wrong button\nanswer \"Cancel\"\n",
         "script line 2: expected a button \"Cancel\" in the message box, found none\n"},
        // A command without dialogs: what is left runs when it is done.
        {{"capture", "show"},
         "expect help none\nexpect dialog \"Send Fax\"\n",
         "script line 2: expected the dialog \"Send Fax\", found no dialog open\n"},
        {{"capture", "show"},
         "click 1\n",
         "script line 1: expected a dialog waiting for \"click\", found no dialog open\n"},
    };
    EXPECT_EQ(qvfax({"settings", "set", "FaxQueue", ""}).exitCode, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        workstation.writeFile("run.script", c.script);
        std::vector<std::string> arguments{"--ui",
                                           "script:" + workstation.path("run.script").string()};
        arguments.insert(arguments.end(), c.command.begin(), c.command.end());
        const ProgramResult run = qvfax(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.starts_with(c.error)) << run.err;
    }
}

TEST_F(DesktopOption, AScriptThatPassesLeavesTheCommandsResult) {
    workstation.writeFile("run.script", "expect help none\nexpect beeps 0\n");
    const ProgramResult run =
        qvfax({"--ui", "script:" + workstation.path("run.script").string(), "capture", "show"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST_F(DesktopOption, UnknownOrImpossibleChoicesAreErrors) {
    const std::string missing = workstation.path("missing.script").string();
    const std::string usage = "\nSee 'qvfax capture show --help'.\n";
    struct Case {
        std::string choice;
        std::string error;
        int exitCode;
    };
    const Case cases[] = {
        {"script:" + missing, "qvfax: cannot read the script " + missing + "\n", 1},
        {"window", "qvfax: --ui takes batch, script:FILE or terminal, not \"window\"" + usage, 2},
        {"script:", "qvfax: --ui takes batch, script:FILE or terminal, not \"script:\"" + usage, 2},
        // The test's standard input is no terminal.
        {"terminal", "qvfax: the terminal desktop needs a terminal as standard input and output\n",
         1},
    };
    for (const Case& c : cases) {
        const ProgramResult run = qvfax({"--ui", c.choice, "capture", "show"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.choice;
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "") << c.choice;
    }
    EXPECT_EQ(qvfax({"--ui", "batch", "capture", "show"}).exitCode, 0);
}

} // namespace
