// RESTORECAPTURE after BEGINCAPTURE: the device given back what it had,
// two begins in a row, and failures that leave CaptureActive set so a
// later call can try again.
#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "handoff/shared_state.h"
#include "message_box_watcher.h"
#include "nwshell/faults.h"
#include "nwshell/wnet.h"
#include "qvredir/qvredir.h"

namespace {

using nwshell::faults::Call;

class RestoreCaptureTest : public CaptureLibraryTest {
  protected:
    void SetUp() override {
        CaptureLibraryTest::SetUp();
        setFaxQueue("FS1/FAXQ");
    }
};

TEST_F(RestoreCaptureTest, DeviceWithoutCaptureBeforeIsUncapturedAfter) {
    ASSERT_EQ(BEGINCAPTURE(0), 1);
    char name[64];
    UINT size = sizeof name;
    ASSERT_EQ(WNetGetConnection("LPT1", name, &size), WN_SUCCESS);
    EXPECT_STREQ(name, "FS1/FAXQ");

    RESTORECAPTURE(0);
    EXPECT_EQ(Shared.CaptureActive, 0);
    EXPECT_EQ(captureOf(0), "none");
    size = sizeof name;
    EXPECT_EQ(WNetGetConnection("LPT1", name, &size), WN_NOT_CONNECTED);
    EXPECT_EQ(NwShellPreferredConnection(), 1); // not set back
}

TEST_F(RestoreCaptureTest, QueueOnConnectionTwoComesBackAndItsConnectionIsPreferred) {
    captureThroughShell(1, 2, "FAX2");
    ASSERT_EQ(BEGINCAPTURE(1), 1);
    EXPECT_EQ(captureOf(1), "FS1/FAXQ");
    EXPECT_EQ(NwShellPreferredConnection(), 1);

    RESTORECAPTURE(1);
    EXPECT_EQ(Shared.CaptureActive, 0);
    EXPECT_EQ(captureOf(1), "FS2/FAX2");
    EXPECT_EQ(NwShellPreferredConnection(), 2);
}

TEST_F(RestoreCaptureTest, SecondBeginSavesTheFaxCaptureAsThePreviousOne) {
    captureThroughShell(0, 2, "LASER");
    ASSERT_EQ(BEGINCAPTURE(0), 1);
    ASSERT_EQ(BEGINCAPTURE(0), 1);
    EXPECT_EQ(Shared.SavedCaptureConnection, 1);
    RESTORECAPTURE(0);
    EXPECT_EQ(Shared.CaptureActive, 0);
    EXPECT_EQ(captureOf(0), "FS1/FAXQ");
    // Nothing is left to restore.
    nwshell::faults::clear();
    RESTORECAPTURE(0);
    EXPECT_EQ(nwshell::faults::totalCalls(), 0);
}

TEST_F(RestoreCaptureTest, ABeginAfterARefusedOneGivesThePortBackAtTheRestore) {
    captureThroughShell(0, 2, "LASER");
    setFaxQueue("");
    {
        MessageBoxWatcher boxes; // the message of the refused begin
        EXPECT_EQ(BEGINCAPTURE(0), 0);
        ASSERT_EQ(boxes.shown.size(), 1U);
        EXPECT_NE(boxes.shown[0].text.find("fax queue"), std::string::npos) << boxes.shown[0].text;
    }
    ASSERT_EQ(Shared.RedirectDisabled, 1);
    setFaxQueue("FS1/FAXQ");
    ASSERT_EQ(BEGINCAPTURE(0), 1);
    EXPECT_EQ(Shared.RedirectDisabled, 0);
    RESTORECAPTURE(0);
    EXPECT_EQ(Shared.CaptureActive, 0);
    EXPECT_EQ(captureOf(0), "FS2/LASER");
}

TEST_F(RestoreCaptureTest, RedirectDisabledKeepsRestoreFromActing) {
    ASSERT_EQ(BEGINCAPTURE(0), 1);
    Shared.RedirectDisabled = 1; // as the addressing dialog sets it
    nwshell::faults::clear();
    RESTORECAPTURE(0);
    EXPECT_EQ(nwshell::faults::totalCalls(), 0);
    EXPECT_EQ(Shared.CaptureActive, 1);
    EXPECT_EQ(captureOf(0), "FS1/FAXQ");
}

TEST_F(RestoreCaptureTest, FailuresLeaveCaptureActiveForAnotherTry) {
    struct Case {
        const char* step;
        Call call;
        const char* captureAfterFailure;
        WORD activeAfterFailure;
    };
    const Case cases[] = {
        {"end of the fax capture", Call::EndCapture, "FS1/FAXQ", 1},
        // The preference has no result; the capture names its connection.
        {"preferred connection", Call::SetPreferredConnection, "FS2/LASER", 0},
        {"capture queue", Call::SetCaptureQueue, "none", 1},
        // The start's result is not looked at.
        {"start of the saved capture", Call::StartCapture, "queued FS2/LASER", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        captureThroughShell(0, 2, "LASER");
        ASSERT_EQ(BEGINCAPTURE(0), 1);
        nwshell::faults::failCall(c.call);
        RESTORECAPTURE(0);
        EXPECT_EQ(Shared.CaptureActive, c.activeAfterFailure);
        EXPECT_EQ(captureOf(0), c.captureAfterFailure);
        RESTORECAPTURE(0);
        if (c.activeAfterFailure == 1) {
            EXPECT_EQ(Shared.CaptureActive, 0);
            EXPECT_EQ(captureOf(0), "FS2/LASER");
        }
        NwShellEndCapture(0);
    }
}

} // namespace
