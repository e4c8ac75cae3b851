// WNetGetConnection for the LPT devices: the "SERVER/QUEUE" a started
// capture sends the device's jobs to.
#include <cstring>
#include <string>

#include "nwshell/network.h"
#include "nwshell/wnet.h"
#include "shell_internal.h"

UINT WNetGetConnection(LPCSTR localName, LPSTR remoteName, UINT* size) {
    if (localName == nullptr || remoteName == nullptr || size == nullptr) {
        return WN_BAD_POINTER;
    }
    const int device = nwshell::detail::lptDeviceOf(localName);
    if (device < 0) {
        return WN_BAD_LOCALNAME;
    }
    if (!nwshell::detail::sessionRunning()) {
        return WN_NET_ERROR;
    }
    const auto queue = nwshell::capturedQueue(device);
    if (!queue) {
        return WN_NOT_CONNECTED;
    }
    const std::string connection = queue->first + "/" + queue->second;
    const auto needed = static_cast<UINT>(connection.size() + 1);
    if (*size < needed) {
        *size = needed;
        return WN_MORE_DATA;
    }
    std::memcpy(remoteName, connection.c_str(), needed);
    *size = needed;
    return WN_SUCCESS;
}
