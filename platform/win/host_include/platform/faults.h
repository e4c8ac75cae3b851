// Fault injection and observation, for tests: failures of the platform's
// services that a test can ask for, and counts of what happened.
#pragma once

#include <cstdint>
#include <string>

#include "win/export.h"

namespace platform::faults {

// Global memory: the next `count` allocations fail (reallocations count).
// With `after`, that many allocations succeed first.
QVWIN_EXPORT void failNextAllocations(int count, int after = 0);
// Every allocation or reallocation of more than `bytes` fails; 0 turns it off.
QVWIN_EXPORT void failAllocationsAbove(std::uint32_t bytes);
// DOS files: `count` opens or creations, reads, writes (commits count as
// writes) or seeks fail, after `after` of them have succeeded. A size
// taken with _llseek(FILE_END) is a seek.
QVWIN_EXPORT void failNextOpens(int count, int after = 0);
QVWIN_EXPORT void failNextReads(int count, int after = 0);
QVWIN_EXPORT void failNextWrites(int count, int after = 0);
QVWIN_EXPORT void failNextSeeks(int count, int after = 0);
// Flushes to the disk (DosCommitFile) alone: `count` of them fail after
// `after` succeeded, beside what failNextWrites asks of them.
QVWIN_EXPORT void failNextCommits(int count, int after = 0);
// The process is killed (SIGKILL) in the write that follows `after`
// writes that succeed: that write puts down the first half of its bytes
// (a commit nothing) and the process ends, as a program killed by its user
// or by the machine going down ends in the middle of its work.
QVWIN_EXPORT void killAtWrite(int after);
// The process is killed in the flush to the disk that follows `after`
// flushes that succeed, before that flush: what the writes since the last
// flush put down is in the file, but its flush never happened.
QVWIN_EXPORT void killAtCommit(int after);
// Whole host files (platform/host_files.h) of that name, the last part of
// the path ("netware.state"): `count` reads, or replacements of their
// content, fail as the disk failing fails them (EIO) after `after` of them
// have succeeded.
QVWIN_EXPORT void failHostFileReads(const std::string& name, int count, int after = 0);
QVWIN_EXPORT void failHostFileWrites(const std::string& name, int count, int after = 0);
// Every fault of the platform turned off: those above and those that other
// parts of the platform declare (they register their reset here).
QVWIN_EXPORT void clear();
using FaultReset = void (*)();
QVWIN_EXPORT void addFaultReset(FaultReset reset);

} // namespace platform::faults

namespace platform::observe {

QVWIN_EXPORT int liveGlobalBlocks();
QVWIN_EXPORT int openFiles();
QVWIN_EXPORT int dosReads();   // _lread calls that reached a file so far
QVWIN_EXPORT int dosWrites();  // _lwrite calls that reached a file so far
QVWIN_EXPORT int dosCommits(); // DosCommitFile calls that reached a file so far
QVWIN_EXPORT int beepCount();  // MessageBeep calls so far
// Calls that an injected fault of this header failed so far: DOS file
// calls, allocations, reads and writes of whole host files.
QVWIN_EXPORT int injectedFailures();

} // namespace platform::observe
