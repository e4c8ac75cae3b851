// A started workstation whose netware.ini describes a small network of two
// servers, for the tests of the shell and of the library's use of it.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "temp_workstation.h"
#include "win/types.h"

// FS1 on connection 1 (current) and FS2 on connection 2. FS1: ALICE logged
// in, users ALICE and BOB, groups FAX_ADMIN (ALICE) and STAFF (ALICE, BOB),
// queues FAXQ and PRINTQ_FAX. FS2: CAROL logged in, users CAROL and ALICE,
// queues LASER and FAX2.
extern const char* const TwoServerNetwork;

class NetworkTest : public ::testing::Test {
  protected:
    void SetUp() override { useNetwork(TwoServerNetwork); }

    // Writes netware.ini and starts the session again, so the shell reads it.
    void useNetwork(const std::string& text);
    // Ends the session and starts a new one on the same home, as the next
    // program on the workstation would.
    void restartSession();

    // The host value of an object ID the shell handed over (NetWare order).
    static DWORD hostId(DWORD wireId);
    // The ID of an object of the answering server, in NetWare order.
    static DWORD objectId(WORD type, const char* name);

    TempWorkstation workstation;
};
