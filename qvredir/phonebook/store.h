// The phonebook store: open phonebooks and their whole records.
//
// An open phonebook is a slot of the one table of PhoneBookSlots handles.
// A handle keeps copies of the index header's GroupSectionOffset and of
// the counts, the next free ID and a cache of recently found records; its
// own operations keep them in step with the files. Every change goes to
// the files at once, so nothing is flushed when a phonebook is closed.
//
// Records pass through the caller's buffer with their text in ANSI; the
// files hold OEM text. Reads, writes and deletes give 0 for success and 1
// for failure; open and create give a handle or none (null).
#pragma once

#include "phonebook/phonebook_export.h"
#include "phonebook/records.h"
#include "win/types.h"

constexpr WORD PhoneBookSlots = 8;
constexpr WORD IndexCacheSlots = 64;

struct CacheSlot {
    WORD UseCount;    // hits; wraps
    WORD Id;          // 0: empty
    DWORD DataOffset; // the record's RecordHeader, as the index holds it
    WORD Kind;        // the record's kind: a slot answers only under it
};

// The cache's invariant: the occupied slots are exactly those in front of
// the first empty one, no ID is in two slots, and each DataOffset is the
// one that the index holds for the ID.
struct PhoneBookHandle {
    HFILE DataFile; // 0 while the slot is free
    HFILE IndexFile;
    DWORD GroupSectionOffset;
    DWORD FreeEntryCount; // free index entries of both sections
    CacheSlot IndexCache[IndexCacheSlots];
    WORD PersonCount; // live persons: ordinals 0 .. PersonCount - 1
    WORD GroupCount;  // live groups: ordinals 0 .. GroupCount - 1
    WORD NextId;      // the ID the next new record gets; only grows while open
};

PHONEBOOK_EXPORT extern PhoneBookHandle PhoneBookTable[PhoneBookSlots];

// `mode` is a DOS access mode (OF_READ, OF_WRITE, OF_READWRITE); the files
// are always opened shared. None when no slot is free, a file cannot be
// opened or its header is not a phonebook's.
PHONEBOOK_EXPORT PhoneBookHandle* OpenPhoneBook(LPCSTR path, INT mode);
// Creates the pair (emptying an existing one) and opens it read-write.
PHONEBOOK_EXPORT PhoneBookHandle* CreatePhoneBook(LPCSTR path);
// Opens the pair read-write, creating a new, empty one only where neither
// of its files exists: a pair that is there but does not open is left
// alone, as creating over it would empty it.
PHONEBOOK_EXPORT PhoneBookHandle* OpenOrCreatePhoneBook(LPCSTR path);
PHONEBOOK_EXPORT INT ClosePhoneBook(PhoneBookHandle* book);

// The key is the buffer's first word: an ID, or an ordinal when `byOrdinal`
// is set. On success the buffer holds the record with its stored ID and
// `linkCount`, when given, the number of the record's links.
PHONEBOOK_EXPORT INT ReadPerson(PhoneBookHandle* book, BOOL byOrdinal, PersonRecord* person,
                                WORD* linkCount);
PHONEBOOK_EXPORT INT ReadGroup(PhoneBookHandle* book, BOOL byOrdinal, GroupRecord* group,
                               WORD* memberCount);
// ID 0 adds the record and puts its new ID into the buffer; any other ID
// overwrites that record's fixed part, keeping its links.
PHONEBOOK_EXPORT INT WritePerson(PhoneBookHandle* book, PersonRecord* person);
PHONEBOOK_EXPORT INT WriteGroup(PhoneBookHandle* book, GroupRecord* group);
// Deletes the record together with every link on both sides.
PHONEBOOK_EXPORT INT DeletePerson(PhoneBookHandle* book, WORD id);
PHONEBOOK_EXPORT INT DeleteGroup(PhoneBookHandle* book, WORD id);
