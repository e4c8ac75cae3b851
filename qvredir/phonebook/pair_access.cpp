// Locking the pair, rolling back a journal left beside it, taking in what
// other handles changed, and the frame of every operation.
//
// On loading, the whole index is read once into memory (held_index.h) for
// the next ID, the number of free entries and the map of IDs, and each section's count is taken as
// the data file header gives it but never beyond the live entries that open the section, so ordinal
// reads and deletions stay inside the section whatever the header claims.
#include "phonebook/pair_access.h"

#include <algorithm>
#include <cstring>

#include "phonebook/file_format.h"
#include "phonebook/file_io.h"
#include "phonebook/handle_state.h"
#include "phonebook/held_index.h"
#include "phonebook/index.h"
#include "phonebook/journal.h"
#include "phonebook/pair_change.h"
#include "phonebook/raw_file.h"
#include "phonebook/read_ahead.h"
#include "phonebook/store_switches.h"
#include "win/kernel.h"

namespace {

DWORD LockWait = DefaultPhoneBookLockWait;
bool Journal = true;
// A journal that comes back after it was rolled back is given up on
// after this many tries.
constexpr int RecoveryTries = 3;

bool Lock(PhoneBookHandle* book, Access access) {
    const WORD kind = access == Access::Read ? DOS_LOCK_SHARED : DOS_LOCK_EXCLUSIVE;
    const WORD result = DosLockRegion(book->DataFile, PairLockOffset, 1, kind, LockWait);
    if (result != 0) {
        SetFault(book,
                 result == DOS_ERROR_LOCK_VIOLATION ? PhoneBookFaultBusy : PhoneBookFaultFile);
    }
    return result == 0;
}

// What was read ahead is true only under the lock.
void Unlock(PhoneBookHandle* book) {
    ForgetReadAhead(book);
    DosUnlockRegion(book->DataFile, PairLockOffset, 1);
}

// The name of a file of the pair, from the journal's name beside it.
void PairFileName(const PhoneBookHandle* book, const char* extension,
                  char (&name)[PhoneBookFileNameSize]) {
    std::memcpy(name, book->JournalName, sizeof name);
    std::memcpy(name + std::strlen(name) - 4, extension, 4);
}

// Rolls the journal back through handles of its own: the handle's own may
// not write, and it holds only a shared lock, which it gave up.
JournalRecovery RecoverThroughOwnHandles(PhoneBookHandle* book) {
    char dataName[PhoneBookFileNameSize];
    char indexName[PhoneBookFileNameSize];
    PairFileName(book, ".pbf", dataName);
    PairFileName(book, ".idx", indexName);
    const HFILE data = _lopen(dataName, OF_READWRITE | OF_SHARE_DENY_NONE);
    const HFILE index = _lopen(indexName, OF_READWRITE | OF_SHARE_DENY_NONE);
    JournalRecovery recovery = JournalRecovery::Failed;
    if (data != HFILE_ERROR && index != HFILE_ERROR &&
        DosLockRegion(data, PairLockOffset, 1, DOS_LOCK_EXCLUSIVE, LockWait) == 0) {
        recovery = RollBackJournal(book->JournalName, data, index);
    }
    if (index != HFILE_ERROR) {
        _lclose(index);
    }
    if (data != HFILE_ERROR) {
        _lclose(data); // the lock goes with it
    }
    return recovery;
}

// Rolls back a journal beside the pair, under the lock the operation holds.
bool RecoverPair(PhoneBookHandle* book, Access access) {
    for (int tries = 0; tries < RecoveryTries; ++tries) {
        if (!JournalPresent(book->JournalName)) {
            return true;
        }
        JournalRecovery recovery;
        if (access == Access::Change) {
            recovery = RollBackJournal(book->JournalName, book->DataFile, book->IndexFile);
        } else {
            Unlock(book);
            recovery = RecoverThroughOwnHandles(book);
            if (!Lock(book, access)) {
                return false;
            }
        }
        if (recovery == JournalRecovery::Failed || recovery == JournalRecovery::Unrelated) {
            break;
        }
    }
    SetFault(book, PhoneBookFaultJournal);
    return false;
}

bool ReadView(PhoneBookHandle* book, PairView& view) {
    view = {};
    if (!RawFileSize(book->DataFile, view.DataSize) ||
        !RawFileSize(book->IndexFile, view.IndexSize) ||
        RawReadUpTo(book->DataFile, 0, view.DataHeader, sizeof view.DataHeader) == LFILE_ERROR) {
        SetFault(book, PhoneBookFaultFile);
        return false;
    }
    return true;
}

// The group section starts on an entry boundary behind the header and
// inside the file.
bool IsSoundIndexHeader(const IndexFileHeader& header, DWORD indexSize) {
    const DWORD start = header.GroupSectionOffset;
    return start >= PersonSectionOffset && start <= indexSize &&
           (start - PersonSectionOffset) % sizeof(IndexEntry) == 0;
}

struct IndexSummary {
    WORD HighestId;
    DWORD FreeEntries;
    WORD LeadingLive[2]; // live entries in front of each section's first other entry
};

// Adds the section's entries, from `start` to `limit`, to the summary.
bool SummariseSection(PhoneBookHandle* book, int section, DWORD start, DWORD limit,
                      IndexSummary& summary) {
    WORD highest = summary.HighestId;
    DWORD freeEntries = summary.FreeEntries;
    DWORD leadingLive = 0;
    bool runOpen = true;
    IndexScan scan;
    BeginIndexScan(scan, book, start, limit);
    const IndexEntry* entries;
    DWORD first;
    while (const UINT count = TakeIndexBlock(scan, entries, first)) {
        UINT i = 0;
        for (; runOpen && i < count && IsLiveEntry(entries[i]); ++i) {
            const WORD id = entries[i].Id; // a copy: the entry is packed
            highest = std::max(highest, id);
        }
        leadingLive += i;
        runOpen = runOpen && i == count;
        for (; i < count; ++i) {
            const WORD id = entries[i].Id;
            freeEntries += id == FreeEntryId ? 1 : 0;
            highest = std::max(highest, id == FreeEntryId ? WORD{0} : id);
        }
    }
    summary.HighestId = highest;
    summary.FreeEntries = freeEntries;
    summary.LeadingLive[section] = static_cast<WORD>(std::min<DWORD>(leadingLive, 0xFFFF));
    return !scan.Failed;
}

bool SummariseIndex(PhoneBookHandle* book, DWORD indexSize, IndexSummary& summary) {
    summary = {};
    const DWORD groupStart = book->GroupSectionOffset;
    return SummariseSection(book, RecordKindPerson, PersonSectionOffset, groupStart, summary) &&
           SummariseSection(book, RecordKindGroup, groupStart, indexSize, summary);
}

// Takes in the pair when another handle changed it; an index that the
// handle forgot (its change was dropped) is read again.
bool TakeInOtherChanges(PhoneBookHandle* book) {
    PairView view;
    if (!ReadView(book, view)) {
        return false;
    }
    if (std::memcmp(&view, &book->Seen, sizeof view) != 0) {
        return LoadPairState(book);
    }
    if (HeldIndexForgotten(book)) {
        if (!HoldIndex(book, view.IndexSize)) {
            return false;
        }
        MapHeldIndex(book);
    }
    return true;
}

bool BeginOutermost(PhoneBookHandle* book, Access access) {
    book->Fault = PhoneBookFaultNone;
    if (!Lock(book, access)) {
        return false;
    }
    if (RecoverPair(book, access) && TakeInOtherChanges(book)) {
        if (access == Access::Read) {
            StartReading(book);
            return true;
        }
        if (!Journal) {
            StartWritingStraight(book);
            return true;
        }
        if (OpenChange(book)) {
            StartChange(book);
            return true;
        }
    }
    Unlock(book);
    return false;
}

// Ends the outermost operation by what the handle is doing; true when its
// result stands.
bool EndOutermost(PhoneBookHandle* book, bool stands) {
    bool result = stands;
    switch (book->State) {
    case HandleState::WritingStraight:
        // Written straight into the files: the handle sees them as they
        // are. A failure may have left its counts ahead of the files (an
        // entry written, the header's counts not): they are read again.
        if (stands) {
            ReadView(book, book->Seen);
        } else {
            book->Seen = {}; // so that a reload that fails is done again
            LoadPairState(book);
        }
        break;
    case HandleState::ChangeOpen:
        if (stands) {
            result = CommitChange(book);
        } else {
            DropChange(book);
        }
        break;
    case HandleState::Spoiled:
        DropChange(book);
        result = false;
        break;
    case HandleState::Idle:
    case HandleState::Reading:
        break;
    }
    EndState(book);
    Unlock(book);
    return result;
}

} // namespace

