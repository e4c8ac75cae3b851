// LPT capture: the capture flags record, the calls that set, start and end
// a capture and what they refuse, the state that outlives a program, and
// the connection name WNetGetConnection gives a captured device.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "nwshell/shell.h"
#include "nwshell/wnet.h"

namespace {

class CaptureTest : public NetworkTest {
  protected:
    static NwCaptureFlags flagsOf(BYTE device) {
        NwCaptureFlags flags;
        EXPECT_EQ(NwShellGetCaptureFlags(device, &flags), NW_SUCCESS);
        return flags;
    }
    static NwCaptureFlags uncapturedFlags(BYTE device) {
        NwCaptureFlags flags{};
        flags.tabSize = 8;
        flags.copies = 1;
        flags.localDevice = device;
        return flags;
    }
    static bool sameFlags(const NwCaptureFlags& a, const NwCaptureFlags& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    static std::string connectionName(const char* device) {
        char name[64] = "untouched";
        UINT size = sizeof name;
        const UINT result = WNetGetConnection(device, name, &size);
        return result == WN_SUCCESS ? name : "error " + std::to_string(result);
    }
};

TEST_F(CaptureTest, SetStartAndEndShowInTheFlagsAndOutliveTheProgram) {
    EXPECT_TRUE(sameFlags(flagsOf(0), uncapturedFlags(0)));
    const DWORD queue = objectId(NW_OT_PRINT_QUEUE, "PRINTQ_FAX");
    ASSERT_EQ(NwShellSetCaptureQueue(0, 1, queue), NW_SUCCESS);

    NwCaptureFlags queued = uncapturedFlags(0);
    queued.queueConnection = 1;
    queued.printQueueFlag = 0xFF;
    std::memcpy(queued.printQueueId, &queue, 4);
    EXPECT_TRUE(sameFlags(flagsOf(0), queued));
    EXPECT_EQ(connectionName("LPT1"), "error " + std::to_string(WN_NOT_CONNECTED));

    ASSERT_EQ(NwShellStartCapture(0), NW_SUCCESS);
    NwCaptureFlags started = queued;
    started.lptCaptureFlag = 0xFF;
    started.captureInProgress = 0xFF;
    restartSession();
    EXPECT_TRUE(sameFlags(flagsOf(0), started));
    EXPECT_TRUE(sameFlags(flagsOf(1), uncapturedFlags(1)));
    EXPECT_EQ(connectionName("LPT1"), "FS1/PRINTQ_FAX");

    ASSERT_EQ(NwShellEndCapture(0), NW_SUCCESS);
    EXPECT_TRUE(sameFlags(flagsOf(0), uncapturedFlags(0)));
    EXPECT_EQ(NwShellEndCapture(0), NW_SUCCESS); // nothing to end
    EXPECT_EQ(connectionName("LPT1"), "error " + std::to_string(WN_NOT_CONNECTED));
}

TEST_F(CaptureTest, QueueOfAnotherConnection) {
    NwShellSetPreferredConnection(2);
    const DWORD laser = objectId(NW_OT_PRINT_QUEUE, "LASER");
    NwShellSetPreferredConnection(1);
    ASSERT_EQ(NwShellSetCaptureQueue(2, 2, laser), NW_SUCCESS);
    ASSERT_EQ(NwShellStartCapture(2), NW_SUCCESS);
    EXPECT_EQ(flagsOf(2).queueConnection, 2);
    EXPECT_EQ(connectionName("lpt3:"), "FS2/LASER");
}

TEST_F(CaptureTest, RefusedRequestsChangeNothing) {
    const DWORD faxq = objectId(NW_OT_PRINT_QUEUE, "FAXQ");
    const DWORD alice = objectId(NW_OT_USER, "ALICE");
    struct Case {
        const char* what;
        BYTE device;
        BYTE connection;
        DWORD queue;
        BYTE result;
    };
    const Case cases[] = {
        {"device past LPT3", 3, 1, faxq, NW_FAILURE},
        {"free connection", 0, 3, faxq, NW_FAILURE},
        {"connection 0", 0, 0, faxq, NW_FAILURE},
        {"queue of another server", 0, 2, faxq, NW_NO_SUCH_OBJECT},
        {"ID 0 of a queue not found", 0, 1, 0, NW_NO_SUCH_OBJECT},
        {"a user, not a queue", 0, 1, alice, NW_NO_SUCH_OBJECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NwShellSetCaptureQueue(c.device, c.connection, c.queue), c.result);
        EXPECT_TRUE(sameFlags(flagsOf(0), uncapturedFlags(0)));
    }
    EXPECT_EQ(NwShellStartCapture(0), NW_FAILURE); // no queue set
    EXPECT_TRUE(sameFlags(flagsOf(0), uncapturedFlags(0)));
    NwCaptureFlags flags;
    EXPECT_EQ(NwShellGetCaptureFlags(3, &flags), NW_FAILURE);
    EXPECT_EQ(NwShellStartCapture(3), NW_FAILURE);
    EXPECT_EQ(NwShellEndCapture(3), NW_FAILURE);
}

TEST_F(CaptureTest, ConnectionNamesOfLocalDevices) {
    ASSERT_EQ(NwShellSetCaptureQueue(1, 1, objectId(NW_OT_PRINT_QUEUE, "PRINTQ_FAX")), 0);
    ASSERT_EQ(NwShellStartCapture(1), 0);
    struct Case {
        const char* device;
        std::string name;
    };
    const Case cases[] = {
        {"LPT2", "FS1/PRINTQ_FAX"},
        {"lpt2:", "FS1/PRINTQ_FAX"},
        {"LPT1", "error " + std::to_string(WN_NOT_CONNECTED)},
        {"LPT4", "error " + std::to_string(WN_BAD_LOCALNAME)},
        {"LPT2::", "error " + std::to_string(WN_BAD_LOCALNAME)},
        {"F:", "error " + std::to_string(WN_BAD_LOCALNAME)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(connectionName(c.device), c.name) << c.device;
    }

    char small[8];
    UINT size = sizeof small;
    EXPECT_EQ(WNetGetConnection("LPT2", small, &size), WN_MORE_DATA);
    EXPECT_EQ(size, 15u);
    EXPECT_EQ(WNetGetConnection("LPT2", nullptr, &size), WN_BAD_POINTER);
}

} // namespace
