// The operations of a handle on a pair that other handles, processes and
// workstations share (see store.h).
//
// Every public operation of the store runs between BeginOperation and
// EndOperation. The outermost operation of a handle
//   - locks the pair: shared to read, exclusive to change (the byte of the
//     data file at PairLockOffset, file_pair.h), waiting up to the lock
//     wait for another program's lock to go;
//   - rolls back a journal beside the pair: under the lock it can only be
//     the journal of a writer that ended in the middle of a change;
//   - takes in what other handles changed: when the pair's sizes or its
//     data file header are not as the handle last saw them, the handle's
//     counts, group section, free entries and next ID are read again from
//     the files and its cache starts empty;
//   - for a change, opens one (pair_change.h), unless the journal is off;
//   - moves the handle's state on from Idle (handle_state.h);
// and at its end, by that state, commits or undoes the change, moves the
// state back to Idle and unlocks the pair.
// Operations that run inside another (a delete removing links, the
// operations of a change that BeginPhoneBookChange opened) join it.
#pragma once

#include "phonebook/store.h"

enum class Access { Read, Change };

struct Operation {
    bool Began;         // false: the operation must do nothing
    DWORD WritesBefore; // of the change it joined
};

Operation BeginOperation(PhoneBookHandle* book, Access access);
// `succeeded`: the operation did what it was asked. True when its result
// stands: a change that is committed, a read during which nothing failed.
// An inner operation that failed after writing spoils the whole change.
bool EndOperation(PhoneBookHandle* book, const Operation& operation, bool succeeded);

// Reads the pair's state into the handle; false when the files are not a
// phonebook's (or, with the fault set, cannot be read).
bool LoadPairState(PhoneBookHandle* book);
