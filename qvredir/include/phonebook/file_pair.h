// The file pair of a phonebook: the names of its data and index files and
// of the journal beside them, derived from the phonebook path, and the
// creation of a new, empty pair.
#pragma once

#include "phonebook/phonebook_export.h"
#include "win/types.h"

enum PhoneBookFileKind : WORD {
    DataFileKind = 0,    // ".pbf"
    IndexFileKind = 1,   // ".idx"
    JournalFileKind = 2, // ".jnl": what a change in flight will overwrite
};

// A derived file name fits in this many bytes with its terminating zero.
constexpr WORD PhoneBookFileNameSize = 64;

// The byte of the data file that every program using the pair locks (DOS
// region locks): shared to read it, exclusive to change it. It lies far
// behind any record, so nothing but this lock is ever in its way.
constexpr DWORD PairLockOffset = 0x7FFFFFFE;

// The path cut at its first "." (directory part included) with ".pbf",
// ".idx" or ".jnl" appended; the rest of the path keeps its case. The "."
// and ".." components of the path are resolved first (".." never climbs
// above the root, as on DOS), so that the cut never falls inside them.
// False, with `name` empty, when the result does not fit in
// PhoneBookFileNameSize bytes, when a relative path climbs out of where it
// starts, or when the cut leaves no file name (a component that begins
// with a ".").
PHONEBOOK_EXPORT bool PhoneBookFileName(LPCSTR path, WORD kind,
                                        char (&name)[PhoneBookFileNameSize]);

// Creates both files (emptying files of those names that exist, unless
// they are open elsewhere): a 12-byte data file and a 20-byte index file.
// A journal left beside an earlier pair of that name is deleted first, so
// that it never meets the new pair. When the index file fails the data
// file just written is deleted again.
PHONEBOOK_EXPORT bool CreatePhoneBookFiles(LPCSTR path);

// Whether the pair may be there: false only when DOS answers "file not
// found" for both files. A phonebook that is there but cannot be opened
// (or whose files cannot even be looked at) must never be taken for a
// missing one and replaced by an empty pair.
PHONEBOOK_EXPORT bool PhoneBookFilesPresent(LPCSTR path);
