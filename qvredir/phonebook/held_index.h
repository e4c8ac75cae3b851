// The index file of an open phonebook held in memory: read whole when the
// handle takes in the pair, and kept as the handle sees it, with the writes
// of its change in progress, by every write of the index.
//
// While the index is in the format's order (each section its live entries,
// then its free entries, then its end entry as its last; no live ID twice,
// no data offset 0 but in the end entries; the handle's counts those of
// the live entries), a map from each ID to its entry answers the lookups
// that would scan a section, and the first free entry of a section is the
// one behind its live entries: the answers of a scan, without it. Every
// change the store makes keeps that order. An index out of it (a damaged
// one) is still held, but looked up by scanning, as before.
#pragma once

#include "phonebook/file_format.h"
#include "phonebook/store.h"

// Reads the index file, `size` bytes, into memory. False, the fault set,
// when it cannot be read; true also when there is no memory to hold it.
bool HoldIndex(PhoneBookHandle* book, DWORD size);
// Maps the IDs of the held index: after HoldIndex, once the handle's
// GroupSectionOffset and counts are those of the index. The map is made at
// the first lookup that asks it (an operation looks up before it writes the
// index, so the index is then in order), from the index as it is then: a
// handle that only reads by ordinal never pays for it.
void MapHeldIndex(PhoneBookHandle* book);
// The held index is not the one the handle sees any more (a change was
// dropped, or an operation of it failed after writing): the index is read
// through the files until it is held again.
void ForgetHeldIndex(PhoneBookHandle* book);
// Whether the held index was forgotten and is to be read again.
bool HeldIndexForgotten(const PhoneBookHandle* book);

bool IndexIsHeld(const PhoneBookHandle* book);
// A read of the held index: false when it runs past the index's end.
bool ReadHeldIndex(const PhoneBookHandle* book, DWORD offset, void* buffer, UINT count);
// The `count` entries from `offset` of the held index, in place; nullptr
// when the index is not held or they run past its end. Good until the
// next write of the index.
const IndexEntry* HeldEntries(const PhoneBookHandle* book, DWORD offset, DWORD count);
// Takes a write of the index, which the change has kept, into the held one.
void NoteIndexWrite(PhoneBookHandle* book, DWORD offset, const void* buffer, UINT count);

// The map's answers, Unmapped when the index is not mapped (then the
// section is to be scanned).
enum class MapAnswer { Unmapped, Found, Absent };
// The entry of the live record with the ID in the kind's section.
MapAnswer FindMappedEntry(PhoneBookHandle* book, WORD kind, WORD id, IndexEntry& entry,
                          DWORD& offset);
// The first free entry of the kind's section.
MapAnswer FindMappedFreeEntry(PhoneBookHandle* book, WORD kind, DWORD& offset);
