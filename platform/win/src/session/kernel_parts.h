// The session's hold on the KERNEL parts: what the session start and end
// do to each of them, in the order they must happen. Internal to the
// platform; the parts implement these in their own folders.
#pragma once

#include <filesystem>

namespace platform::kernel {

// Global memory: blocks allocated from now on count for the new session;
// blocks of earlier sessions stay valid but are no longer counted.
void startGlobalMemorySession();
void clearMemoryFaults();

// DOS files: every handle of the session closed.
void closeAllDosFiles();
void clearDosFileFaults();

// A call that an injected fault failed (platform::observe::injectedFailures).
void countInjectedFailure();

// The drive map emptied, drives mapped for host folders included.
void forgetDrives();
// Whether a file may be written at the host path of a DOS path: the path,
// with every symbolic link on it followed, stays inside a mapped drive.
bool writableHere(const std::filesystem::path& host);

} // namespace platform::kernel
