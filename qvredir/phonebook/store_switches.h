// Switches of the phonebook store for its tests and the benchmark, which
// alone see this header: nothing that ships turns them. They act on every
// handle of the process.
#pragma once

#include "phonebook/phonebook_export.h"
#include "win/types.h"

// Only for measuring what the journal costs: with FALSE, changes are
// written straight into the files (still locked, but without the journal
// and its flushes, so a change that fails half-way stays half done), as a
// store without a journal writes them. TRUE, the default, restores it.
PHONEBOOK_EXPORT void SetPhoneBookJournal(BOOL journal);

// Tests that let a lock run out shorten the wait for another program's
// lock; 0 restores DefaultPhoneBookLockWait (store.h).
PHONEBOOK_EXPORT void SetPhoneBookLockWait(DWORD milliseconds);
