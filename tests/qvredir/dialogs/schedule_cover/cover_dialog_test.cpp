// The Coverpage Text dialog driven by scripts: the text as it reaches
// CoverTextBuffer, the numbered message files it saves and recalls, and
// the menu bar's clipboard commands.
#include <cstring>
#include <filesystem>
#include <string>

#include "dialogs/schedule_cover/cover_dialog.h"
#include "handoff/global_block.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "platform/desktop.h"
#include "scripted_dialog.h"

namespace {

class CoverDialogTest : public ScriptedDialogTest {
  protected:
    void SetUp() override {
        ScriptedDialogTest::SetUp();
        allocateCoverText();
    }
    void TearDown() override {
        ReleaseBlock(Shared.CoverTextBuffer);
        ScriptedDialogTest::TearDown();
    }

    // The buffer as the job's launch allocates it before the addressing
    // dialog opens.
    void allocateCoverText() {
        Shared.CoverTextBuffer =
            static_cast<char*>(AllocateBlock(SharedBlockFlags, CoverTextBufferSize));
        ASSERT_NE(Shared.CoverTextBuffer, nullptr);
    }
    INT run(const std::string& script) { return runDialog("CoverDlg", FNCOVERDLG, script); }

    std::string messageFile(int number) const {
        return workstation.readFile("drive_c/WINDOWS/qv" + std::to_string(number) + ".msg");
    }
    void writeMessageFile(int number, const std::string& text) const {
        workstation.writeFile("drive_c/WINDOWS/qv" + std::to_string(number) + ".msg", text);
    }
    static int autoSave() { return static_cast<INT>(ReadSettingInt("AutoSave", -99)); }
};

TEST_F(CoverDialogTest, EnterStartsANewLineAndOkTakesTheTextWithItsLineBreaks) {
    EXPECT_EQ(run(R"(
expect dialog "Coverpage Text"
expect focus 700
expect text 700 ""
type 700 "Dear Bob,\nthe plans."
expect dialog "Coverpage Text"
expect text 700 "Dear Bob,\r\nthe plans."
dump
click 1
)"),
              1);
    EXPECT_STREQ(Shared.CoverTextBuffer, "Dear Bob,\r\nthe plans.");
    EXPECT_EQ(Shared.HelpContext, 263U);
    EXPECT_EQ(dumped(), fixture("cover_dialog.dump"));
}

TEST_F(CoverDialogTest, AWrappedParagraphArrivesBrokenIntoTheLinesTheFieldShowed) {
    run(R"(
type 700 "Please find attached the signed contract for the new offices in Leeds, together with the floor plans and the keys.\nThanks"
click 1
)");
    EXPECT_STREQ(Shared.CoverTextBuffer,
                 "Please find attached the signed contract for the new \r\r\n"
                 "offices in Leeds, together with the floor plans and the \r\r\n"
                 "keys.\r\nThanks");
}

// A cover text that fills the field's whole limit of 1020 characters (a
// line break counts two): a paragraph of `words` four-letter words, of
// which the field shows 11 on a line, then lines of filler.
std::string fullFieldText(int words) {
    std::string text;
    for (int i = 0; i < words; ++i) {
        text += i == 0 ? "word" : " word";
    }
    std::size_t left = 1020 - text.size() - 2;
    text += "\r\n";
    for (; left >= 50; left -= 50) {
        text += std::string(48, 'y') + "\r\n";
    }
    return text + std::string(left, 'y');
}

// The text as a script writes it, "\r" and "\n" escaped.
std::string scriptText(const std::string& text) {
    std::string written = "\"";
    for (char c : text) {
        written += c == '\r'   ? std::string("\\r")
                   : c == '\n' ? std::string("\\n")
                               : std::string(1, c);
    }
    return written + "\"";
}

// The script line that types the text, with Enter at each line break.
std::string typing(const std::string& text) {
    std::string typed = text;
    for (std::size_t at; (at = typed.find('\r')) != std::string::npos;) {
        typed.erase(at, 1);
    }
    return "type 700 " + scriptText(typed) + "\n";
}

std::string tooLong(const char* by) {
    return std::string("expect message \"The cover page text is ") + by +
           " too long.\\nA cover page holds 1023 characters, and each line\\nthat wraps in the "
           "field counts 3 more.\\nShorten the text, then press Ok.\" exclamation ok\n";
}

TEST_F(CoverDialogTest, ATextThatOutgrowsTheCoverPageByItsSoftBreaksIsRefusedUntilShortened) {
    WriteSettingInt("AutoSave", 1);
    // 23 words wrap twice: 1020 characters and two soft breaks are 1026.
    const std::string text = fullFieldText(23);
    EXPECT_EQ(run(typing(text) + "click 1\n" + tooLong("3 characters") +
                  "answer \"OK\"\n"
                  "expect dialog \"Coverpage Text\"\n"
                  "expect focus 700\n"
                  "key Backspace\nkey Backspace\nclick 1\n" +
                  tooLong("1 character") + "answer \"OK\"\nkey Backspace\nclick 1\n"),
              1);
    const std::string line = "word word word word word word word word word word word ";
    std::string taken = line + "\r\r\n" + line + "\r\r\n" + text.substr(2 * line.size());
    taken.resize(taken.size() - 3);
    ASSERT_EQ(taken.size(), 1023U);
    EXPECT_EQ(Shared.CoverTextBuffer, taken);
    // Only the text taken was saved.
    EXPECT_EQ(messageFile(1), taken);
    EXPECT_EQ(autoSave(), 2);
}

TEST_F(CoverDialogTest, ARefusedTextStaysInTheFieldAsTypedAndCancelKeepsTheCoverText) {
    std::strcpy(Shared.CoverTextBuffer, "as it was");
    const std::string text = fullFieldText(23);
    EXPECT_EQ(run(typing(text) + "click 1\n" + tooLong("3 characters") +
                  "answer \"OK\"\nexpect text 700 " + scriptText(text) + "\nclick 2\n"),
              0);
    EXPECT_STREQ(Shared.CoverTextBuffer, "as it was");
}

// The field keeps every key but Esc, which it passes on as it is: the
// dialog ends as Cancel, taking and saving nothing.
TEST_F(CoverDialogTest, EscInTheTextFieldCancelsTheDialog) {
    WriteSettingInt("AutoSave", 4);
    std::strcpy(Shared.CoverTextBuffer, "as it was");
    EXPECT_EQ(run("type 700 \"Dear Bob,\\nnew text\"\nexpect focus 700\nkey Esc\n"), 0);
    EXPECT_STREQ(Shared.CoverTextBuffer, "as it was");
    EXPECT_EQ(autoSave(), 4);
    EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/qv4.msg")));
}

TEST_F(CoverDialogTest, TheFieldKeepsItsSelectionAndTakesAtMost1020Characters) {
    run("type 700 \"abc\"\n"
        "click 701\n"
        "key Tab\n" // the focus comes back without the text being selected
        "key d\n"
        "expect text 700 \"abcd\"\n"
        "type 700 \"" +
        std::string(1030, 'x') +
        "\"\n"
        "expect text 700 \"" +
        std::string(1020, 'x') +
        "\"\n"
        "expect beeps 10\n"
        "click 2\n");
}

TEST_F(CoverDialogTest, TextOutsideAsciiIsOemInTheJobAndTheMessageFileAndAnsiWhenRecalled) {
    WriteSettingInt("AutoSave", 1);
    // The clipboard holds the workstation's ANSI text: "Grüße, café".
    platform::ui::setClipboardText("Gr\xFC\xDF"
                                   "e, caf\xE9");
    run("menu 704\nclick 1\n");
    const char* oem = "Gr\x81\xE1"
                      "e, caf\x82";
    EXPECT_STREQ(Shared.CoverTextBuffer, oem);
    EXPECT_EQ(messageFile(1), oem);
    EXPECT_EQ(autoSave(), 2);
    // Recalled, the text is ANSI again in the field, so OK gives the same
    // OEM text once more.
    Shared.CoverTextBuffer[0] = '\0';
    run("click 701\nexpect text 700 \"Grüße, café\"\nclick 1\n");
    EXPECT_STREQ(Shared.CoverTextBuffer, oem);
    EXPECT_EQ(messageFile(2), oem);
}

// A character that the OEM character set lacks ("€" in OEM 437): Ok says
// which one cannot be kept and takes nothing; the text stays as typed.
TEST_F(CoverDialogTest, OkRefusesACharacterTheOemCharacterSetLacksAndTakesNothing) {
    WriteSettingInt("AutoSave", 3);
    std::strcpy(Shared.CoverTextBuffer, "as it was");
    EXPECT_EQ(run("type 700 \"Costs: 5€\\nThanks\"\nclick 1\n" + expectCharacterNotKept("€") +
                  "answer \"OK\"\nexpect dialog \"Coverpage Text\"\nexpect focus 700\n"
                  "expect text 700 \"Costs: 5€\\r\\nThanks\"\nclick 2\n"),
              0);
    EXPECT_STREQ(Shared.CoverTextBuffer, "as it was");
    EXPECT_EQ(autoSave(), 3);
    EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/qv3.msg")));
}

TEST_F(CoverDialogTest, SavedTextsAreRecalledNewestFirstAndCancelKeepsTheCoverText) {
    WriteSettingInt("AutoSave", 5);
    for (int n = 1; n <= 4; ++n) {
        writeMessageFile(n, "message " + std::to_string(n));
    }
    run("type 700 \"message 5\"\nclick 1\n");
    EXPECT_EQ(messageFile(5), "message 5");
    EXPECT_EQ(autoSave(), 6);

    std::strcpy(Shared.CoverTextBuffer, "as it was");
    EXPECT_EQ(run(R"(
click 701
expect text 700 "message 5"
click 701
expect text 700 "message 4"
click 701
click 701
click 701
expect text 700 "message 1"
# Past message 1 there is nothing more to recall.
click 701
expect text 700 "message 1"
click 2
)"),
              0);
    EXPECT_STREQ(Shared.CoverTextBuffer, "as it was");
    EXPECT_EQ(autoSave(), 6);
}

// Recall reads a saved text as far as a cover page holds it: a file of
// 1023 bytes fills the read buffer to its last byte and comes back whole,
// a longer one (another program's) is cut there. Under ASan a byte read or
// written past the buffer stops the test.
TEST_F(CoverDialogTest, RecallTakesASavedTextUpToTheCoverPagesLimitOf1023Characters) {
    WriteSettingInt("AutoSave", 4);
    // Lines the field shows unwrapped, so that Ok takes them as they are.
    std::string longest;
    while (longest.size() + 50 <= 1023) {
        longest += std::string(48, 'x') + "\r\n";
    }
    longest += std::string(1023 - longest.size(), 'y');
    ASSERT_EQ(longest.size(), 1023U);
    writeMessageFile(3, longest);
    writeMessageFile(2, longest + "zzz");
    EXPECT_EQ(run("click 701\nexpect text 700 " + scriptText(longest) + "\nclick 1\n"), 1);
    EXPECT_EQ(Shared.CoverTextBuffer, longest);
    EXPECT_EQ(messageFile(4), longest);
    EXPECT_EQ(run("click 701\nclick 701\nclick 701\nexpect text 700 " + scriptText(longest) +
                  "\nclick 2\n"),
              0);
}

TEST_F(CoverDialogTest, AMissingMessageFileIsReportedAndTriedAgainByTheNextRecall) {
    WriteSettingInt("AutoSave", 4);
    writeMessageFile(3, "message 3");
    writeMessageFile(1, "message 1");
    run(R"(
type 700 "draft"
click 701
expect text 700 "message 3"
click 701
expect message "Couldn't open message file" stop ok
expect dialog "Error"
answer "OK"
expect text 700 "message 3"
click 701
expect message "Couldn't open message file" stop ok
answer "OK"
click 2
)");
}

TEST_F(CoverDialogTest, WithSavingOffNoFileIsWrittenAndRecallDoesNothing) {
    writeMessageFile(1, "message 1");
    run("type 700 \"not saved\"\nclick 701\nexpect text 700 \"not saved\"\nclick 1\n");
    EXPECT_STREQ(Shared.CoverTextBuffer, "not saved");
    EXPECT_EQ(messageFile(1), "message 1");
    EXPECT_EQ(autoSave(), -99);
}

// Only 0 is off: a negative number, set by hand, saves as well, under its
// own number, and counts on up towards 0. Recall looks for files numbered
// from 1 up only, so it finds none of these.
TEST_F(CoverDialogTest, EveryAutoSaveButZeroSavesTheText) {
    WriteSettingInt("AutoSave", -2);
    writeMessageFile(1, "message 1");
    EXPECT_EQ(run("type 700 \"minus two\"\nclick 1\n"), 1);
    EXPECT_EQ(messageFile(-2), "minus two");
    EXPECT_EQ(autoSave(), -1);
    EXPECT_EQ(run("type 700 \"draft\"\nclick 701\nexpect text 700 \"draft\"\nclick 1\n"), 1);
    EXPECT_EQ(messageFile(-1), "draft");
    EXPECT_EQ(autoSave(), 0);
}

TEST_F(CoverDialogTest, MessageFilesLieInTheWindowsDirectoryAlsoAtADriveRoot) {
    struct Case {
        const char* windowsDirectory;
        const char* hostFile;
    };
    const Case cases[] = {{"C:\\WINDOWS", "drive_c/WINDOWS/qv12.msg"},
                          {"C:\\", "drive_c/qv12.msg"}};
    for (const Case& c : cases) {
        ReleaseBlock(Shared.CoverTextBuffer);
        restartWith("workstation.ini", std::string("[Drives]\nC=drive_c\n[Windows]\nDirectory=") +
                                           c.windowsDirectory + "\n");
        allocateCoverText();
        WriteSettingInt("AutoSave", 12);
        run("type 700 \"twelve\"\nclick 1\n");
        EXPECT_EQ(workstation.readFile(c.hostFile), "twelve") << c.windowsDirectory;
    }
}

TEST_F(CoverDialogTest, CopyCutAndPasteWorkThroughTheMenuBar) {
    platform::ui::setClipboardText("");
    run(R"(
type 700 "one two"
key Ctrl+Home
key Shift+Right
key Shift+Right
key Shift+Right
menu 702
expect text 700 "one two"
key End
menu 704
expect text 700 "one twoone"
key Ctrl+Home
key Ctrl+Shift+End
menu 703
expect text 700 ""
menu 704
menu 704
expect text 700 "one twooneone twoone"
click 1
)");
    EXPECT_EQ(platform::ui::clipboardText(), "one twoone");
    EXPECT_STREQ(Shared.CoverTextBuffer, "one twooneone twoone");
}

} // namespace
