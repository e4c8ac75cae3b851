// The library loaded over the two-server network with its capture items as
// a fresh load has them, and the shell-side helpers of the capture tests.
#include "capture_fixture.h"

#include <cstring>

#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "nwshell/faults.h"
#include "nwshell/network.h"
#include "platform/modules.h"
#include "resources/module_definition.h"
#include "win/kernel.h"

void CaptureLibraryTest::SetUp() {
    NetworkTest::SetUp();
    platform::modules::registerBuiltin(&QvredirModule);
    library = LoadLibrary("QVREDIR");
    ASSERT_GE(library, 32);
    // The capture items as a freshly loaded library has them.
    Shared.RedirectDisabled = 0;
    Shared.CaptureActive = 0;
    Shared.SavedCaptureConnection = 0;
    std::memset(Shared.SavedCaptureQueue, 0, sizeof Shared.SavedCaptureQueue);
    nwshell::faults::clear();
}

void CaptureLibraryTest::TearDown() {
    if (library >= 32) {
        FreeLibrary(library);
    }
}

void CaptureLibraryTest::setFaxQueue(const char* value) {
    WriteSettingText("FaxQueue", value);
}

void CaptureLibraryTest::setRedirectOff(const char* value) {
    WriteSettingText("RedirectOff", value);
}

DWORD CaptureLibraryTest::queueId(BYTE connection, const char* queue) {
    const nwshell::Server* server = nwshell::serverOn(connection);
    EXPECT_NE(server, nullptr);
    for (std::size_t i = 0; server != nullptr && i < server->queues.size(); ++i) {
        if (server->queues[i] == queue) {
            return NwSwapId(objectIdOf(*server, nwshell::ObjectKind::PrintQueue, i));
        }
    }
    ADD_FAILURE() << "no queue " << queue;
    return 0;
}

void CaptureLibraryTest::captureThroughShell(BYTE device, BYTE connection, const char* queue) {
    ASSERT_EQ(NwShellSetCaptureQueue(device, connection, queueId(connection, queue)), NW_SUCCESS);
    ASSERT_EQ(NwShellStartCapture(device), NW_SUCCESS);
}

std::string CaptureLibraryTest::captureOf(BYTE device) {
    const nwshell::DeviceCapture capture = nwshell::deviceCapture(device);
    if (!capture.queued) {
        return "none";
    }
    const nwshell::Server* server = nwshell::serverOn(capture.connection);
    std::string name = "unknown queue";
    for (std::size_t i = 0; server != nullptr && i < server->queues.size(); ++i) {
        if (objectIdOf(*server, nwshell::ObjectKind::PrintQueue, i) == capture.queueId) {
            name = server->name + "/" + server->queues[i];
        }
    }
    return capture.started ? name : "queued " + name;
}
