// The help files WinHelp opens: where a file is found (a DOS path as it
// is; a name alone in the Windows directory, then beside the modules) and
// what a request shows (a topic's paragraphs and table lines; the contents
// with every topic after them; the reason when there is nothing to show).
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "scratch_folder.h"
#include "temp_workstation.h"
#include "win/user.h"

namespace {

namespace ui = platform::ui;

// Each piece exercises a rule the tests below check: lines before the first # line are dropped,
// unindented lines join into one paragraph without trailing blanks, and indented lines stay apart
// with their indent. Two blank lines in a row give one empty line, and those at a topic's end give
// none. "#x" has no number, so neither it nor the text under it shows up in any topic.
constexpr const char* TestHelp = "These first lines are a comment:\r\n"
                                 "nothing of them is shown.\r\n"
                                 "\r\n"
                                 "#contents Contents\r\n"
                                 "The overview,\r\n"
                                 "in one paragraph.\r\n"
                                 "#10 First\r\n"
                                 "A paragraph\r\n"
                                 "joined.   \r\n"
                                 "  a table line\r\n"
                                 "  another one\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "Last words.\r\n"
                                 "\r\n"
                                 "#x not a topic\r\n"
                                 "hidden text\r\n"
                                 "#20 Second\r\n"
                                 "Short.\r\n";

class HelpFileTest : public ::testing::Test {
  protected:
    void SetUp() override { workstation.writeFile("drive_c/WINDOWS/test.hlp", TestHelp); }

    // EXPECT_TRUE doesn't stop the test, so value_or stands in an empty HelpText when the read
    // fails; the comparisons that follow then fail too, instead of reading an empty optional.
    static ui::HelpText read(const char* file, UINT command, DWORD data) {
        std::string error;
        const auto help = ui::readHelp({file, command, data}, error);
        EXPECT_TRUE(help) << error;
        return help.value_or(ui::HelpText{});
    }
    // The reverse of read: the request must fail, and the text readHelp left in error is returned
    // for comparison.
    static std::string failure(const char* file, UINT command, DWORD data) {
        std::string error;
        EXPECT_FALSE(ui::readHelp({file, command, data}, error));
        return error;
    }

    TempWorkstation workstation;
};

using Lines = std::vector<std::string>;

TEST_F(HelpFileTest, ATopicIsItsParagraphsAndItsTableLines) {
    const ui::HelpText first = read("test.hlp", HELP_CONTEXT, 10);
    EXPECT_EQ(first.title, "First");
    EXPECT_EQ(first.lines,
              (Lines{"A paragraph joined.", "  a table line", "  another one", "", "Last words."}));
    // The file was written as test.hlp, so this also checks that letter case doesn't matter in the
    // name.
    EXPECT_EQ(read("TEST.HLP", HELP_CONTEXT, 20).lines, Lines{"Short."});
}

TEST_F(HelpFileTest, TheContentsComeWithEveryTopicAfterThem) {
    const ui::HelpText all = read("test.hlp", HELP_INDEX, 0);
    EXPECT_EQ(all.title, "Contents");
    // Each topic after the contents follows an empty line and has its title underlined with one =
    // per character: five for "First", six for "Second".
    EXPECT_EQ(all.lines, (Lines{"The overview, in one paragraph.", "", "First",
                                "=====", "A paragraph joined.", "  a table line", "  another one",
                                "", "Last words.", "", "Second", "======", "Short."}));
}

TEST_F(HelpFileTest, AFileIsFoundByItsDosPathOrInTheWindowsDirectoryThenBesideTheModules) {
    workstation.writeFile("drive_c/HELP/own.hlp", "#1 Own\nmine\n");
    EXPECT_EQ(read("C:\\HELP\\OWN.HLP", HELP_CONTEXT, 1).title, "Own");
    const ScratchFolder modules("modules");
    writeHostFile(modules.path() / "beside.hlp", "#1 Beside the modules\n");
    ::setenv("QVFAX_MODULE_PATH", modules.path().c_str(), 1);
    // Only the modules folder holds beside.hlp so far; the copy written next to the Windows
    // directory must then win over it.
    EXPECT_EQ(read("BESIDE.HLP", HELP_CONTEXT, 1).title, "Beside the modules");
    workstation.writeFile("drive_c/WINDOWS/beside.hlp", "#1 In the Windows directory\n");
    EXPECT_EQ(read("beside.hlp", HELP_CONTEXT, 1).title, "In the Windows directory");
    // Read while the variable is still set, since the message names the modules folder; the
    // variable is cleared before the check so that it doesn't reach later tests.
    const std::string missing = failure("none.hlp", HELP_CONTEXT, 1);
    ::unsetenv("QVFAX_MODULE_PATH");
    // rfind from position 0 can match only at the start, so 0 means the message begins with this
    // text; whatever follows the folder is left unchecked.
    EXPECT_EQ(missing.rfind("The help file none.hlp was not found (looked for in "
                            "C:\\WINDOWS\\none.hlp, " +
                                modules.path().string(),
                            0),
              0u)
        << missing;
}

TEST_F(HelpFileTest, WhatCannotBeShownSaysWhy) {
    EXPECT_EQ(failure("test.hlp", HELP_CONTEXT, 30), "The help file test.hlp has no topic 30.");
    // A full DOS path is tried only as it stands, so the message lists no places searched.
    EXPECT_EQ(failure("C:\\HELP\\NONE.HLP", HELP_CONTEXT, 1),
              "The help file C:\\HELP\\NONE.HLP was not found.");
    EXPECT_EQ(failure("test.hlp", 0x0002, 0), "WinHelp command 2 shows no topic.");
}

} // namespace
