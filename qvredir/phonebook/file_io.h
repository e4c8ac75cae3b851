// Positioned reads and writes of a phonebook's files as its operations see
// them. Every store and link operation goes through these forms, which
// route by the handle's state (handle_state.h): while it holds a change
// they read the change's writes laid over the files and write into the
// change (pair_change.h); while it writes straight into the files they
// write there; otherwise they only read. The index is read from memory
// while the handle holds it (held_index.h), the files a stretch ahead
// (read_ahead.h); the sizes are those taken when the operation began, with
// the change's writes. A read succeeds only when every byte asked for was
// read; a short read is no fault (the file ends there). A seek, read or
// size query that fails, and a write that fails, set the handle's fault,
// so the operation ends as a failure whatever it was looking for. The DOS
// calls beneath are in raw_file.h.
#pragma once

#include "phonebook/store.h"
#include "win/types.h"

// `file` is DataFileKind or IndexFileKind.
bool ReadAt(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count);
bool WriteAt(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count);
// The size of the file; false with the fault set when it cannot be had.
bool FileSize(PhoneBookHandle* book, WORD file, DWORD& size);
