// The test dialog driven entirely by a script: typing, clicking, extended
// selection, combo boxes, the system menu (picked, and opened with
// Alt+Space) and the menu bar, F1 through the message filter in the dialog
// and in the open menu, a nested dialog, a message box, the scroll bar
// stepping a subclassed field, Esc and Enter; and the pictures `dump` shows.
#include <sstream>

#include <gtest/gtest.h>

#include "desktops/script_desktop.h"
#include "platform/desktop.h"
#include "platform/faults.h"
#include "temp_workstation.h"
#include "test_dialog_module.h"

namespace {

std::string fixture(const std::string& name) {
    return readHostFile(std::string(DESKTOP_FIXTURES) + "/" + name);
}

class ScriptedDialog : public ::testing::Test {
  protected:
    void SetUp() override { module = testdialog::load(); }
    void TearDown() override { platform::ui::installDesktop(nullptr); }

    // Runs the test dialog under the script; the dialog's result.
    INT runScript(const std::string& script) {
        std::string error;
        EXPECT_TRUE(desktop.load(script, error)) << error;
        desktop.setOutput(&dumped);
        platform::ui::installDesktop(&desktop);
        const INT result = testdialog::run(module);
        desktop.finish();
        return result;
    }

    TempWorkstation workstation;
    HINSTANCE module = 0;
    desktops::ScriptDesktop desktop;
    std::ostringstream dumped;
};

TEST_F(ScriptedDialog, EveryControlKindAnswersTheUsersActions) {
    const INT result = runScript(R"(
expect dialog "Test Dialog"
expect focus 101
type 101 "Smith"
expect text 101 "Smith"
# Typing past the limit of 10 beeps once per refused character.
type 101 "abcdefghijkl"
expect text 101 "abcdefghij"
expect beeps 2
key Tab
expect focus 102
key Shift+Tab
expect focus 101
key Alt+i
expect checked 108 true
click 109
expect checked 109 true
select 105 "Adams, Ann"
select+ 105 "Young, Yves"
expect selected 105 "Adams, Ann" "Young, Yves"
select-to 105 "baker, bob"
expect selected 105 "baker, bob" "Smith, John" "Young, Yves"
select+ 105 "Smith, John"
expect selected 105 "baker, bob" "Young, Yves"
combo 106 "System"
expect text 106 "System"
type 107 "Gam"
expect text 107 "Gam"
combo 107 "Beta"
expect text 107 "Beta"
key Alt+Space
key F1
expect help 79
key Down
key Down
dump
key Enter
expect text 111 "about"
key Alt+Space
key Esc
expect dialog "Test Dialog"
key F1
expect help 77
click 110
expect dialog "Nested"
type 201 "inner"
key Enter
expect dialog "Test Dialog"
expect text 111 "inner"
sysmenu 150
expect text 111 "about"
click 112
expect message "Proceed?"
dump
answer "No"
expect text 111 "No"
scroll 104 up
scroll 104 up
scroll 104 down
expect text 103 "1"
type 102 "the quick brown fox jumps over"
expect text 102 "the quick brown fox jumps over"
dump
key Ctrl+Home
key Ctrl+Shift+End
menu 703
expect text 102 ""
key Alt+p
expect text 102 "the quick brown fox jumps over"
key Esc
expect help 77
)");
    EXPECT_FALSE(desktop.failed()) << desktop.error();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(platform::ui::clipboardText(), "the quick brown fox jumps over");
    EXPECT_TRUE(testdialog::filterRemoved);
    EXPECT_EQ(dumped.str(), fixture("test_dialog.dump"));
}

TEST_F(ScriptedDialog, NotificationsComeOnlyFromTheUsersActions) {
    runScript(R"(
type 101 "ab"
select 105 "Adams, Ann"
select 105 "Adams, Ann"
combo 106 "Personal"
type 107 "x"
click 108
key Enter
)");
    EXPECT_FALSE(desktop.failed()) << desktop.error();
    // Typing over an empty field changes it once per character; clicking
    // the selected line again still notifies; the dialog's own LB_ADDSTRING,
    // CB_SETCURSEL and text set by the template notify nothing.
    const std::vector<std::string> expected{
        "EN_CHANGE 101",     "EN_CHANGE 101",      "LBN_SELCHANGE 105", "LBN_SELCHANGE 105",
        "CBN_SELCHANGE 106", "CBN_EDITCHANGE 107", "BN_CLICKED 108"};
    EXPECT_EQ(testdialog::notifications, expected);
}

// Typing nothing over a field empties it, as selecting all and deleting
// does: a single-line field, a multi-line one and an editable combo box.
TEST_F(ScriptedDialog, TypingNothingEmptiesTheField) {
    runScript(R"(
type 101 "ab"
type 102 "one two"
type 107 "x"
type 101 ""
type 102 ""
type 107 ""
expect text 101 ""
expect text 102 ""
expect text 107 ""
key Esc
)");
    EXPECT_FALSE(desktop.failed()) << desktop.error();
    const std::vector<std::string> emptied{"EN_CHANGE 101", "EN_CHANGE 102", "CBN_EDITCHANGE 107"};
    ASSERT_GE(testdialog::notifications.size(), emptied.size());
    EXPECT_EQ(std::vector<std::string>(testdialog::notifications.end() - 3,
                                       testdialog::notifications.end()),
              emptied);
}

TEST_F(ScriptedDialog, EnterPressesTheDefaultButtonAndCloseCancels) {
    EXPECT_EQ(runScript("key Enter\n"), IDOK);
    EXPECT_EQ(runScript("sysmenu 61536\n"), IDCANCEL); // SC_CLOSE
    EXPECT_EQ(runScript("key Alt+F4\n"), IDCANCEL);
}

// Script texts are UTF-8: typed as the workstation's ANSI text, compared
// and dumped as UTF-8 again.
TEST_F(ScriptedDialog, TextsAreUtf8OnTheScriptsSide) {
    runScript(R"(
type 101 "Müller €"
expect text 101 "Müller €"
dump
key Esc
)");
    EXPECT_FALSE(desktop.failed()) << desktop.error();
    EXPECT_NE(dumped.str().find("| Name:  >Müller €_______  "), std::string::npos) << dumped.str();
}

TEST_F(ScriptedDialog, ExpectationsOfTheCaretTheMessageBoxAndTheCursor) {
    const HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
    runScript(R"(
expect cursor wait
select 105 "Adams, Ann"
key Ctrl+Down
expect caret 105 "baker, bob"
expect selected 105 "Adams, Ann"
click 112
expect message "Proceed?"
expect message "Proceed?" question
expect message "Proceed?" yesno question
answer "Yes"
expect text 111 "Yes"
key Esc
)");
    SetCursor(before);
    EXPECT_FALSE(desktop.failed()) << desktop.error();
}

TEST_F(ScriptedDialog, TheMenuBarFromTheKeyboard) {
    runScript(R"(
type 102 "text"
key Ctrl+Home
key Ctrl+Shift+End
key F10
key Right
dump
key F1
expect help 79
key Enter
expect text 102 ""
key Alt
key Left
key Enter
expect text 102 "text"
key Esc
)");
    EXPECT_FALSE(desktop.failed()) << desktop.error();
    EXPECT_NE(dumped.str().find("| Copy >Cut  Paste "), std::string::npos) << dumped.str();
}

} // namespace
