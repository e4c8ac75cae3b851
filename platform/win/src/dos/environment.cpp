// GetDOSEnvironment and GetWindowsDirectory.
//
// The environment block is built anew from the process environment at each
// call, so a variable set since the last call is seen; the block of the
// previous call is then no longer valid. Its layout is that of DOS:
// "NAME=value" strings, each ending with a NUL, then one more NUL.
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/session.h"
#include "win/kernel.h"

namespace {

std::vector<char> environmentBlock;

constexpr const char* DEFAULT_WINDOWS_DIRECTORY = "C:\\WINDOWS";

} // namespace

LPSTR GetDOSEnvironment() {
    environmentBlock.clear();
    for (char** variable = ::environ; variable != nullptr && *variable != nullptr; ++variable) {
        environmentBlock.insert(environmentBlock.end(), *variable,
                                *variable + std::strlen(*variable) + 1);
    }
    environmentBlock.push_back('\0');
    return environmentBlock.data();
}

// The length copied without the NUL; when the buffer is too small, nothing
// is copied and the size the buffer needs (with the NUL) is returned.
UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    std::string directory = platform::workstationSetting("Windows", "Directory", "");
    if (directory.empty()) {
        directory = DEFAULT_WINDOWS_DIRECTORY;
    }
    const auto length = static_cast<UINT>(directory.size());
    if (buffer == nullptr || length >= size) {
        return static_cast<UINT>(length + 1);
    }
    std::memcpy(buffer, directory.c_str(), length + 1);
    return length;
}
