// Positioned reads and writes over the DOS file services.
#include "phonebook/file_io.h"

#include "win/kernel.h"

namespace {

bool SeekTo(HFILE file, DWORD offset) {
    return offset <= 0x7FFFFFFF &&
           _llseek(file, static_cast<LONG>(offset), FILE_BEGIN) == static_cast<LONG>(offset);
}

} // namespace

bool ReadAt(HFILE file, DWORD offset, void* buffer, UINT count) {
    return SeekTo(file, offset) && _lread(file, buffer, count) == count;
}

UINT ReadUpTo(HFILE file, DWORD offset, void* buffer, UINT count) {
    if (!SeekTo(file, offset)) {
        return 0;
    }
    const UINT read = _lread(file, buffer, count);
    return read == LFILE_ERROR ? 0 : read;
}

bool WriteAt(HFILE file, DWORD offset, const void* buffer, UINT count) {
    return SeekTo(file, offset) && _lwrite(file, static_cast<LPCSTR>(buffer), count) == count;
}

DWORD FileSize(HFILE file) {
    const LONG size = _llseek(file, 0, FILE_END);
    return size < 0 ? 0 : static_cast<DWORD>(size);
}
