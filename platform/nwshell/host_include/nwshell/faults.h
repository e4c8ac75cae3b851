// Fault injection and observation of the network shell, for tests: a shell
// call can be made to fail with NW_FAILURE, and every call is counted.
// Everything here is reset when the session ends; platform::faults::clear
// turns the faults off as well.
#pragma once

#include "nwshell/shell.h"

namespace nwshell::faults {

enum class Call {
    ServerNameTable,
    SetPreferredConnection,
    ConnectionNumber,
    ConnectionInformation,
    IsObjectInSet,
    ScanObject,
    ObjectId,
    GetCaptureFlags,
    SetCaptureQueue,
    StartCapture,
    EndCapture,
};
constexpr int CallKinds = 11;

// The call of this kind after the next `skip` ones fails (the server name
// table then reads as null, the preferred connection stays as it was).
NWSHELL_EXPORT void failCall(Call call, int skip = 0);
// Every fault turned off and every count set to 0.
NWSHELL_EXPORT void clear();

// How often a call of this kind was made since the last clear.
NWSHELL_EXPORT int callCount(Call call);
NWSHELL_EXPORT int totalCalls();

} // namespace nwshell::faults
