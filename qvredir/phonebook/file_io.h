// Positioned reads and writes of a phonebook's files. Every store and link
// operation goes through the handle's forms: inside a change they read the
// change's writes laid over the files and write into the change
// (pair_change.h); outside one they only read. The index is read from
// memory while the handle holds it (held_index.h), the files a stretch
// ahead (read_ahead.h); the sizes are those taken when the operation
// began, with the change's writes. A read succeeds only when
// every byte asked for was read; a short read is no fault (the file ends
// there). A seek, read or size query that fails, and a write that fails,
// set the handle's fault, so the operation ends as a failure whatever it
// was looking for.
#pragma once

#include "phonebook/store.h"
#include "win/types.h"

// `file` is DataFileKind or IndexFileKind.
bool ReadAt(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count);
bool WriteAt(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count);
// The size of the file; false with the fault set when it cannot be had.
bool FileSize(PhoneBookHandle* book, WORD file, DWORD& size);
// Sets the handle's fault, unless one is set already.
void SetFault(PhoneBookHandle* book, WORD fault);
HFILE FileOf(const PhoneBookHandle* book, WORD file);

// The same on a DOS file handle, without a change: false on any failure
// and on a short read.
bool RawReadAt(HFILE file, DWORD offset, void* buffer, UINT count);
bool RawWriteAt(HFILE file, DWORD offset, const void* buffer, DWORD count);
bool RawFileSize(HFILE file, DWORD& size);
// A read of `count` bytes at `offset`: the number read, or LFILE_ERROR when
// the seek or the read failed.
UINT RawReadUpTo(HFILE file, DWORD offset, void* buffer, UINT count);
