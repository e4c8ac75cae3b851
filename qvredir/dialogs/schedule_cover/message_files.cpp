// The numbered message files of saved cover texts; see message_files.h.
#include "dialogs/schedule_cover/message_files.h"

#include <cstring>

#include "win/kernel.h"
#include "win/strings.h"

namespace {
// GetWindowsDirectory fills at most this many characters here, so the
// longest name fits into ScratchText.
constexpr UINT WindowsDirectoryLimit = 96;
constexpr INT DriveRootLength = 3;
} // namespace

BOOL BuildMessageFileName(INT number) {
    LPSTR name = Shared.ScratchText;
    const UINT length = GetWindowsDirectory(name, WindowsDirectoryLimit);
    if (length == 0 || length >= WindowsDirectoryLimit) {
        name[0] = '\0';
        return FALSE;
    }
    wsprintf(name + length, length == DriveRootLength ? "qv%i.msg" : "\\qv%i.msg", number);
    return TRUE;
}

BOOL SaveMessageFile(INT number, LPCSTR text) {
    if (!BuildMessageFileName(number)) {
        return FALSE;
    }
    const HFILE file = _lcreat(Shared.ScratchText, 0);
    if (file == HFILE_ERROR) {
        return FALSE;
    }
    const UINT length = static_cast<UINT>(lstrlen(text));
    const BOOL written = _lwrite(file, text, length) == length ? TRUE : FALSE;
    _lclose(file);
    return written;
}

MessageFileRead LoadMessageFile(INT number, LPSTR text) {
    std::memset(text, 0, MessageTextLimit + 1);
    if (!BuildMessageFileName(number)) {
        return MessageFileRead::CannotOpen;
    }
    const HFILE file = _lopen(Shared.ScratchText, OF_READ);
    if (file == HFILE_ERROR) {
        return MessageFileRead::CannotOpen;
    }
    const UINT read = _lread(file, text, MessageTextLimit);
    _lclose(file);
    if (read == LFILE_ERROR) {
        std::memset(text, 0, MessageTextLimit + 1);
        return MessageFileRead::CannotRead;
    }
    return MessageFileRead::Read;
}
