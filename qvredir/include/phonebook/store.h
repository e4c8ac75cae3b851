// The phonebook store: open phonebooks and their whole records.
//
// An open phonebook is a slot of the one table of PhoneBookSlots handles.
// A handle keeps copies of the index header's GroupSectionOffset and of
// the counts, the next free ID and a cache of recently found records; its
// own operations keep them in step with the files. It also holds the whole
// index in memory, with a map from each ID to its entry, so that no lookup
// reads the index (held_pair.h). Every change goes to the files at once,
// so nothing is flushed when a phonebook is closed.
//
// Records pass through the caller's buffer with their text in ANSI; the
// files hold OEM text. Reads, writes and deletes give 0 for success and 1
// for failure; open and create give a handle or none (null).
//
// Many programs on many workstations may have one pair open. Each change
// (add, overwrite, delete, link, unlink, and the growth they bring) is
// atomic and one writer changes the pair at a time: the writer holds a
// lock on the pair for the length of the change, saves what it will
// overwrite in a journal beside the pair (pair_change.h), and drops the
// journal once the change is whole; a journal found beside the pair is a
// change that never finished, and is rolled back before the pair is read.
// Readers lock the pair too, so each read sees the pair before or after a
// change, never in between; before each operation a handle takes in what
// other handles changed (the counts, the next ID, the index it holds; its
// cache starts again).
// Every failure ends the operation: a read, seek, size query, lock or
// allocation that fails is a failure (PhoneBookFault tells which), never
// taken for a missing record or an empty file.
#pragma once

#include "phonebook/file_pair.h"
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

struct PairChange;
struct HeldPair;
enum class HandleState : WORD;

// The pair as a handle last saw it: a change of another handle that moves
// a record, adds or deletes one changes one of these, so a handle whose
// view differs takes the pair's state in again.
struct PairView {
    DWORD DataSize;
    DWORD IndexSize;
    BYTE DataHeader[12]; // the DataFileHeader as the file holds it
};

// Why the last operation of a handle failed.
enum PhoneBookFaultKind : WORD {
    PhoneBookFaultNone = 0,
    PhoneBookFaultBusy = 1,   // another program kept the pair locked too long
    PhoneBookFaultFile = 2,   // a read, write, seek, size query or open failed
    PhoneBookFaultMemory = 3, // an allocation failed
    PhoneBookFaultJournal = 4 // a journal beside the pair cannot be rolled back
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
    // The sharing of the pair with other handles (pair_access.h).
    char JournalName[PhoneBookFileNameSize];
    PairView Seen;
    PairChange* Change; // the change in progress, or null
    WORD Depth;         // operations running on the handle, one inside the other
    HandleState State;  // what its outermost operation is doing (handle_state.h)
    WORD Fault;         // PhoneBookFaultKind of the last operation
    HeldPair* Held;     // what the handle holds of the pair in memory, or null
};

PHONEBOOK_EXPORT extern PhoneBookHandle PhoneBookTable[PhoneBookSlots];

// `mode` is a DOS access mode (OF_READ, OF_WRITE, OF_READWRITE); the files
// are always opened shared. None when no slot is free, a file cannot be
// opened or its header is not a phonebook's (PhoneBookOpenFault tells why).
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

// Makes the operations up to EndPhoneBookChange one change that happens
// whole or not at all (an import of many persons and their groups): the
// pair stays locked against other writers until then. FALSE when the lock
// cannot be had or a change is already open on the handle.
PHONEBOOK_EXPORT BOOL BeginPhoneBookChange(PhoneBookHandle* book);
// Ends the change: with `commit`, and when no operation of it failed
// after writing, it is made whole (TRUE); else nothing of it stays (FALSE).
PHONEBOOK_EXPORT BOOL EndPhoneBookChange(PhoneBookHandle* book, BOOL commit);

// Makes the reads up to EndPhoneBookRead see one state of the pair (an
// enumeration, the members of a group and their records): other programs'
// changes wait until then, and the reads take the files in large blocks.
// Writes in between fail. FALSE when the lock cannot be had or an
// operation or change is open on the handle.
PHONEBOOK_EXPORT BOOL BeginPhoneBookRead(PhoneBookHandle* book);
// TRUE when no read of it failed on the files.
PHONEBOOK_EXPORT BOOL EndPhoneBookRead(PhoneBookHandle* book);

// Why the last operation on the handle failed: a PhoneBookFaultKind, or
// PhoneBookFaultNone when it failed only because a record is not there.
// After an operation that succeeded: a fault met once its change was made
// whole (reading the pair as the change left it), which the change
// survives; the handle takes the pair in again at its next operation.
PHONEBOOK_EXPORT WORD PhoneBookFault(const PhoneBookHandle* book);
// Why the last OpenPhoneBook, CreatePhoneBook or OpenOrCreatePhoneBook
// that gave none failed, as its handle is gone: PhoneBookFaultFile when a
// file of the pair could not be created, or is there and could not be
// opened or read, PhoneBookFaultBusy, PhoneBookFaultMemory or
// PhoneBookFaultJournal as for an operation, and PhoneBookFaultNone when
// the files are not a phonebook's or one of them is missing (or no slot is
// free, or the path names no phonebook files).
PHONEBOOK_EXPORT WORD PhoneBookOpenFault();

// How long an operation waits for another program's lock on the pair.
constexpr DWORD DefaultPhoneBookLockWait = 5000;
