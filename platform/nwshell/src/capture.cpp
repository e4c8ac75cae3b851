// LPT capture: per device a connection and print queue, set by
// NwShellSetCaptureQueue, and whether the capture is started. The state
// lives in netware.state, so a capture begun by one program holds for the
// next. A started capture sends the jobs printed to the port to its queue
// (see queue_store.h).
#include <cstring>

#include "nwshell/shell.h"
#include "shell_internal.h"
#include "shell_state.h"

using namespace nwshell;
using namespace nwshell::detail;

namespace {

bool validDevice(BYTE device) {
    return device < NW_LPT_DEVICES;
}

// The position of a print queue of the server by its ID (host value).
std::optional<std::size_t> queuePosition(const Server& server, DWORD queueId) {
    for (std::size_t i = 0; i < server.queues.size(); ++i) {
        if (objectIdOf(server, ObjectKind::PrintQueue, i) == queueId) {
            return i;
        }
    }
    return std::nullopt;
}

// Reads the state, lets `change` alter the device's capture, and saves it.
// The change gives the completion code; nothing is saved unless it is 0.
template <typename Change> BYTE changeCapture(BYTE device, Change change) {
    std::optional<ShellState> state = ShellState::readToChange();
    if (!state) {
        return NW_FAILURE;
    }
    DeviceCapture capture = state->capture(device);
    const BYTE result = change(capture);
    if (result != NW_SUCCESS) {
        return result;
    }
    state->setCapture(device, capture);
    return state->save() ? NW_SUCCESS : NW_FAILURE;
}

} // namespace

BYTE NwShellGetCaptureFlags(BYTE device, NwCaptureFlags* flags) {
    if (!enterCall(faults::Call::GetCaptureFlags) || !validDevice(device) || flags == nullptr) {
        return NW_FAILURE;
    }
    std::optional<ShellState> state = ShellState::read();
    if (!state) {
        return NW_FAILURE;
    }
    const DeviceCapture capture = state->capture(device);
    std::memset(flags, 0, sizeof *flags);
    flags->tabSize = 8;
    flags->copies = 1;
    flags->localDevice = device;
    flags->lptCaptureFlag = capture.started ? 0xFF : 0x00;
    flags->captureInProgress = capture.started ? 0xFF : 0x00;
    if (capture.queued) {
        flags->queueConnection = capture.connection;
        flags->printQueueFlag = 0xFF;
        const DWORD wireId = NwSwapId(capture.queueId);
        std::memcpy(flags->printQueueId, &wireId, sizeof flags->printQueueId);
    }
    return NW_SUCCESS;
}

BYTE NwShellSetCaptureQueue(BYTE device, BYTE connection, DWORD queueId) {
    if (!enterCall(faults::Call::SetCaptureQueue) || !validDevice(device)) {
        return NW_FAILURE;
    }
    const Server* server = serverOn(connection);
    if (server == nullptr) {
        return NW_FAILURE;
    }
    const DWORD hostId = NwSwapId(queueId);
    if (!queuePosition(*server, hostId)) {
        return NW_NO_SUCH_OBJECT;
    }
    return changeCapture(device, [&](DeviceCapture& capture) {
        capture.connection = connection;
        capture.queueId = hostId;
        capture.queued = true;
        return NW_SUCCESS;
    });
}

BYTE NwShellStartCapture(BYTE device) {
    if (!enterCall(faults::Call::StartCapture) || !validDevice(device)) {
        return NW_FAILURE;
    }
    return changeCapture(device, [](DeviceCapture& capture) {
        if (!capture.queued) {
            return NW_FAILURE;
        }
        capture.started = true;
        return NW_SUCCESS;
    });
}

BYTE NwShellEndCapture(BYTE device) {
    if (!enterCall(faults::Call::EndCapture) || !validDevice(device)) {
        return NW_FAILURE;
    }
    return changeCapture(device, [](DeviceCapture& capture) {
        capture = DeviceCapture{};
        return NW_SUCCESS;
    });
}

std::optional<std::pair<std::string, std::string>> detail::queueOf(const DeviceCapture& capture) {
    const Server* server = serverOn(capture.connection);
    if (!capture.started || !capture.queued || server == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::size_t> position = queuePosition(*server, capture.queueId);
    if (!position) {
        return std::nullopt;
    }
    return std::make_pair(server->name, server->queues[*position]);
}

namespace nwshell {

std::optional<DeviceCapture> readDeviceCapture(int device) {
    if (!sessionRunning() || device < 0 || device >= NW_LPT_DEVICES) {
        return DeviceCapture{};
    }
    const std::optional<ShellState> state = ShellState::read();
    return state ? std::optional(state->capture(device)) : std::nullopt;
}

DeviceCapture deviceCapture(int device) {
    return readDeviceCapture(device).value_or(DeviceCapture{});
}

std::optional<std::pair<std::string, std::string>> capturedQueue(int device) {
    return queueOf(deviceCapture(device));
}

} // namespace nwshell
