// Fault injection and observation, for tests: failures of the platform's
// services that a test can ask for, and counts of what happened.
#pragma once

#include <cstdint>

#include "win/export.h"

namespace platform::faults {

// Global memory: the next `count` allocations fail (reallocations count).
// With `after`, that many allocations succeed first.
QVWIN_EXPORT void failNextAllocations(int count, int after = 0);
// Every allocation or reallocation of more than `bytes` fails; 0 turns it off.
QVWIN_EXPORT void failAllocationsAbove(std::uint32_t bytes);
// DOS files: the next `count` opens or creations, reads, writes fail.
QVWIN_EXPORT void failNextOpens(int count);
QVWIN_EXPORT void failNextReads(int count);
QVWIN_EXPORT void failNextWrites(int count);
// Every fault of the platform turned off: those above and those that other
// parts of the platform declare (they register their reset here).
QVWIN_EXPORT void clear();
using FaultReset = void (*)();
QVWIN_EXPORT void addFaultReset(FaultReset reset);

} // namespace platform::faults

namespace platform::observe {

QVWIN_EXPORT int liveGlobalBlocks();
QVWIN_EXPORT int openFiles();
QVWIN_EXPORT int beepCount(); // MessageBeep calls so far

} // namespace platform::observe
