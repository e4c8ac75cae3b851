// The sending time and the cover text as they reach the job: the
// addressing dialog opens the Schedule Transmission and Coverpage Text
// dialogs, the script steps and writes them, and the written job carries
// the schedule and cover commands.
#include <string>

#include "handoff/settings.h"
#include "platform/clock.h"
#include "scripted_dialog.h"

namespace {

class JobRoadsTest : public ScriptedDialogTest {
  protected:
    void SetUp() override {
        ScriptedDialogTest::SetUp();
        platform::clock::set({2026, 3, 14, 6}, {9, 5, 30, 0});
        // Not a first run: the dialog opens without its welcome.
        WriteSettingText("PhoneBookPath", "C:\\WINDOWS");
    }
};

TEST_F(JobRoadsTest, TheSteppedSendingTimeIsTheJobsSchedule) {
    ASSERT_EQ(launchFax(std::string(R"(
click 211
expect dialog "Schedule Transmission"
expect text 601 "14-Mar-126"
key Up
key Up
key Tab
key Down
scroll 604 down
key Enter
expect dialog "Quovel Vudododava"
)") + FaxToAcme),
              1);
    EXPECT_EQ(dispatch(), commands("\\e[T03/16/126 08:55\\e[NACME\\e[D5550303\\e[R"));
}

TEST_F(JobRoadsTest, AnEarlierMomentOrCancelSendsTheFaxAtTheMomentOfClosing) {
    ASSERT_EQ(launchFax(std::string(R"(
click 211
key Tab
key Down
key Enter
click 211
key Up
key Esc
)") + FaxToAcme),
              1);
    EXPECT_EQ(dispatch(), commands("\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"));
}

TEST_F(JobRoadsTest, TheCoverTextGoesOutInTheOemCodePageAndRecallThenCancelKeepsIt) {
    WriteSettingInt("AutoSave", 3);
    workstation.writeFile("drive_c/WINDOWS/qv2.msg", "older text");
    ASSERT_EQ(launchFax(std::string(R"(
click 209
click 210
expect dialog "Coverpage Text"
type 700 "Grüße an alle,\nbis Montag."
click 1
click 210
click 701
expect text 700 "Grüße an alle,\r\nbis Montag."
click 701
expect text 700 "older text"
click 2
expect dialog "Quovel Vudododava"
)") + FaxToAcme),
              1);
    const std::string oem = "Gr\x81\xE1"
                            "e an alle,\r\nbis Montag.";
    EXPECT_EQ(dispatch(),
              commands("\\e[C" + oem + "\r\n\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"));
    EXPECT_EQ(workstation.readFile("drive_c/WINDOWS/qv3.msg"), oem);
    EXPECT_EQ(ReadSettingInt("AutoSave", 0), 4);
}

} // namespace
