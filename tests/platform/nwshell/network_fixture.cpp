// The two-server network of the shell tests, written into a fresh home, and
// the restart of the session that makes the shell read it again.
#include "network_fixture.h"

#include "nwshell/shell.h"
#include "platform/session.h"

const char* const TwoServerNetwork = "[Shell]\n"
                                     "Connections=FS1,FS2\n"
                                     "Current=FS1\n"
                                     "[FS1]\n"
                                     "User=alice\n"
                                     "Users=BOB\n"
                                     "Groups=FAX_ADMIN,STAFF\n"
                                     "FAX_ADMIN=ALICE\n"
                                     "STAFF=ALICE,BOB\n"
                                     "Queues=FAXQ,PRINTQ_FAX\n"
                                     "Volume.SYS=netware/FS1/SYS\n"
                                     "[FS2]\n"
                                     "User=CAROL\n"
                                     "Users=ALICE\n"
                                     "Queues=LASER,FAX2\n";

void NetworkTest::useNetwork(const std::string& text) {
    workstation.writeFile("netware.ini", text);
    restartSession();
}

void NetworkTest::restartSession() {
    platform::endSession();
    std::string error;
    ASSERT_TRUE(platform::startSession(workstation.home(), error)) << error;
}

DWORD NetworkTest::hostId(DWORD wireId) {
    return NwSwapId(wireId);
}

DWORD NetworkTest::objectId(WORD type, const char* name) {
    DWORD id = 0;
    EXPECT_EQ(NwShellObjectId(type, name, &id), NW_SUCCESS) << name;
    return id;
}
