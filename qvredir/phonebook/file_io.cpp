// Positioned reads and writes routed by the handle's state.
#include "phonebook/file_io.h"

#include <algorithm>

#include "phonebook/handle_state.h"
#include "phonebook/held_index.h"
#include "phonebook/pair_change.h"
#include "phonebook/raw_file.h"
#include "phonebook/read_ahead.h"
#include "win/kernel.h"

namespace {

// A write of the measurement without the journal (SetPhoneBookJournal):
// into the file at once, what was read ahead forgotten, the sizes the
// operation sees grown.
bool WriteStraight(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count) {
    if (!RawWriteAt(FileOf(book, file), offset, buffer, count)) {
        return false;
    }
    ForgetReadAhead(book);
    DWORD& size = file == IndexFileKind ? book->Seen.IndexSize : book->Seen.DataSize;
    size = std::max<DWORD>(size, offset + count);
    return true;
}

// Every write goes through a change, unless the journal is off for a
// measurement; any other write is a fault of the store itself.
bool RoutedWrite(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count) {
    if (HoldsChange(book)) {
        return ChangeWrite(book, file, offset, buffer, count);
    }
    return book->State == HandleState::WritingStraight &&
           WriteStraight(book, file, offset, buffer, count);
}

} // namespace

bool ReadAt(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count) {
    if (file == IndexFileKind && IndexIsHeld(book)) {
        return ReadHeldIndex(book, offset, buffer, count);
    }
    if (HoldsChange(book)) {
        return ChangeRead(book, file, offset, buffer, count);
    }
    const UINT read = ReadFileUpTo(book, file, offset, buffer, count);
    if (read == LFILE_ERROR && count != LFILE_ERROR) {
        SetFault(book, PhoneBookFaultFile);
    }
    return read == count;
}

bool WriteAt(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count) {
    if (!RoutedWrite(book, file, offset, buffer, count)) {
        SetFault(book, PhoneBookFaultFile);
        return false;
    }
    if (file == IndexFileKind) {
        NoteIndexWrite(book, offset, buffer, count);
    }
    return true;
}

bool FileSize(PhoneBookHandle* book, WORD file, DWORD& size) {
    if (HoldsChange(book)) {
        size = ChangeSize(book, file);
        return true;
    }
    // Taken under the lock when the operation began.
    size = file == IndexFileKind ? book->Seen.IndexSize : book->Seen.DataSize;
    return true;
}
