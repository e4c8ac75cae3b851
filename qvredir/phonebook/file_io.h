// Positioned reads and writes of the phonebook files. Every store and link
// operation goes through these, so a short read or a failed write is seen
// at once: a read succeeds only when every byte asked for was read.
#pragma once

#include "win/types.h"

// Reads `count` bytes at `offset`; false on a failed seek or a short read.
bool ReadAt(HFILE file, DWORD offset, void* buffer, UINT count);
// Reads up to `count` bytes at `offset`; the number of bytes read.
UINT ReadUpTo(HFILE file, DWORD offset, void* buffer, UINT count);
// Writes `count` bytes at `offset`; false when not all of them were written.
bool WriteAt(HFILE file, DWORD offset, const void* buffer, UINT count);
// The size of the file; the file position is left at its end.
DWORD FileSize(HFILE file);
