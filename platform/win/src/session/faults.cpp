// faults::clear over every part of the platform: the KERNEL parts are
// cleared directly, other parts register their reset with addFaultReset;
// and the count of the calls that the faults failed.
#include "platform/faults.h"

#include <vector>

#include "kernel_parts.h"

namespace platform::faults {
namespace {

std::vector<FaultReset>& resets() {
    static std::vector<FaultReset> registered;
    return registered;
}

int injectedFailures = 0;

} // namespace

void addFaultReset(FaultReset reset) {
    resets().push_back(reset);
}

void clear() {
    kernel::clearMemoryFaults();
    kernel::clearDosFileFaults();
    for (FaultReset reset : resets()) {
        reset();
    }
}

} // namespace platform::faults

void platform::kernel::countInjectedFailure() {
    ++platform::faults::injectedFailures;
}

int platform::observe::injectedFailures() {
    return platform::faults::injectedFailures;
}
