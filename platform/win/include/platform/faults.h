// Fault injection and observation, for tests: failures of the platform's
// services that a test can ask for, and counts of what happened.
#pragma once

#include <cstdint>

namespace platform::faults {

// Global memory: the next `count` allocations fail (reallocations count).
// With `after`, that many allocations succeed first.
void failNextAllocations(int count, int after = 0);
// Every allocation or reallocation of more than `bytes` fails; 0 turns it off.
void failAllocationsAbove(std::uint32_t bytes);
// DOS files: the next `count` opens or creations, reads, writes fail.
void failNextOpens(int count);
void failNextReads(int count);
void failNextWrites(int count);
// Every fault of the platform turned off: those above and those that other
// parts of the platform declare (they register their reset here).
void clear();
using FaultReset = void (*)();
void addFaultReset(FaultReset reset);

} // namespace platform::faults

namespace platform::observe {

int liveGlobalBlocks();
int openFiles();
int beepCount(); // MessageBeep calls so far

} // namespace platform::observe
