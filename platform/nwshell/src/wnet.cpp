// WNetGetConnection for the LPT devices: the "SERVER/QUEUE" a started
// capture sends the device's jobs to.
#include <cctype>
#include <cstring>
#include <string>

#include "nwshell/network.h"
#include "nwshell/wnet.h"
#include "shell_internal.h"

namespace {

// 0 to 2 for "LPT1" to "LPT3" with an optional ":"; -1 otherwise.
int lptDevice(LPCSTR localName) {
    const std::string name = nwshell::detail::upperCase(localName);
    if ((name.size() != 4 && !(name.size() == 5 && name[4] == ':')) ||
        name.compare(0, 3, "LPT") != 0 || name[3] < '1' || name[3] > '3') {
        return -1;
    }
    return name[3] - '1';
}

} // namespace

UINT WNetGetConnection(LPCSTR localName, LPSTR remoteName, UINT* size) {
    if (localName == nullptr || remoteName == nullptr || size == nullptr) {
        return WN_BAD_POINTER;
    }
    const int device = lptDevice(localName);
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
