// Reading the pair's files as they lie on disk (without the writes of a
// change), a stretch ahead at a time. While the handle holds the pair's
// lock nobody else changes the files, so what was read stays true until
// the lock goes or the handle's own commit writes the files; then it is
// forgotten. A read ahead starts small (a record and the header behind it
// fit) and doubles while the reads go on forward through the file, up to
// ReadAheadSize, so an enumeration or a long list of members reads the
// files in large blocks and a single lookup reads little. A read a little
// behind the stretch counts as going on forward, so that reads that step
// back a little now and then (an enumeration in ordinal order does) still
// go in large blocks.
#pragma once

#include "phonebook/store.h"
#include "win/types.h"

// The bytes of the file at `offset`: the number read (fewer where the file
// ends), or LFILE_ERROR when the file could not be read.
UINT ReadFileUpTo(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count);
// Forgets what was read ahead: the lock is taken or given up, or the files
// were written.
void ForgetReadAhead(PhoneBookHandle* book);
