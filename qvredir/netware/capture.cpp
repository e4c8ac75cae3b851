// BEGINCAPTURE and RESTORECAPTURE: an LPT device pointed at the preferred
// fax queue for the length of a caller's fax printing, and given back its
// previous capture afterwards.
//
// Invariants: CaptureActive becomes 1 only as the last step of a fully
// successful BEGINCAPTURE, and 0 in RESTORECAPTURE only once the fax
// capture is ended and the saved one put back. There is one saved capture
// for the library (SavedCaptureConnection, SavedCaptureQueue), not one per
// device. The preferred connection set on the way is never set back.
#include <cstring>

#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "qvredir/qvredir.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

constexpr WORD FaxQueueSize = 64;
constexpr const char* NoFaxQueueText =
    "Couldn't locate preferred fax queue\r\nCheck the [FaxQueue] section of Quovel.ini";

// The connection (1 to 8) of the server of that name, compared without
// regard to case; 0 when the workstation is not attached to it. A free
// entry of the table never matches, not even an empty name.
WORD ServerConnection(LPCSTR table, LPCSTR serverName) {
    if (table == nullptr || serverName[0] == '\0') {
        return 0;
    }
    for (WORD k = 0; k < ServerTableEntries; ++k) {
        char entry[ServerNameSize];
        std::memcpy(entry, table + k * ServerNameSize, ServerNameSize);
        entry[ServerNameSize - 1] = '\0';
        if (entry[0] != '\0' && lstrcmpi(entry, serverName) == 0) {
            return static_cast<WORD>(k + 1);
        }
    }
    return 0;
}

void SaveCapture(const BYTE* flags) {
    Shared.SavedCaptureConnection = flags[CaptureQueueFlagByte] == CaptureToQueue
                                        ? flags[CaptureConnectionByte]
                                        : NoSavedCapture;
    std::memcpy(Shared.SavedCaptureQueue, flags + CaptureQueueIdByte,
                sizeof Shared.SavedCaptureQueue);
}

} // namespace

INT BEGINCAPTURE(WORD device) {
    if (ReadSettingInt(SettingRedirectOff) != 0) {
        Shared.RedirectDisabled = 1;
        return 0;
    }
    Shared.RedirectDisabled = 0;

    char faxQueue[FaxQueueSize];
    ReadSettingText(SettingFaxQueue, faxQueue, sizeof faxQueue);
    char* slash = std::strchr(faxQueue, '/');
    if (slash == nullptr) {
        // Empty, or no server and queue to tell apart: refused alike.
        MessageBox(0, NoFaxQueueText, nullptr, MB_OK | MB_ICONEXCLAMATION);
        Shared.RedirectDisabled = 1;
        return 0;
    }

    LPCSTR table = NwServerNameTable();
    Shared.CaptureActive = 0;
    *slash = '\0';
    LPCSTR serverName = faxQueue;
    LPCSTR queueName = slash + 1;
    const WORD connection = ServerConnection(table, serverName);
    if (connection == 0) {
        return 0;
    }

    BYTE flags[CaptureFlagsSize];
    if (NwGetCaptureFlags(device, flags) != 0) {
        return 0;
    }
    SaveCapture(flags);
    if (NwEndCapture(device) != 0) {
        return 0;
    }
    NwSetPreferredServer(connection);
    if (NwGetCaptureFlags(device, flags) != 0) {
        return 0;
    }
    // An unknown queue gives 0, which the next request refuses.
    const DWORD queueId = NwObjectId(NwPrintQueueType, queueName);
    if (NwSetCaptureQueue(device, connection, queueId) != 0) {
        return 0;
    }
    if (NwStartCapture(device) != 0) {
        return 0;
    }
    Shared.CaptureActive = 1;
    return 1;
}

void RESTORECAPTURE(WORD device) {
    if (Shared.RedirectDisabled != 0 || Shared.CaptureActive == 0) {
        return;
    }
    if (NwEndCapture(device) != 0) {
        return;
    }
    if (Shared.SavedCaptureConnection != NoSavedCapture) {
        NwSetPreferredServer(Shared.SavedCaptureConnection);
        DWORD queueId = 0;
        std::memcpy(&queueId, Shared.SavedCaptureQueue, sizeof queueId);
        if (NwSetCaptureQueue(device, Shared.SavedCaptureConnection, queueId) != 0) {
            return;
        }
        // The saved capture is pointed at its queue again; whether it
        // starts is the shell's affair.
        NwStartCapture(device);
    }
    Shared.CaptureActive = 0;
}
