// Script errors stop the run: each names the script line and what was
// expected and found, and the dialogs still open are cancelled.
#include <sstream>

#include <gtest/gtest.h>

#include "desktops/script_desktop.h"
#include "platform/desktop.h"
#include "temp_workstation.h"
#include "test_dialog_module.h"

namespace {

struct ErrorCase {
    const char* script;
    const char* error;
};

// Names the case in test listings by the error it expects.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.error;
}

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrors, NameTheLineAndWhatWasExpected) {
    TempWorkstation workstation;
    const HINSTANCE module = testdialog::load();
    desktops::ScriptDesktop desktop;
    std::string error;
    ASSERT_TRUE(desktop.load(GetParam().script, error)) << error;
    platform::ui::installDesktop(&desktop);
    EXPECT_EQ(testdialog::run(module), IDCANCEL);
    platform::ui::installDesktop(nullptr);
    EXPECT_TRUE(desktop.failed());
    EXPECT_EQ(desktop.error(), GetParam().error);
    EXPECT_TRUE(platform::ui::topLevelWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ErrorCase{"expect text 101 \"x\"\n",
                  "script line 1: expected text \"x\" in control 101, found \"\""},
        ErrorCase{"\nclick 999\n",
                  "script line 2: expected control 999 in the dialog \"Test Dialog\", found none"},
        ErrorCase{"type 101 \"a\"\n", "script line 1: expected another action after this last "
                                      "line, found the end of the script "
                                      "while the dialog \"Test Dialog\" waits for input"},
        ErrorCase{"select 105 \"Nobody\"\n", "script line 1: expected a line \"Nobody\" in list "
                                             "105, found \"[Sales]\" \"Adams, Ann\" "
                                             "\"baker, bob\" \"Smith, John\" \"Young, Yves\""},
        ErrorCase{"type 105 \"a\"\n",
                  "script line 1: expected an edit control or an editable combo box as 105, "
                  "found a list box"},
        ErrorCase{
            "answer \"Yes\"\n",
            "script line 1: expected a message box to answer, found the dialog \"Test Dialog\""},
        ErrorCase{"click 112\nanswer \"Maybe\"\n",
                  "script line 2: expected a button \"Maybe\" in the message box, found none"},
        ErrorCase{"key Hyper+Q\n",
                  "script line 1: expected a key name after \"key\", found Hyper+Q"},
        ErrorCase{"expect beeps 3\n", "script line 1: expected 3 beeps, found 0"},
        ErrorCase{"expect help 5\n", "script line 1: expected help 5, found no help request"},
        ErrorCase{"frobnicate 1\n",
                  "script line 1: expected an action or an expectation, found \"frobnicate\""},
        // A line of the wrong shape shows what it holds.
        ErrorCase{"answer Yes\n", "script line 1: expected answer \"BUTTON\", found answer Yes"},
        ErrorCase{"click\n", "script line 1: expected a control ID after \"click\", found nothing"},
        ErrorCase{"type 101 Smith\n",
                  "script line 1: expected type ID \"TEXT\", found type 101 Smith"},
        ErrorCase{
            "scroll 101 up\n",
            "script line 1: expected scroll ID up|down on a scroll bar, found an edit control"},
        ErrorCase{"expect text 101\n",
                  "script line 1: expected expect text ID \"TEXT\", found expect text 101"},
        ErrorCase{"expect checked 108 \"yes\"\n", "script line 1: expected expect checked ID "
                                                  "true|false, found expect checked 108 \"yes\""},
        ErrorCase{"expect focus 102\n",
                  "script line 1: expected the focus on control 102, found it on control 101"},
        ErrorCase{"expect focus first\n",
                  "script line 1: expected a control ID after \"expect focus\", found first"},
        ErrorCase{"type 101 \"Łódź\"\n",
                  "script line 1: expected a text the ANSI code page holds, found \"Ł\" "
                  "in \"Łódź\""},
        ErrorCase{"type 101 \"\xFC\"\n", "script line 1: expected UTF-8 text, found \"\xFC\""},
        ErrorCase{"expect caret 105 \"Adams, Ann\"\n",
                  "script line 1: expected the caret on \"Adams, Ann\" in control 105, found no "
                  "caret"},
        ErrorCase{"select 105 \"baker, bob\"\nexpect caret 105 \"Adams, Ann\"\n",
                  "script line 2: expected the caret on \"Adams, Ann\" in control 105, found it "
                  "on \"baker, bob\""},
        ErrorCase{"click 112\nexpect message \"Proceed?\" stop\n",
                  "script line 2: expected the message \"Proceed?\" stop, found the message "
                  "\"Proceed?\" question yesno"},
        ErrorCase{"click 112\nexpect message \"Proceed?\" ok stop yesno\n",
                  "script line 2: expected an icon (stop, question, exclamation, noicon) and "
                  "buttons (ok, okcancel, yesno) after the message, found yesno"},
        ErrorCase{"expect message \"Proceed?\"\n",
                  "script line 1: expected the message \"Proceed?\", found the dialog \"Test "
                  "Dialog\""},
        ErrorCase{"expect cursor wait\n", "script line 1: expected the cursor wait, found arrow"},
        ErrorCase{"expect cursor busy\n",
                  "script line 1: expected expect cursor wait|arrow, found expect cursor busy"}));

TEST(ScriptLoading, AnUnclosedTextIsReportedWithItsLine) {
    desktops::ScriptDesktop desktop;
    std::string error;
    EXPECT_FALSE(desktop.load("key Enter\ntype 101 \"open\n", error));
    EXPECT_EQ(error, "script line 2: expected a closing \" of the text, found the end of the line");
}

TEST(ScriptLoading, AScriptFileIsInstalledAsTheDesktop) {
    TempWorkstation workstation;
    const HINSTANCE module = testdialog::load();
    workstation.writeFile("run.script", "# close at once\nkey Esc\n");
    std::string error;
    ASSERT_TRUE(desktops::installScriptDesktop(workstation.path("run.script"), error)) << error;
    ASSERT_NE(desktops::installedScriptDesktop(), nullptr);
    EXPECT_EQ(testdialog::run(module), IDCANCEL);
    EXPECT_TRUE(desktops::installedScriptDesktop()->finish());
    EXPECT_FALSE(desktops::installScriptDesktop(workstation.path("missing.script"), error));
    EXPECT_EQ(error, "cannot read the script " + workstation.path("missing.script").string());
    platform::ui::installDesktop(nullptr);
    EXPECT_EQ(desktops::installedScriptDesktop(), nullptr);
}

TEST(ScriptLoading, ActionsAfterTheLastDialogAreErrors) {
    TempWorkstation workstation;
    const HINSTANCE module = testdialog::load();
    desktops::ScriptDesktop desktop;
    std::string error;
    ASSERT_TRUE(desktop.load("key Esc\nexpect help none\nclick 1\n", error));
    platform::ui::installDesktop(&desktop);
    testdialog::run(module);
    platform::ui::installDesktop(nullptr);
    EXPECT_FALSE(desktop.finish());
    EXPECT_EQ(desktop.error(),
              "script line 3: expected a dialog waiting for \"click\", found no dialog open");
}

} // namespace
