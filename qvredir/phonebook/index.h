// The index sections of an open phonebook and the lookup of records.
//
// Lookups by ID and of free entries are answered by the map of the held
// index (held_index.h) while the index is in the format's order; else, and
// for an index the handle does not hold, the sections are scanned. Scans
// read in blocks of IndexScanEntries entries rather than one entry at a
// time and never past their section's limit (the group section for
// persons, the end of the file for groups), so an index without end
// entries still ends every scan.
#pragma once

#include "phonebook/file_format.h"
#include "phonebook/store.h"

constexpr UINT IndexScanEntries = 682; // 4092 bytes a block

struct IndexScan {
    PhoneBookHandle* Book;
    DWORD Next;  // offset of the next block
    DWORD Limit; // no entry is read at or past this offset
    bool Failed; // a read failed: the scan ended before its limit
    IndexEntry Buffer[IndexScanEntries];
};

DWORD SectionStart(const PhoneBookHandle* book, WORD kind);
// The offset past which a scan of the kind's section reads nothing; false
// (the fault set) when the size of the index cannot be had.
bool SectionLimit(PhoneBookHandle* book, WORD kind, DWORD& limit);

void BeginIndexScan(IndexScan& scan, PhoneBookHandle* book, DWORD start, DWORD limit);
// Reads the next block of whole entries: their count, 0 at the limit or
// when nothing could be read (then Failed tells whether a read failed).
// The first one lies at `offset`. From an index the handle holds, the
// block is the rest of the scan, in the held index itself.
UINT TakeIndexBlock(IndexScan& scan, const IndexEntry*& entries, DWORD& offset);

// The index entry of the live record with the ID, read from the start of
// the kind's section up to its end entry. False also when a read fails
// (the fault tells).
bool FindIndexEntry(PhoneBookHandle* book, WORD kind, WORD id, IndexEntry& entry, DWORD& offset);

// Takes an index entry for a new record of the kind whose RecordHeader has
// been written at `dataOffset`, gives it NextId and counts the record in
// the handle and in the data file header. False, with nothing changed,
// when no ID is left or the index lacks the end entries it would move.
bool AllocateIndexEntry(PhoneBookHandle* book, WORD kind, DWORD dataOffset);

// Writes the handle's counts into the data file header.
bool WriteRecordCounts(PhoneBookHandle* book, DWORD addDeletedBytes);
