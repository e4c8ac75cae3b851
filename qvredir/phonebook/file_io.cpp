// Positioned reads and writes over the DOS file services.
#include "phonebook/file_io.h"

#include <algorithm>

#include "phonebook/held_index.h"
#include "phonebook/pair_access.h"
#include "phonebook/pair_change.h"
#include "phonebook/read_ahead.h"
#include "win/kernel.h"

namespace {

bool SeekTo(HFILE file, DWORD offset) {
    return offset <= 0x7FFFFFFF &&
           _llseek(file, static_cast<LONG>(offset), FILE_BEGIN) == static_cast<LONG>(offset);
}

} // namespace

UINT RawReadUpTo(HFILE file, DWORD offset, void* buffer, UINT count) {
    return SeekTo(file, offset) ? _lread(file, buffer, count) : LFILE_ERROR;
}

bool RawReadAt(HFILE file, DWORD offset, void* buffer, UINT count) {
    return RawReadUpTo(file, offset, buffer, count) == count;
}

bool RawWriteAt(HFILE file, DWORD offset, const void* buffer, DWORD count) {
    return count <= 0x7FFFFFFF && SeekTo(file, offset) &&
           _hwrite(file, static_cast<LPCSTR>(buffer), static_cast<LONG>(count)) ==
               static_cast<LONG>(count);
}

bool RawFileSize(HFILE file, DWORD& size) {
    const LONG end = _llseek(file, 0, FILE_END);
    if (end < 0) {
        return false;
    }
    size = static_cast<DWORD>(end);
    return true;
}

void SetFault(PhoneBookHandle* book, WORD fault) {
    if (book->Fault == PhoneBookFaultNone) {
        book->Fault = fault;
    }
}

HFILE FileOf(const PhoneBookHandle* book, WORD file) {
    return file == IndexFileKind ? book->IndexFile : book->DataFile;
}

bool ReadAt(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count) {
    if (file == IndexFileKind && IndexIsHeld(book)) {
        return ReadHeldIndex(book, offset, buffer, count);
    }
    if (book->Change != nullptr) {
        return ChangeRead(book, file, offset, buffer, count);
    }
    const UINT read = ReadFileUpTo(book, file, offset, buffer, count);
    if (read == LFILE_ERROR && count != LFILE_ERROR) {
        SetFault(book, PhoneBookFaultFile);
    }
    return read == count;
}

namespace {

// A write of the measurement without the journal (SetPhoneBookJournal):
// into the file at once, what was read ahead forgotten, the sizes the
// operation sees grown.
bool WriteStraight(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count) {
    if (!WritesStraightIntoFiles(book) || !RawWriteAt(FileOf(book, file), offset, buffer, count)) {
        return false;
    }
    ForgetReadAhead(book);
    DWORD& size = file == IndexFileKind ? book->Seen.IndexSize : book->Seen.DataSize;
    size = std::max<DWORD>(size, offset + count);
    return true;
}

} // namespace

bool WriteAt(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count) {
    // Every write goes through a change, unless the journal is off for a
    // measurement; any other write is a fault of the store itself.
    if (book->Change != nullptr ? !ChangeWrite(book, file, offset, buffer, count)
                                : !WriteStraight(book, file, offset, buffer, count)) {
        SetFault(book, PhoneBookFaultFile);
        return false;
    }
    if (file == IndexFileKind) {
        NoteIndexWrite(book, offset, buffer, count);
    }
    return true;
}

bool FileSize(PhoneBookHandle* book, WORD file, DWORD& size) {
    if (book->Change != nullptr) {
        size = ChangeSize(book, file);
        return true;
    }
    // Taken under the lock when the operation began.
    size = file == IndexFileKind ? book->Seen.IndexSize : book->Seen.DataSize;
    return true;
}
