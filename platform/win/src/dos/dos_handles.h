// The open DOS files of the session and what the parts of the DOS file
// services share about them: the handle table (dos_files.cpp), the sharing
// of a file among the handles of every process (dos_sharing.cpp), the
// region locks (dos_region_locks.cpp), the injected faults
// (dos_faults.cpp). Internal to the platform.
#pragma once

#include <cstddef>

#include <fcntl.h>
#include <sys/types.h>

#include "win/types.h"

namespace platform::dos {

struct OpenFile {
    int descriptor = -1;
    INT access = 0; // OF_READ, OF_WRITE, OF_READWRITE
    INT share = 0;  // OF_SHARE_...
    dev_t device = 0;
    ino_t inode = 0;
    bool readable = false; // the host descriptor reads: it can hold shared locks
    bool writable = false; // the host descriptor writes: it can hold exclusive locks
    off_t position = 0;    // where the next read or write begins; the host's own is not used
};

OpenFile* findFile(HFILE file);

// An OFD lock (or unlock, or query) of the bytes from `start`.
struct flock regionOf(short type, off_t start, off_t length);
// Whether a handle other than this descriptor's holds a lock in the range.
bool heldElsewhere(int descriptor, off_t start, off_t length);

// Takes the handle's sharing markers and looks for a handle of another
// process (or another handle of this one) whose access or share mode
// conflicts with it. False on a conflict; the markers go when the caller
// closes the descriptor.
bool takeSharingMarkers(const OpenFile& file);
// Whether a handle of any process holds the file open.
bool openInAnyProcess(int descriptor);

// The injected faults: true when this call is to fail.
enum class Call { Open, Read, Write, Seek, Commit };
bool failing(Call call);
// Ends the process in this write when a test asked for it: puts down the
// first half of `count` bytes at `position` first.
void killIfAsked(int descriptor, off_t position, const char* bytes, std::size_t count);
// Ends the process before this flush when a test asked for it.
void killAtCommitIfAsked();
void countRead();
void countWrite();
void countCommit();
void clearFaults();

} // namespace platform::dos
