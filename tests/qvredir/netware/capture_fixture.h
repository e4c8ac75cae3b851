// The library loaded on the two-server network, with helpers that set up
// and look at LPT captures through the shell.
#pragma once

#include <string>

#include "network_fixture.h"
#include "nwshell/shell.h"

class CaptureLibraryTest : public NetworkTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The FaxQueue and RedirectOff settings of quovel.ini.
    static void setFaxQueue(const char* value);
    static void setRedirectOff(const char* value);

    // Captures the device to a queue of the server on the connection, as
    // another program would have done.
    static void captureThroughShell(BYTE device, BYTE connection, const char* queue);
    // "SERVER/QUEUE" when the device is captured (started), "queued SERVER/QUEUE"
    // when a queue is set but not started, "none" otherwise.
    static std::string captureOf(BYTE device);
    // The ID of a queue of the server on the connection, NetWare order.
    static DWORD queueId(BYTE connection, const char* queue);

    HINSTANCE library = 0;
};
