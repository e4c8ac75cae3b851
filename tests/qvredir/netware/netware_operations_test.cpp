// The library's NetWare operations over the simulated shell: the login
// name FAXDLGLAUNCH takes, group membership, the queue listing the
// Preferences dialog builds, and the capture flags bytes.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "nwshell/faults.h"
#include "qvredir/qvredir.h"

namespace {

using nwshell::faults::Call;

class NetwareOperationsTest : public CaptureLibraryTest {};

TEST_F(NetwareOperationsTest, JobLaunchTakesTheLoginNameOfTheOwnConnection) {
    // Past the first run, whose Preferences dialog would choose another
    // preferred server; the addressing dialog is cancelled on this desktop.
    WriteSettingText("PhoneBookPath", "C:\\WINDOWS");
    testing::internal::CaptureStderr();
    std::strcpy(Shared.UserName, "EARLIER");
    nwshell::faults::failCall(Call::ConnectionInformation);
    FAXDLGLAUNCH("QVPS", nullptr, "letter.txt", 1);
    EXPECT_STREQ(Shared.UserName, "EARLIER");

    FAXDLGLAUNCH("QVPS", nullptr, "letter.txt", 1);
    EXPECT_STREQ(Shared.UserName, "ALICE");

    // The login of the server that answers: the preferred one.
    NwSetPreferredServer(2);
    FAXDLGLAUNCH("QVPS", nullptr, "letter.txt", 1);
    EXPECT_STREQ(Shared.UserName, "CAROL");
    testing::internal::GetCapturedStderr();
}

TEST_F(NetwareOperationsTest, ConnectionInfoOfConnectionZeroIsTheWorkstation) {
    BYTE id[4] = {};
    char name[NwObjectNameSize] = "";
    BYTE loginTime[LoginTimeSize] = {};
    ASSERT_EQ(NwConnectionInfo(0, id, name, loginTime), 0);
    EXPECT_STREQ(name, "ALICE");
    DWORD scanned = NwScanFromStart;
    char found[NwObjectNameSize];
    ASSERT_EQ(NwScanObjects(&scanned, NwUserType, "ALICE", found), 0);
    EXPECT_EQ(std::memcmp(id, &scanned, 4), 0);
    EXPECT_NE(loginTime[1], 0); // a month

    nwshell::faults::failCall(Call::ConnectionNumber);
    std::strcpy(name, "KEPT");
    EXPECT_NE(NwConnectionInfo(0, id, name, loginTime), 0);
    EXPECT_STREQ(name, "KEPT");
    EXPECT_NE(NwConnectionInfo(7, id, name, loginTime), 0);
}

TEST_F(NetwareOperationsTest, MembershipOfTheFaxAdministrators) {
    for (const char* user : {"ALICE", "BOB", "NOBODY"}) {
        const WORD expected = std::string(user) == "ALICE" ? 0 : 0xEA;
        EXPECT_EQ(NwIsGroupMember(NwGroupType, "FAX_ADMIN", "GROUP_MEMBERS", NwUserType, user),
                  expected)
            << user;
    }
}

TEST_F(NetwareOperationsTest, QueuesOfEveryServerAsThePreferencesDialogListsThem) {
    std::vector<std::string> listed;
    LPCSTR table = NwServerNameTable();
    ASSERT_NE(table, nullptr);
    for (WORD k = 0; k < ServerTableEntries; ++k) {
        LPCSTR server = table + k * ServerNameSize;
        if (server[0] == '\0') {
            continue;
        }
        NwSetPreferredServer(k + 1);
        DWORD last = NwScanFromStart;
        char queue[NwObjectNameSize];
        while (NwScanObjects(&last, NwPrintQueueType, "*", queue) == 0) {
            listed.push_back(std::string(server) + "/" + queue);
        }
    }
    EXPECT_EQ(listed,
              (std::vector<std::string>{"FS1/FAXQ", "FS1/PRINTQ_FAX", "FS2/LASER", "FS2/FAX2"}));
    EXPECT_EQ(NwShellPreferredConnection(), 2);
}

TEST_F(NetwareOperationsTest, CaptureFlagsBytesAndObjectIds) {
    EXPECT_EQ(NwObjectId(NwPrintQueueType, "NOSUCHQ"), 0u);
    const DWORD faxq = NwObjectId(NwPrintQueueType, "FAXQ");
    ASSERT_NE(faxq, 0u);
    ASSERT_EQ(NwSetCaptureQueue(0x0102, 1, faxq), 0); // device 2: the high byte is ignored
    ASSERT_EQ(NwStartCapture(2), 0);
    BYTE flags[CaptureFlagsSize];
    std::memset(flags, 0xAA, sizeof flags);
    ASSERT_EQ(NwGetCaptureFlags(2, flags), 0);
    EXPECT_EQ(flags[CaptureConnectionByte], 1);
    EXPECT_EQ(flags[CaptureQueueFlagByte], CaptureToQueue);
    EXPECT_EQ(std::memcmp(flags + CaptureQueueIdByte, &faxq, 4), 0);
    EXPECT_EQ(captureOf(2), "FS1/FAXQ");
    ASSERT_EQ(NwEndCapture(2), 0);
    ASSERT_EQ(NwGetCaptureFlags(2, flags), 0);
    EXPECT_EQ(flags[CaptureQueueFlagByte], 0);
    EXPECT_NE(NwGetCaptureFlags(3, flags), 0);
}

} // namespace
