// The file pair of a phonebook: the names of its data and index files,
// derived from the phonebook path, and the creation of a new, empty pair.
#pragma once

#include "phonebook/phonebook_export.h"
#include "win/types.h"

enum PhoneBookFileKind : WORD {
    DataFileKind = 0,  // ".pbf"
    IndexFileKind = 1, // ".idx"
};

// A derived file name fits in this many bytes with its terminating zero.
constexpr WORD PhoneBookFileNameSize = 64;

// The path cut at its first "." (directory part included) with ".pbf" or
// ".idx" appended; the rest of the path keeps its case. False, with `name`
// empty, when the result does not fit in PhoneBookFileNameSize bytes.
PHONEBOOK_EXPORT bool PhoneBookFileName(LPCSTR path, WORD kind,
                                        char (&name)[PhoneBookFileNameSize]);

// Creates both files (emptying files of those names that exist): a 12-byte
// data file and a 20-byte index file. When the index file fails the data
// file just written is deleted again.
PHONEBOOK_EXPORT bool CreatePhoneBookFiles(LPCSTR path);

// Whether either file of the pair can be found: a phonebook that is there
// but cannot be opened must not be taken for a missing one.
PHONEBOOK_EXPORT bool PhoneBookFilesPresent(LPCSTR path);
