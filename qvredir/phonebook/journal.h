// The journal of a change (pair_change.h): a file beside the pair, named as
// the pair with ".jnl", that exists only while a change is made whole, or
// when one never was. Programs that know nothing of it read a sound pair
// whenever no change is in flight: the pair's own format is untouched.
//
// Layout, little-endian: records, then a trailer.
//   record:  WORD file (0 data, 1 index), WORD length, DWORD offset, then
//            the `length` bytes the file held there before the change
//   trailer: "QVPBJRNL", DWORD size of the data file before the change,
//            DWORD size of the index file, DWORD number of records, DWORD
//            bytes of all records, DWORD checksum of the records, DWORD
//            checksum of the trailer's fields before it (FNV-1a, 32 bits)
// The trailer is written last and the journal is flushed before the pair
// is touched. So a journal without a whole, sound trailer was never
// finished, the pair is as it was, and it is only deleted; a sound journal
// is rolled back: its bytes go back in place, both files are cut to their
// sizes and flushed, and then it is deleted. Rolling back twice gives the
// same pair, so a rollback cut short is done again.
#pragma once

#include "win/types.h"

// Writes go through a buffer of the library's: a small journal is one write.
struct JournalWriter {
    HFILE File;
    DWORD Records;
    DWORD Bytes; // of the records so far
    DWORD Checksum;
    DWORD Written; // bytes that reached the file
};

// Creates the journal (an old one of that name is emptied).
bool CreateJournal(LPCSTR name, JournalWriter& journal);
bool AddJournalRecord(JournalWriter& journal, WORD file, DWORD offset, const BYTE* bytes,
                      WORD length);
// Writes the trailer, flushes the journal to disk and closes it.
bool FinishJournal(JournalWriter& journal, DWORD dataSize, DWORD indexSize);
// Closes a journal that is not to be used and deletes it.
void DiscardJournal(LPCSTR name, JournalWriter& journal);

enum class JournalRecovery {
    None,      // there is no journal
    Done,      // a journal was rolled back, or deleted as never finished
    Failed,    // a journal is there and could not be rolled back or deleted
    Unrelated, // the journal does not fit the pair (it names sizes the
               // files never had); it stays, and the pair is not used
};

// Whether a journal lies beside the pair: true unless DOS answers "file
// not found" (a journal that cannot even be looked at is not ignored).
bool JournalPresent(LPCSTR name);
// Rolls back the journal `name` into the pair's files, open for writing,
// and deletes it. Only while the caller holds the pair's exclusive lock.
JournalRecovery RollBackJournal(LPCSTR name, HFILE data, HFILE index);
