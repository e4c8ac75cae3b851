// A change of a phonebook pair in progress, and how it is made whole.
//
// The writes of a change are kept in memory: within the files as they
// were, in pages of ChangePageSize bytes, each page with the span of it
// that was written; past a file's end, in one run of appended bytes
// (change_tail.h). The operations of the change read the files with the
// pages and the runs laid over them. A change touches the files only when
// it is committed:
//   1. the journal beside the pair (journal.h) takes the sizes of both
//      files and, for every written span that lies inside the files as
//      they were, the bytes it replaces; the journal is flushed to disk;
//   2. the spans and the runs are written into the files, which are
//      flushed;
//   3. the journal is deleted: from now on the change is whole.
// A failure before step 2 leaves the files as they were. A failure in
// steps 2 or 3 rolls the journal back at once; when even that fails, or
// the process ends anywhere in between, the journal stays, and the next
// operation of any handle rolls it back before it reads the pair. So the
// pair is always the one before the change or the one after it.
//
// A change costs the files what it writes (one write for each run of
// pages, long writes for what it appends) and the journal the bytes it
// overwrites, plus three flushes: the journal, then each file the change
// wrote.
#pragma once

#include "phonebook/store.h"

constexpr UINT ChangePageSize = 512;

// Opens a change on the handle, which keeps a copy of its state to go back
// to. False, with the handle's fault set, when memory or a file's size
// cannot be had.
bool OpenChange(PhoneBookHandle* book);
// Reads through the change: the files as they were, with the change's
// writes laid over them. False on a short read; false with the fault set
// on a failure.
bool ChangeRead(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count);
// Keeps a write in the change; false with the fault set when memory fails.
bool ChangeWrite(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count);
// The size of the file with the change's writes.
DWORD ChangeSize(const PhoneBookHandle* book, WORD file);
// How many writes the change holds so far.
DWORD ChangeWrites(const PhoneBookHandle* book);
// Marks the change as one that must not be made whole (the handle's state
// Spoiled): an operation of it failed after it had written.
void SpoilChange(PhoneBookHandle* book);
// Makes the change whole and closes it; the handle's view of the pair is
// then the pair after it. False, the pair and the handle as before the
// change, when it could not be made whole.
bool CommitChange(PhoneBookHandle* book);
// Closes the change without writing anything: the handle is put back as it
// was when the change opened, and reads the index again if the change
// wrote it.
void DropChange(PhoneBookHandle* book);
