// Connections: the server name table, the preferred connection that
// outlives a program, the workstation's login, and the shell's faults.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "nwshell/faults.h"
#include "nwshell/shell.h"
#include "platform/clock.h"

namespace {

using nwshell::faults::Call;

class ConnectionsTest : public NetworkTest {
  protected:
    void TearDown() override { platform::clock::useSystemClock(); }

    static void setClock(WORD year, BYTE month, BYTE day, BYTE hour, BYTE minute, BYTE second) {
        platform::clock::set(DOSDATE{year, month, day, 0}, DOSTIME{hour, minute, second, 0});
    }
};

TEST_F(ConnectionsTest, NameTableHoldsTheServersByConnection) {
    useNetwork("[Shell]\nConnections=FS1,,Fs3\n[FS1]\nUser=A\n[FS3]\nUser=A\n");
    const char* table = NwShellServerNameTable();
    ASSERT_NE(table, nullptr);
    char expected[NW_MAX_CONNECTIONS][NW_SERVER_NAME_SIZE] = {};
    std::strcpy(expected[0], "FS1");
    std::strcpy(expected[2], "FS3");
    EXPECT_EQ(std::memcmp(table, expected, sizeof expected), 0);
}

TEST_F(ConnectionsTest, WorkstationLoginWithTheTimeOfItsFirstSession) {
    std::filesystem::remove(workstation.path("netware.state"));
    setClock(2026, 3, 5, 9, 8, 7); // a Thursday
    restartSession();
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        const BYTE station = NwShellConnectionNumber();
        EXPECT_EQ(station, 1);
        NwConnectionInformation info;
        ASSERT_EQ(NwShellConnectionInformation(station, &info), NW_SUCCESS);
        EXPECT_STREQ(info.objectName, "ALICE");
        EXPECT_EQ(info.objectType, NW_OT_USER);
        EXPECT_EQ(info.objectId, objectId(NW_OT_USER, "ALICE"));
        const BYTE expectedTime[7] = {26, 3, 5, 9, 8, 7, 4};
        EXPECT_EQ(std::memcmp(&info.loginTime, expectedTime, 7), 0);
        // A later program on the workstation sees the same login.
        setClock(2026, 3, 6, 10, 0, 0);
        restartSession();
    }
    NwConnectionInformation info;
    EXPECT_EQ(NwShellConnectionInformation(2, &info), NW_FAILURE);
}

TEST_F(ConnectionsTest, PreferredConnectionAnswersAndOutlivesTheProgram) {
    EXPECT_EQ(NwShellPreferredConnection(), 0);
    NwShellSetPreferredConnection(2);
    for (int session = 0; session < 2; ++session) {
        EXPECT_EQ(NwShellPreferredConnection(), 2);
        DWORD id = 0;
        EXPECT_EQ(NwShellObjectId(NW_OT_PRINT_QUEUE, "LASER", &id), NW_SUCCESS);
        EXPECT_EQ(NwShellObjectId(NW_OT_PRINT_QUEUE, "FAXQ", &id), NW_NO_SUCH_OBJECT);
        restartSession();
    }
    // A connection that is not in use clears the preference.
    for (BYTE unused : {3, 9, 0}) {
        NwShellSetPreferredConnection(2);
        NwShellSetPreferredConnection(unused);
        EXPECT_EQ(NwShellPreferredConnection(), 0) << int(unused);
        DWORD id = 0;
        EXPECT_EQ(NwShellObjectId(NW_OT_PRINT_QUEUE, "FAXQ", &id), NW_SUCCESS);
    }
}

TEST_F(ConnectionsTest, BrokenStateFileReadsAsNoPreferenceAndNoCapture) {
    workstation.writeFile("netware.state",
                          "[Shell]\nPreferred=two\n[LPT1]\nConnection=1\nQueue=XYZ\nStarted=1\n"
                          "[LPT2]\nConnection=9\nQueue=00000001\n\x01garbage\n");
    EXPECT_EQ(NwShellPreferredConnection(), 0);
    for (BYTE device : {0, 1}) {
        NwCaptureFlags flags;
        ASSERT_EQ(NwShellGetCaptureFlags(device, &flags), NW_SUCCESS);
        EXPECT_EQ(flags.printQueueFlag, 0);
        EXPECT_EQ(flags.lptCaptureFlag, 0);
    }
    NwShellSetPreferredConnection(1);
    EXPECT_EQ(NwShellPreferredConnection(), 1);
}

TEST_F(ConnectionsTest, InjectedFaultsFailOneCallAfterTheOnesSkipped) {
    nwshell::faults::failCall(Call::ServerNameTable);
    EXPECT_EQ(NwShellServerNameTable(), nullptr);
    EXPECT_NE(NwShellServerNameTable(), nullptr);

    nwshell::faults::failCall(Call::ConnectionInformation, 1);
    NwConnectionInformation info;
    EXPECT_EQ(NwShellConnectionInformation(1, &info), NW_SUCCESS);
    EXPECT_EQ(NwShellConnectionInformation(1, &info), NW_FAILURE);
    EXPECT_EQ(NwShellConnectionInformation(1, &info), NW_SUCCESS);
    EXPECT_EQ(nwshell::faults::callCount(Call::ConnectionInformation), 3);

    nwshell::faults::failCall(Call::ConnectionNumber);
    EXPECT_EQ(NwShellConnectionNumber(), 0);

    nwshell::faults::failCall(Call::SetPreferredConnection);
    NwShellSetPreferredConnection(2);
    EXPECT_EQ(NwShellPreferredConnection(), 0);

    // The end of the session clears faults and counts.
    nwshell::faults::failCall(Call::ObjectId);
    restartSession();
    EXPECT_EQ(nwshell::faults::totalCalls(), 0);
    EXPECT_NE(objectId(NW_OT_PRINT_QUEUE, "FAXQ"), 0u);
}

} // namespace