void SetPhoneBookJournal(BOOL journal) {
    Journal = journal != FALSE;
}

void SetPhoneBookLockWait(DWORD milliseconds) {
    LockWait = milliseconds != 0 ? milliseconds : DefaultPhoneBookLockWait;
}

bool LoadPairState(PhoneBookHandle* book) {
    PairView view;
    DataFileHeader data;
    IndexFileHeader index;
    if (!ReadView(book, view) || view.DataSize < sizeof data ||
        (std::memcpy(&data, view.DataHeader, sizeof data), data.Signature != DataFileSignature) ||
        !HoldIndex(book, view.IndexSize) || !ReadAt(book, IndexFileKind, 0, &index, sizeof index) ||
        !IsSoundIndexHeader(index, view.IndexSize)) {
        return false;
    }
    book->GroupSectionOffset = index.GroupSectionOffset;
    IndexSummary summary;
    if (!SummariseIndex(book, view.IndexSize, summary)) {
        return false;
    }
    book->FreeEntryCount = summary.FreeEntries;
    book->NextId = std::max<WORD>(book->NextId, static_cast<WORD>(summary.HighestId + 1));
    book->PersonCount = std::min(data.PersonCount, summary.LeadingLive[RecordKindPerson]);
    book->GroupCount = std::min(data.GroupCount, summary.LeadingLive[RecordKindGroup]);
    std::memset(book->IndexCache, 0, sizeof book->IndexCache);
    book->Seen = view;
    MapHeldIndex(book);
    return true;
}

Operation BeginOperation(PhoneBookHandle* book, Access access) {
    Operation operation = {false, 0};
    if (book == nullptr || book->DataFile == 0) {
        return operation;
    }
    if (book->Depth == 0) {
        operation.Began = BeginOutermost(book, access);
    } else {
        // A change joins only a change: a read may not write.
        operation.Began = access == Access::Read || IsChanging(book);
        operation.WritesBefore = HoldsChange(book) ? ChangeWrites(book) : 0;
    }
    if (operation.Began) {
        ++book->Depth;
    }
    return operation;
}

bool EndOperation(PhoneBookHandle* book, const Operation& operation, bool succeeded) {
    if (!operation.Began) {
        return false;
    }
    --book->Depth;
    const bool stands = succeeded && book->Fault == PhoneBookFaultNone;
    if (book->Depth > 0) {
        if (!stands && HoldsChange(book) && ChangeWrites(book) != operation.WritesBefore) {
            SpoilChange(book);
        }
        return stands;
    }
    return EndOutermost(book, stands);
}
