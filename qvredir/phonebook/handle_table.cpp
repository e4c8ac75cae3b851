// The table of open phonebooks: opening, creating and closing.
//
// A slot is free exactly when its DataFile is 0; an open that fails leaves
// no file open and the slot free. Opening reads the pair's state in the
// frame of a read (pair_access.h), so a journal that a writer left beside
// the pair is rolled back first.
#include "phonebook/file_format.h"
#include "phonebook/file_pair.h"
#include "phonebook/handle_state.h"
#include "phonebook/held_pair.h"
#include "phonebook/pair_access.h"
#include "phonebook/raw_file.h"
#include "phonebook/store.h"
#include "win/kernel.h"

PhoneBookHandle PhoneBookTable[PhoneBookSlots];

namespace {

WORD OpenFault = PhoneBookFaultNone;

PhoneBookHandle* FreeSlot() {
    for (PhoneBookHandle& slot : PhoneBookTable) {
        if (slot.DataFile == 0) {
            return &slot;
        }
    }
    return nullptr;
}

// A file of the pair that is there but does not open is a fault of the
// files; one that is missing only leaves the pair incomplete.
HFILE OpenFileOfPair(PhoneBookHandle* book, LPCSTR name, INT mode) {
    const HFILE file = _lopen(name, mode);
    if (file == HFILE_ERROR && DosGetFileAttributes(name, nullptr) == 0) {
        SetFault(book, PhoneBookFaultFile);
    }
    return file;
}

bool OpenPair(PhoneBookHandle* book, LPCSTR path, INT mode) {
    char dataName[PhoneBookFileNameSize];
    char indexName[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path, DataFileKind, dataName) ||
        !PhoneBookFileName(path, IndexFileKind, indexName) ||
        !PhoneBookFileName(path, JournalFileKind, book->JournalName)) {
        return false;
    }
    const INT sharedMode = static_cast<INT>(mode | OF_SHARE_DENY_NONE);
    const HFILE data = OpenFileOfPair(book, dataName, sharedMode);
    if (data == HFILE_ERROR) {
        return false;
    }
    book->DataFile = data;
    const HFILE index = OpenFileOfPair(book, indexName, sharedMode);
    if (index == HFILE_ERROR) {
        return false;
    }
    book->IndexFile = index;
    HoldPair(book);
    const Operation load = BeginOperation(book, Access::Read);
    return EndOperation(book, load, load.Began);
}

} // namespace

PhoneBookHandle* OpenPhoneBook(LPCSTR path, INT mode) {
    OpenFault = PhoneBookFaultNone;
    PhoneBookHandle* book = FreeSlot();
    if (book == nullptr || path == nullptr) {
        return nullptr;
    }
    *book = {};
    if (!OpenPair(book, path, mode)) {
        OpenFault = book->Fault;
        ClosePhoneBook(book);
        return nullptr;
    }
    return book;
}

PhoneBookHandle* CreatePhoneBook(LPCSTR path) {
    OpenFault = PhoneBookFaultNone;
    // Without a slot to open it in, the new pair would only have emptied
    // the files of that name.
    if (FreeSlot() == nullptr) {
        return nullptr;
    }
    if (!CreatePhoneBookFiles(path)) {
        OpenFault = PhoneBookFaultFile;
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
    if (HoldsChange(book)) {
        EndPhoneBookChange(book, FALSE);
    }
    if (book->IndexFile != 0) {
        _lclose(book->IndexFile);
    }
    if (book->DataFile != 0) {
        _lclose(book->DataFile);
    }
    ReleaseHeldPair(book);
    *book = {};
    return 0;
}

BOOL BeginPhoneBookChange(PhoneBookHandle* book) {
    if (book == nullptr || book->Depth != 0) {
        return FALSE;
    }
    return BeginOperation(book, Access::Change).Began ? TRUE : FALSE;
}

BOOL EndPhoneBookChange(PhoneBookHandle* book, BOOL commit) {
    if (book == nullptr || book->Depth != 1 || !IsChanging(book)) {
        return FALSE;
    }
    const Operation change = {true, 0};
    return EndOperation(book, change, commit != FALSE) ? TRUE : FALSE;
}

BOOL BeginPhoneBookRead(PhoneBookHandle* book) {
    if (book == nullptr || book->Depth != 0) {
        return FALSE;
    }
    return BeginOperation(book, Access::Read).Began ? TRUE : FALSE;
}

BOOL EndPhoneBookRead(PhoneBookHandle* book) {
    if (book == nullptr || book->Depth != 1 || book->State != HandleState::Reading) {
        return FALSE;
    }
    const Operation read = {true, 0};
    return EndOperation(book, read, true) ? TRUE : FALSE;
}

WORD PhoneBookFault(const PhoneBookHandle* book) {
    return book != nullptr ? book->Fault : static_cast<WORD>(PhoneBookFaultNone);
}

WORD PhoneBookOpenFault() {
    return OpenFault;
}
