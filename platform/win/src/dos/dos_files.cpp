// DOS file handles: _lopen, _lcreat, _lread, _lwrite, _hwrite, _llseek, _lclose,
// DosCommitFile, DosDeleteFile and DosGetFileAttributes over the DOS
// namespace, with the sharing rules of DOS (dos_sharing.cpp) and the file
// faults of platform/faults.h (dos_faults.cpp). Each handle keeps its file
// position itself and reads and writes at it (pread, pwrite), so a
// positioned read or write, a seek and then the read or write, costs the
// host one call.
//
// Invariants: a handle is a number from FIRST_HANDLE to LAST_HANDLE (never
// 0, never HFILE_ERROR) naming one host descriptor of a regular file; the
// lowest free number is given out, as DOS does. A failed call changes
// nothing: an open that is refused leaves no descriptor behind, and
// _lcreat empties a file only after the sharing rules allowed the open. A
// file is written only where a mapped drive leads: a symbolic link that
// leads outside every mapped folder is followed for reading only.
//
// Sharing, as DOS judges a second open against each open already there,
// in this process or another: compatibility mode goes only with
// compatibility mode; otherwise each side's share mode must allow the
// other side's access (deny write allows reading, deny read allows
// writing, deny none allows both, exclusive neither).
#include <cerrno>
#include <climits>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../session/kernel_parts.h"
#include "dos_handles.h"
#include "platform/dos_namespace.h"
#include "platform/faults.h"
#include "win/kernel.h"

using platform::dos::Call;
using platform::dos::failing;
using platform::dos::OpenFile;

namespace {

constexpr HFILE FIRST_HANDLE = 5;
constexpr HFILE LAST_HANDLE = 254;
constexpr INT ACCESS_MASK = 0x0003;
constexpr INT SHARE_MASK = 0x0070;

std::map<HFILE, OpenFile> openFiles;

bool validModes(INT access, INT share) {
    return access <= OF_READWRITE && share <= OF_SHARE_DENY_NONE;
}

std::optional<HFILE> freeHandle() {
    HFILE handle = FIRST_HANDLE;
    for (const auto& [used, file] : openFiles) {
        if (used != handle) {
            break;
        }
        ++handle;
    }
    return handle <= LAST_HANDLE ? std::optional<HFILE>(handle) : std::nullopt;
}

// A file without write permission stands for one with the DOS read-only
// attribute: it is neither written, emptied nor deleted.
bool readOnly(const struct stat& status) {
    return (status.st_mode & 0222) == 0;
}

bool readOnly(const std::filesystem::path& host) {
    struct stat status {};
    return ::stat(host.c_str(), &status) == 0 && readOnly(status);
}

// Opens the host file for the DOS access. A handle that only writes still
// reads on the host where the file allows it, so that it can hold the
// sharing markers.
int openHost(const std::filesystem::path& host, INT access, bool create, mode_t mode,
             OpenFile& file) {
    // Not blocking keeps a host FIFO from stalling the open; it is refused later.
    const int common = O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    int flags = access == OF_READ ? O_RDONLY : O_RDWR;
    int descriptor = ::open(host.c_str(), flags | common, mode);
    if (descriptor < 0 && access == OF_WRITE && errno == EACCES) {
        flags = O_WRONLY;
        descriptor = ::open(host.c_str(), flags | common, mode);
    }
    file.readable = flags != O_WRONLY;
    file.writable = flags != O_RDONLY;
    return descriptor;
}

// Opens (or with `create`, creates or empties) the host file of a DOS path
// and gives it a handle, when the sharing rules allow.
HFILE openDosFile(LPCSTR path, INT access, INT share, bool create, UINT attributes) {
    if (path == nullptr || !validModes(access, share) || failing(Call::Open)) {
        return HFILE_ERROR;
    }
    const auto host = platform::hostPath(path);
    const auto handle = freeHandle();
    const bool writes = access != OF_READ || create;
    if (!host || !handle ||
        (writes && (readOnly(*host) || !platform::kernel::writableHere(*host)))) {
        return HFILE_ERROR;
    }
    const mode_t mode = (attributes & DOS_ATTRIBUTE_READ_ONLY) != 0 ? 0444 : 0666;
    OpenFile wanted{-1, access, share};
    wanted.descriptor = openHost(*host, access, create, mode, wanted);
    if (wanted.descriptor < 0) {
        return HFILE_ERROR;
    }
    struct stat status {};
    bool usable = ::fstat(wanted.descriptor, &status) == 0 && S_ISREG(status.st_mode);
    wanted.device = status.st_dev;
    wanted.inode = status.st_ino;
    usable = usable && platform::dos::takeSharingMarkers(wanted);
    if (usable && create) {
        usable = ::ftruncate(wanted.descriptor, 0) == 0;
    }
    if (!usable) {
        ::close(wanted.descriptor);
        return HFILE_ERROR;
    }
    openFiles[*handle] = wanted;
    return *handle;
}

bool openInSession(const struct stat& status) {
    for (const auto& [handle, file] : openFiles) {
        if (file.device == status.st_dev && file.inode == status.st_ino) {
            return true;
        }
    }
    return false;
}

// Whether any handle of any process has the file open.
bool openAnywhere(const std::filesystem::path& host, const struct stat& status) {
    if (openInSession(status)) {
        return true;
    }
    const int descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return false;
    }
    const bool open = platform::dos::openInAnyProcess(descriptor);
    ::close(descriptor);
    return open;
}

} // namespace

