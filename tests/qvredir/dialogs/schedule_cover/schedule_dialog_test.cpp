// The Schedule Transmission dialog driven by scripts: what it shows on
// opening, the keys and scroll bars of its two fields, and the moment it
// leaves in ScheduledTime on OK and on Cancel.
#include <string>

#include "dialogs/schedule_cover/schedule_dialog.h"
#include "handoff/shared_state.h"
#include "platform/clock.h"
#include "scripted_dialog.h"

namespace {

// The clock stands at the opening moment while the dialog is open and
// moves on to the closing moment when OK or Cancel is pressed, so a test
// can tell the one from the other in ScheduledTime.
const DOSDATE OpeningDate{1994, 12, 31, 6};
const DOSTIME OpeningTime{23, 55, 30, 50};
const DOSDATE ClosingDate{1995, 1, 1, 0};
const DOSTIME ClosingTime{0, 2, 10, 0};

BOOL ClockMovesOnClosing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        platform::clock::set(ClosingDate, ClosingTime);
    }
    return FNSCHEDULEDLG(dialog, message, wParam, lParam);
}

std::string text(const ScheduledDateTime& t) {
    char shown[64];
    std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %02d:%02d:%02d.%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second, t.Hundredths);
    return shown;
}

class ScheduleDialogTest : public ScriptedDialogTest {
  protected:
    void SetUp() override {
        ScriptedDialogTest::SetUp();
        platform::clock::set(OpeningDate, OpeningTime);
    }
    INT run(const std::string& script) {
        return runDialog("ScheduleDlg", ClockMovesOnClosing, script);
    }
};

TEST_F(ScheduleDialogTest, ItOpensOnThePresentWithTheFocusInTheDateField) {
    Shared.ScheduledTime = {};
    EXPECT_EQ(run(R"(
expect dialog "Schedule Transmission"
expect text 601 "31-Dec-94"
expect text 603 "11:55p"
expect focus 601
dump
key Esc
)"),
              IDCANCEL);
    EXPECT_EQ(dumped(), fixture("schedule_dialog.dump"));
}

TEST_F(ScheduleDialogTest, TheFieldsStepByKeysAndScrollBarsAndSwallowEverythingElse) {
    EXPECT_EQ(run(R"(
key Up
expect text 601 "1-Jan-95"
key Down
key Down
expect text 601 "30-Dec-94"
# Neither letters, digits nor editing keys change a field.
key a
key 7
key Space
key Backspace
key Delete
key Left
expect text 601 "30-Dec-94"
# Home goes back to today, leaving the time alone, and in the time field
# back to now, leaving the date alone.
key Home
expect text 601 "31-Dec-94"
key Up
key Tab
expect focus 603
key Up
expect text 603 "12:00a"
expect text 601 "1-Jan-95"
key Down
key Down
key x
key 1
expect text 603 "11:50p"
key Home
expect text 603 "11:55p"
expect text 601 "1-Jan-95"
key Down
key Shift+Tab
expect focus 601
key Home
expect text 601 "31-Dec-94"
expect text 603 "11:50p"
# The scroll bars step their own field, which takes the focus.
scroll 604 up
expect text 603 "11:55p"
expect focus 603
scroll 602 up
expect text 601 "1-Jan-95"
expect focus 601
scroll 602 down
scroll 602 up
scroll 604 up
expect text 601 "1-Jan-95"
expect text 603 "12:00a"
# Tab and Shift+Tab go round the fields and the buttons.
key Tab
expect focus 1
key Tab
expect focus 2
key Tab
expect focus 601
key Shift+Tab
expect focus 2
key Shift+Tab
key Shift+Tab
expect focus 603
key Enter
)"),
              IDOK);
    EXPECT_EQ(text(Shared.ScheduledTime), "1995-01-01 00:00:30.50");
}

TEST_F(ScheduleDialogTest, OnlyALaterMomentIsKeptAndEverythingElseSchedulesForNow) {
    struct Case {
        const char* script;
        INT result;
        const char* scheduled;
    };
    const Case cases[] = {
        // Tomorrow at an earlier hour is later.
        {"key Up\nkey Tab\nkey Down\nkey Down\nkey Enter\n", IDOK, "1995-01-01 23:45:30.50"},
        // Today at an earlier hour is not, nor the minute the dialog opened.
        {"key Tab\nkey Down\nkey Enter\n", IDOK, "1995-01-01 00:02:10.00"},
        {"key Enter\n", IDOK, "1995-01-01 00:02:10.00"},
        {"click 1\n", IDOK, "1995-01-01 00:02:10.00"},
        // Home in one field leaves what was picked in the other.
        {"key Up\nkey Tab\nkey Down\nkey Home\nkey Enter\n", IDOK, "1995-01-01 23:55:30.50"},
        {"key Tab\nkey Down\nkey Shift+Tab\nkey Up\nkey Home\nkey Up\nkey Enter\n", IDOK,
         "1995-01-01 23:50:30.50"},
        // Five minutes on from 11:55p is midnight of the same day, earlier.
        {"key Tab\nkey Up\nclick 1\n", IDOK, "1995-01-01 00:02:10.00"},
        // Cancel, by key in either field or by button, schedules for now.
        {"key Up\nkey Esc\n", IDCANCEL, "1995-01-01 00:02:10.00"},
        {"key Up\nkey Tab\nkey Esc\n", IDCANCEL, "1995-01-01 00:02:10.00"},
        {"key Up\nclick 2\n", IDCANCEL, "1995-01-01 00:02:10.00"},
    };
    for (const Case& c : cases) {
        platform::clock::set(OpeningDate, OpeningTime);
        Shared.ScheduledTime = {2001, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(run(c.script), c.result) << c.script;
        EXPECT_EQ(text(Shared.ScheduledTime), c.scheduled) << c.script;
    }
}

} // namespace
