// What an open handle holds of its pair in memory so as to read less: the
// index file with a map from each ID to its entry (held_index.h), and the
// last stretch read of each file (read_ahead.h). All of it is a help only:
// without the memory for it the handle reads the files as it would
// otherwise, and every answer stays the same. The memory is asked for when
// the pair is opened, for the index again only when it grows, and for the
// map when it is first made.
#pragma once

#include "phonebook/memory_block.h"
#include "phonebook/store.h"

constexpr UINT ReadAheadSize = 0xF000; // the most one DOS read takes, in whole KB

// The stretch of a file last read ahead.
struct ReadWindow {
    DWORD Start;
    DWORD Length; // bytes of the file held from Start
    DWORD Span;   // bytes the next read ahead asks for
    bool AtEnd;   // the file ends at Start + Length
};

struct HeldPair {
    MemoryBlock Self; // this record, the map and the read-ahead buffers
    // The index file as the handle sees it.
    MemoryBlock Index;
    DWORD IndexSize;
    DWORD IndexCapacity; // bytes of the Index block
    bool IndexHeld;      // Index holds the index file
    bool Mapped;         // the index is in the format's order: EntryOfId answers lookups
    bool MapDue;         // EntryOfId is to be made from the index at the first lookup
    MemoryBlock Map;     // EntryOfId's memory, once it was made
    DWORD* EntryOfId;    // for each ID, its entry's number + 1, or 0
    // The files read ahead, by PhoneBookFileKind.
    BYTE* Buffers[2];
    ReadWindow Windows[2];
};

// Gives the handle its HeldPair, when the memory can be had.
void HoldPair(PhoneBookHandle* book);
void ReleaseHeldPair(PhoneBookHandle* book);
