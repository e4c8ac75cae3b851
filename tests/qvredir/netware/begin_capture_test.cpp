// BEGINCAPTURE: switched off, refused settings, server matching, what it
// saves of the device's capture, and a failure at each shell step.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "handoff/shared_state.h"
#include "message_box_watcher.h"
#include "nwshell/faults.h"
#include "qvredir/qvredir.h"
#include "win/user.h"

namespace {

using nwshell::faults::Call;

constexpr const char* NoQueueMessage =
    "Couldn't locate preferred fax queue\r\nCheck the [FaxQueue] section of Quovel.ini";

class BeginCaptureTest : public CaptureLibraryTest {};

TEST_F(BeginCaptureTest, RedirectOffLeavesTheDeviceAloneAndRestoreDoesNothing) {
    captureThroughShell(0, 1, "PRINTQ_FAX");
    setFaxQueue("FS1/FAXQ");
    for (const char* redirectOff : {"1", "7"}) {
        setRedirectOff(redirectOff);
        Shared.CaptureActive = 1;
        nwshell::faults::clear();
        EXPECT_EQ(BEGINCAPTURE(0), 0);
        EXPECT_EQ(Shared.RedirectDisabled, 1);
        EXPECT_EQ(Shared.CaptureActive, 1);
        RESTORECAPTURE(0);
        EXPECT_EQ(nwshell::faults::totalCalls(), 0);
        EXPECT_EQ(Shared.CaptureActive, 1);
        EXPECT_EQ(captureOf(0), "FS1/PRINTQ_FAX");
    }
}

TEST_F(BeginCaptureTest, EmptyOrSlashlessFaxQueueIsRefusedWithAMessage) {
    MessageBoxWatcher watcher;
    const IconImage* exclamation = watcher.iconOfStyle(MB_ICONEXCLAMATION);
    ASSERT_NE(exclamation, nullptr);

    captureThroughShell(0, 1, "PRINTQ_FAX");
    for (const char* value : {"", "FS1", "FS1FAXQ"}) {
        SCOPED_TRACE(value);
        setFaxQueue(value);
        Shared.RedirectDisabled = 0;
        Shared.CaptureActive = 1;
        nwshell::faults::clear();
        watcher.shown.clear();
        EXPECT_EQ(BEGINCAPTURE(0), 0);
        ASSERT_EQ(watcher.shown.size(), 1u);
        const MessageBoxWatcher::Seen& seen = watcher.shown[0];
        EXPECT_EQ(seen.text, NoQueueMessage);
        EXPECT_EQ(seen.caption, "Error"); // none of its own
        EXPECT_EQ(seen.icon, exclamation);
        EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(seen.owner, 0);
        EXPECT_EQ(Shared.RedirectDisabled, 1);
        EXPECT_EQ(Shared.CaptureActive, 1); // not reached the server table
        EXPECT_EQ(nwshell::faults::totalCalls(), 0);
        EXPECT_EQ(captureOf(0), "FS1/PRINTQ_FAX");
    }
}

TEST_F(BeginCaptureTest, ServerIsFoundWithoutRegardToCase) {
    struct Case {
        const char* faxQueue;
        INT result;
        const char* capture;
        BYTE preferred;
    };
    const Case cases[] = {
        {"FS1/FAXQ", 1, "FS1/FAXQ", 1},
        {"fs2/LASER", 1, "FS2/LASER", 2},
        {"Fs2/fax2", 1, "FS2/FAX2", 2},
        // Not attached, or no server named: silent, the device as it was.
        {"FS9/FAXQ", 0, "FS1/PRINTQ_FAX", 0},
        {"/FAXQ", 0, "FS1/PRINTQ_FAX", 0},
        // A queue the server does not have: the device loses its capture.
        {"FS1/NOSUCHQ", 0, "none", 1},
        {"FS1/", 0, "none", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faxQueue);
        captureThroughShell(0, 1, "PRINTQ_FAX");
        NwShellSetPreferredConnection(0);
        setFaxQueue(c.faxQueue);
        Shared.CaptureActive = 1;
        EXPECT_EQ(BEGINCAPTURE(0), c.result);
        EXPECT_EQ(Shared.CaptureActive, c.result);
        EXPECT_EQ(Shared.RedirectDisabled, 0);
        EXPECT_EQ(captureOf(0), c.capture);
        EXPECT_EQ(NwShellPreferredConnection(), c.preferred);
    }
}

TEST_F(BeginCaptureTest, SavesThePresentCaptureOfTheDevice) {
    setFaxQueue("FS1/FAXQ");
    std::memset(Shared.SavedCaptureQueue, 0xAA, sizeof Shared.SavedCaptureQueue);
    EXPECT_EQ(BEGINCAPTURE(1), 1);
    EXPECT_EQ(Shared.SavedCaptureConnection, NoSavedCapture);
    // The queue ID bytes are saved also without a capture to a queue.
    const BYTE noQueue[4] = {};
    EXPECT_EQ(std::memcmp(Shared.SavedCaptureQueue, noQueue, 4), 0);
    EXPECT_EQ(captureOf(1), "FS1/FAXQ");
    EXPECT_EQ(captureOf(0), "none");

    captureThroughShell(2, 2, "LASER");
    EXPECT_EQ(BEGINCAPTURE(2), 1);
    EXPECT_EQ(Shared.SavedCaptureConnection, 2);
    const DWORD laser = queueId(2, "LASER");
    EXPECT_EQ(std::memcmp(Shared.SavedCaptureQueue, &laser, 4), 0);

    // Only the low byte names the device.
    EXPECT_EQ(BEGINCAPTURE(0x0100), 1);
    EXPECT_EQ(captureOf(0), "FS1/FAXQ");
}

TEST_F(BeginCaptureTest, FailureAtEachShellStep) {
    struct Case {
        const char* step;
        Call call;
        int skip;
        const char* capture; // of the device afterwards
        BYTE preferred;
        const char* faxQueue = "FS1/FAXQ";
    };
    const Case cases[] = {
        {"server table", Call::ServerNameTable, 0, "FS2/LASER", 0},
        {"first capture flags", Call::GetCaptureFlags, 0, "FS2/LASER", 0},
        {"end of the present capture", Call::EndCapture, 0, "FS2/LASER", 0},
        // The preference has no result to test: the current server (FS1)
        // goes on answering and knows no queue FAX2.
        {"preferred connection", Call::SetPreferredConnection, 0, "none", 0, "FS2/FAX2"},
        {"second capture flags", Call::GetCaptureFlags, 1, "none", 1},
        {"queue ID", Call::ObjectId, 0, "none", 1},
        {"capture queue", Call::SetCaptureQueue, 0, "none", 1},
        {"start of the capture", Call::StartCapture, 0, "queued FS1/FAXQ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        setFaxQueue(c.faxQueue);
        captureThroughShell(0, 2, "LASER");
        NwShellSetPreferredConnection(0);
        Shared.CaptureActive = 1;
        nwshell::faults::failCall(c.call, c.skip);
        EXPECT_EQ(BEGINCAPTURE(0), 0);
        EXPECT_EQ(Shared.CaptureActive, 0);
        EXPECT_EQ(captureOf(0), c.capture);
        EXPECT_EQ(NwShellPreferredConnection(), c.preferred);
        // With nothing active, RESTORECAPTURE leaves the device alone.
        nwshell::faults::clear();
        RESTORECAPTURE(0);
        EXPECT_EQ(nwshell::faults::totalCalls(), 0);
        EXPECT_EQ(captureOf(0), c.capture);
    }
}

} // namespace
