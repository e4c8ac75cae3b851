// The DOS file calls under the store (see raw_file.h).
#include "phonebook/raw_file.h"

#include "win/kernel.h"

namespace {

bool SeekTo(HFILE file, DWORD offset) {
    return offset <= LargestFileOffset &&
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
    return count <= LargestFileOffset && SeekTo(file, offset) &&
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

HFILE FileOf(const PhoneBookHandle* book, WORD file) {
    return file == IndexFileKind ? book->IndexFile : book->DataFile;
}

void SetFault(PhoneBookHandle* book, WORD fault) {
    if (book->Fault == PhoneBookFaultNone) {
        book->Fault = fault;
    }
}
