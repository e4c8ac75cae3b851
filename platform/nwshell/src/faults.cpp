// Fault injection and call counts of the shell. A pending fault is a
// number of calls of its kind still to let through; -1 means none. The
// platform's faults::clear turns these faults off too (the counts stay).
#include <array>

#include "nwshell/faults.h"
#include "shell_internal.h"

namespace nwshell {
namespace {

std::array<int, faults::CallKinds> pendingFaults = [] {
    std::array<int, faults::CallKinds> none{};
    none.fill(-1);
    return none;
}();
std::array<int, faults::CallKinds> counts{};

std::size_t index(faults::Call call) {
    return static_cast<std::size_t>(call);
}

} // namespace

void faults::failCall(Call call, int skip) {
    pendingFaults[index(call)] = skip < 0 ? 0 : skip;
}

void faults::clear() {
    detail::stopFailing();
    counts.fill(0);
}

void detail::stopFailing() {
    pendingFaults.fill(-1);
}

int faults::callCount(Call call) {
    return counts[index(call)];
}

int faults::totalCalls() {
    int total = 0;
    for (int count : counts) {
        total += count;
    }
    return total;
}

bool detail::enterCall(faults::Call call) {
    ++counts[index(call)];
    int& pending = pendingFaults[index(call)];
    if (pending == 0) {
        pending = -1;
        return false;
    }
    if (pending > 0) {
        --pending;
    }
    return sessionRunning();
}

} // namespace nwshell