namespace platform::dos {

OpenFile* findFile(HFILE file) {
    const auto found = openFiles.find(file);
    return found == openFiles.end() ? nullptr : &found->second;
}

} // namespace platform::dos

namespace platform::kernel {

void closeAllDosFiles() {
    for (const auto& [handle, file] : openFiles) {
        ::close(file.descriptor);
    }
    openFiles.clear();
}

void clearDosFileFaults() {
    platform::dos::clearFaults();
}

} // namespace platform::kernel

int platform::observe::openFiles() {
    return static_cast<int>(::openFiles.size());
}

HFILE _lopen(LPCSTR path, INT mode) {
    return openDosFile(path, mode & ACCESS_MASK, mode & SHARE_MASK, false, 0);
}

HFILE _lcreat(LPCSTR path, INT attributes) {
    return openDosFile(path, OF_READWRITE, OF_SHARE_COMPAT, true, static_cast<UINT>(attributes));
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
    OpenFile* open = platform::dos::findFile(file);
    if (open == nullptr || open->access == OF_WRITE || (buffer == nullptr && count > 0) ||
        failing(Call::Read)) {
        return LFILE_ERROR;
    }
    platform::dos::countRead();
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(open->descriptor, bytes + done, count - done, open->position + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return LFILE_ERROR;
        }
        if (got == 0) {
            break;
        }
        done = static_cast<UINT>(done + got);
    }
    open->position += done;
    return done;
}

namespace {

// A write this long is sent on to the disk at once.
constexpr std::size_t WRITEBACK_START = 1024 * 1024;

// The write of _lwrite and _hwrite: the bytes written, or -1.
long writeDosFile(HFILE file, LPCSTR buffer, std::size_t count) {
    OpenFile* open = platform::dos::findFile(file);
    if (open == nullptr || open->access == OF_READ || (buffer == nullptr && count > 0) ||
        failing(Call::Write)) {
        return -1;
    }
    platform::dos::killIfAsked(open->descriptor, open->position, buffer, count);
    platform::dos::countWrite();
    if (count == 0) {
        // A write of nothing sets the end of the file at the position.
        return ::ftruncate(open->descriptor, open->position) == 0 ? 0 : -1;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put =
            ::pwrite(open->descriptor, buffer + done, count - done, open->position + done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            break; // a full disk ends the write short, as on DOS
        }
        done += static_cast<std::size_t>(put);
    }
    if (done >= WRITEBACK_START) {
        // On its way to the disk now, so that a commit later waits less;
        // only a start, so what it answers changes nothing.
        ::sync_file_range(open->descriptor, open->position, static_cast<off_t>(done),
                          SYNC_FILE_RANGE_WRITE);
    }
    open->position += static_cast<off_t>(done);
    return done > 0 ? static_cast<long>(done) : -1;
}

} // namespace

UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) {
    const long done = writeDosFile(file, buffer, count);
    return done < 0 ? LFILE_ERROR : static_cast<UINT>(done);
}

LONG _hwrite(HFILE file, LPCSTR buffer, LONG count) {
    return count < 0 ? HFILE_ERROR : static_cast<LONG>(writeDosFile(file, buffer, count));
}

// The position is the handle's own: only a seek from the end asks the host
// (for the size).
LONG _llseek(HFILE file, LONG offset, INT origin) {
    OpenFile* open = platform::dos::findFile(file);
    if (open == nullptr || origin < FILE_BEGIN || origin > FILE_END || failing(Call::Seek)) {
        return HFILE_ERROR;
    }
    off_t base = 0;
    if (origin == FILE_CURRENT) {
        base = open->position;
    } else if (origin == FILE_END) {
        struct stat status {};
        if (::fstat(open->descriptor, &status) != 0) {
            return HFILE_ERROR;
        }
        base = status.st_size;
    }
    const off_t position = base + offset;
    if (position < 0 || position > LONG_MAX) {
        return HFILE_ERROR;
    }
    open->position = position;
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
    const OpenFile* open = platform::dos::findFile(file);
    if (open == nullptr) {
        return HFILE_ERROR;
    }
    const int result = ::close(open->descriptor);
    openFiles.erase(file);
    return result == 0 ? 0 : HFILE_ERROR;
}

WORD DosCommitFile(HFILE file) {
    const OpenFile* open = platform::dos::findFile(file);
    if (open == nullptr) {
        return DOS_ERROR_INVALID_HANDLE;
    }
    if (failing(Call::Write) || failing(Call::Commit)) {
        return DOS_ERROR_WRITE_FAULT;
    }
    platform::dos::killAtCommitIfAsked();
    platform::dos::killIfAsked(open->descriptor, open->position, nullptr, 0);
    platform::dos::countCommit();
    return ::fsync(open->descriptor) == 0 ? 0 : DOS_ERROR_WRITE_FAULT;
}

WORD DosDeleteFile(LPCSTR path) {
    const auto host = path == nullptr ? std::nullopt : platform::hostPath(path);
    if (!host) {
        return DOS_ERROR_PATH_NOT_FOUND;
    }
    struct stat status {};
    if (::lstat(host->c_str(), &status) != 0) {
        return DOS_ERROR_FILE_NOT_FOUND;
    }
    // A folder, a read-only file and a file open in any process cannot be
    // deleted.
    const bool deletable =
        S_ISREG(status.st_mode) && !readOnly(status) && !openAnywhere(*host, status);
    return deletable && ::unlink(host->c_str()) == 0 ? 0 : DOS_ERROR_ACCESS_DENIED;
}

WORD DosGetFileAttributes(LPCSTR path, WORD* attributes) {
    const auto host = path == nullptr ? std::nullopt : platform::hostPath(path);
    if (!host) {
        return DOS_ERROR_PATH_NOT_FOUND;
    }
    struct stat status {};
    if (::stat(host->c_str(), &status) != 0) {
        return errno == ENOENT ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_ACCESS_DENIED;
    }
    if (attributes != nullptr) {
        *attributes = static_cast<WORD>((S_ISDIR(status.st_mode) ? DOS_ATTRIBUTE_DIRECTORY : 0) |
                                        (readOnly(status) ? DOS_ATTRIBUTE_READ_ONLY : 0));
    }
    return 0;
}
