// The table of open phonebooks: opening, creating and closing.
//
// A slot is free exactly when its DataFile is 0; an open that fails leaves
// no file open and the slot free. On opening, the whole index is read once
// for the next ID and the number of free entries, and each section's count
// is taken as the data file header gives it but never beyond the live
// entries that open the section, so ordinal reads and deletions stay
// inside the section whatever the header claims.
#include <algorithm>

#include "phonebook/file_format.h"
#include "phonebook/file_io.h"
#include "phonebook/file_pair.h"
#include "phonebook/index.h"
#include "phonebook/store.h"
#include "win/kernel.h"

PhoneBookHandle PhoneBookTable[PhoneBookSlots];

namespace {

PhoneBookHandle* FreeSlot() {
    for (PhoneBookHandle& slot : PhoneBookTable) {
        if (slot.DataFile == 0) {
            return &slot;
        }
    }
    return nullptr;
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

IndexSummary SummariseIndex(PhoneBookHandle* book, DWORD indexSize) {
    IndexSummary summary = {};
    bool runOpen[2] = {true, true};
    IndexScan scan;
    BeginIndexScan(scan, book->IndexFile, PersonSectionOffset, indexSize);
    const IndexEntry* entries;
    DWORD first;
    while (const UINT count = TakeIndexBlock(scan, entries, first)) {
        for (UINT i = 0; i < count; ++i) {
            const IndexEntry& entry = entries[i];
            const DWORD offset = first + i * sizeof(IndexEntry);
            const int section =
                offset < book->GroupSectionOffset ? RecordKindPerson : RecordKindGroup;
            if (entry.Id == FreeEntryId) {
                ++summary.FreeEntries;
            } else {
                summary.HighestId = std::max(summary.HighestId, entry.Id);
            }
            if (runOpen[section] && IsLiveEntry(entry)) {
                ++summary.LeadingLive[section];
            } else {
                runOpen[section] = false;
            }
        }
    }
    return summary;
}

bool LoadHandle(PhoneBookHandle* book, LPCSTR indexName, INT mode) {
    DataFileHeader data;
    if (!ReadAt(book->DataFile, 0, &data, sizeof data) || data.Signature != DataFileSignature) {
        return false;
    }
    book->IndexFile = _lopen(indexName, mode);
    if (book->IndexFile == HFILE_ERROR) {
        book->IndexFile = 0;
        return false;
    }
    IndexFileHeader index;
    const DWORD indexSize = FileSize(book->IndexFile);
    if (!ReadAt(book->IndexFile, 0, &index, sizeof index) ||
        !IsSoundIndexHeader(index, indexSize)) {
        return false;
    }
    book->GroupSectionOffset = index.GroupSectionOffset;
    const IndexSummary summary = SummariseIndex(book, indexSize);
    book->FreeEntryCount = summary.FreeEntries;
    book->NextId = static_cast<WORD>(summary.HighestId + 1);
    book->PersonCount = std::min(data.PersonCount, summary.LeadingLive[RecordKindPerson]);
    book->GroupCount = std::min(data.GroupCount, summary.LeadingLive[RecordKindGroup]);
    return true;
}

} // namespace

PhoneBookHandle* OpenPhoneBook(LPCSTR path, INT mode) {
    PhoneBookHandle* book = FreeSlot();
    if (book == nullptr) {
        return nullptr;
    }
    *book = {};
    char dataName[PhoneBookFileNameSize];
    char indexName[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path, DataFileKind, dataName) ||
        !PhoneBookFileName(path, IndexFileKind, indexName)) {
        return nullptr;
    }
    const INT sharedMode = static_cast<INT>(mode | OF_SHARE_DENY_NONE);
    const HFILE data = _lopen(dataName, sharedMode);
    if (data == HFILE_ERROR) {
        return nullptr;
    }
    book->DataFile = data;
    if (!LoadHandle(book, indexName, sharedMode)) {
        ClosePhoneBook(book);
        return nullptr;
    }
    return book;
}

PhoneBookHandle* CreatePhoneBook(LPCSTR path) {
    // Without a slot to open it in, the new pair would only have emptied
    // the files of that name.
    if (FreeSlot() == nullptr || !CreatePhoneBookFiles(path)) {
        return nullptr;
    }
    return OpenPhoneBook(path, OF_READWRITE);
}

PhoneBookHandle* OpenOrCreatePhoneBook(LPCSTR path) {
    PhoneBookHandle* book = OpenPhoneBook(path, OF_READWRITE);
    if (book == nullptr && !PhoneBookFilesPresent(path)) {
        book = CreatePhoneBook(path);
    }
    return book;
}

INT ClosePhoneBook(PhoneBookHandle* book) {
    if (book == nullptr) {
        return 0;
    }
    if (book->IndexFile != 0) {
        _lclose(book->IndexFile);
    }
    if (book->DataFile != 0) {
        _lclose(book->DataFile);
    }
    *book = {};
    return 0;
}
