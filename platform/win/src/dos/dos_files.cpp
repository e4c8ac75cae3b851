// DOS file handles: _lopen, _lcreat, _lread, _lwrite, _llseek, _lclose and
// DosDeleteFile over the DOS namespace, with the sharing rules of DOS among
// the handles of the session and the file faults of platform/faults.h.
//
// Invariants: a handle is a number from FIRST_HANDLE to LAST_HANDLE (never
// 0, never HFILE_ERROR) naming one host descriptor; the lowest free number
// is given out, as DOS does. Each open file remembers its access and share
// mode and the identity (device, inode) of the host file, so sharing is
// judged per file, whatever DOS path reached it. A failed call changes
// nothing: an open that is refused leaves no descriptor behind, and
// _lcreat empties a file only after the sharing rules allowed the open.
//
// Sharing, as DOS judges a second open against each open already there:
// compatibility mode goes only with compatibility mode; otherwise each
// side's share mode must allow the other side's access (deny write allows
// reading, deny read allows writing, deny none allows both, exclusive
// neither).
#include <cerrno>
#include <climits>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../session/kernel_parts.h"
#include "platform/dos_namespace.h"
#include "platform/faults.h"
#include "win/kernel.h"

namespace {

constexpr HFILE FIRST_HANDLE = 5;
constexpr HFILE LAST_HANDLE = 254;
constexpr INT ACCESS_MASK = 0x0003;
constexpr INT SHARE_MASK = 0x0070;
constexpr UINT READ_ONLY_ATTRIBUTE = 0x0001;

// DOS error codes of DosDeleteFile.
constexpr WORD FILE_NOT_FOUND = 2;
constexpr WORD PATH_NOT_FOUND = 3;
constexpr WORD ACCESS_DENIED = 5;

struct OpenFile {
    int descriptor = -1;
    INT access = OF_READ;
    INT share = OF_SHARE_COMPAT;
    dev_t device = 0;
    ino_t inode = 0;
};

std::map<HFILE, OpenFile> openFiles;
int failingOpens = 0;
int failingReads = 0;
int failingWrites = 0;

bool takeFault(int& remaining) {
    if (remaining <= 0) {
        return false;
    }
    --remaining;
    return true;
}

bool allows(INT share, INT access) {
    switch (share) {
    case OF_SHARE_DENY_NONE:
        return true;
    case OF_SHARE_DENY_WRITE:
        return access == OF_READ;
    case OF_SHARE_DENY_READ:
        return access == OF_WRITE;
    default: // exclusive
        return false;
    }
}

bool conflicts(const OpenFile& open, const OpenFile& wanted) {
    if (open.device != wanted.device || open.inode != wanted.inode) {
        return false;
    }
    if (open.share == OF_SHARE_COMPAT || wanted.share == OF_SHARE_COMPAT) {
        return open.share != wanted.share;
    }
    return !allows(open.share, wanted.access) || !allows(wanted.share, open.access);
}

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

int hostFlags(INT access) {
    switch (access) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// A file without write permission stands for one with the DOS read-only
// attribute: it is neither written, emptied nor deleted.
bool readOnly(const std::filesystem::path& host) {
    struct stat status {};
    return ::stat(host.c_str(), &status) == 0 && (status.st_mode & 0222) == 0;
}

// Opens (or with `create`, creates or empties) the host file of a DOS path
// and gives it a handle, when the sharing rules allow.
HFILE openDosFile(LPCSTR path, INT access, INT share, bool create, UINT attributes) {
    if (path == nullptr || !validModes(access, share) || takeFault(failingOpens)) {
        return HFILE_ERROR;
    }
    const auto host = platform::hostPath(path);
    const auto handle = freeHandle();
    if (!host || !handle || (access != OF_READ && readOnly(*host))) {
        return HFILE_ERROR;
    }
    // Not blocking keeps a host FIFO from stalling the open; it is refused below.
    const int flags = hostFlags(access) | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    const mode_t mode = (attributes & READ_ONLY_ATTRIBUTE) != 0 ? 0444 : 0666;
    const int descriptor = ::open(host->c_str(), flags, mode);
    if (descriptor < 0) {
        return HFILE_ERROR;
    }
    struct stat status {};
    OpenFile wanted{descriptor, access, share, 0, 0};
    bool usable = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    wanted.device = status.st_dev;
    wanted.inode = status.st_ino;
    for (const auto& [number, open] : openFiles) {
        usable = usable && !conflicts(open, wanted);
    }
    if (usable && create) {
        usable = ::ftruncate(descriptor, 0) == 0;
    }
    if (!usable) {
        ::close(descriptor);
        return HFILE_ERROR;
    }
    openFiles[*handle] = wanted;
    return *handle;
}

OpenFile* findFile(HFILE file) {
    const auto found = openFiles.find(file);
    return found == openFiles.end() ? nullptr : &found->second;
}

} // namespace

namespace platform::kernel {

void closeAllDosFiles() {
    for (const auto& [handle, file] : openFiles) {
        ::close(file.descriptor);
    }
    openFiles.clear();
}

void clearDosFileFaults() {
    failingOpens = 0;
    failingReads = 0;
    failingWrites = 0;
}

} // namespace platform::kernel

namespace platform::faults {
void failNextOpens(int count) {
    failingOpens = count;
}
void failNextReads(int count) {
    failingReads = count;
}
void failNextWrites(int count) {
    failingWrites = count;
}
} // namespace platform::faults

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
    const OpenFile* open = findFile(file);
    if (open == nullptr || open->access == OF_WRITE || (buffer == nullptr && count > 0) ||
        takeFault(failingReads)) {
        return LFILE_ERROR;
    }
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t got = ::read(open->descriptor, bytes + done, count - done);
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
    return done;
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) {
    const OpenFile* open = findFile(file);
    if (open == nullptr || open->access == OF_READ || (buffer == nullptr && count > 0) ||
        takeFault(failingWrites)) {
        return LFILE_ERROR;
    }
    if (count == 0) {
        // A write of nothing sets the end of the file at the position.
        const off_t position = ::lseek(open->descriptor, 0, SEEK_CUR);
        return position >= 0 && ::ftruncate(open->descriptor, position) == 0 ? 0 : LFILE_ERROR;
    }
    UINT done = 0;
    while (done < count) {
        const ssize_t put = ::write(open->descriptor, buffer + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A full disk ends the write short, as on DOS.
            return done > 0 ? done : LFILE_ERROR;
        }
        done = static_cast<UINT>(done + put);
    }
    return done;
}

LONG _llseek(HFILE file, LONG offset, INT origin) {
    const OpenFile* open = findFile(file);
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (open == nullptr || origin < FILE_BEGIN || origin > FILE_END) {
        return HFILE_ERROR;
    }
    const off_t position = ::lseek(open->descriptor, offset, whence[origin]);
    return position < 0 || position > LONG_MAX ? HFILE_ERROR : static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
    const OpenFile* open = findFile(file);
    if (open == nullptr) {
        return HFILE_ERROR;
    }
    const int result = ::close(open->descriptor);
    openFiles.erase(file);
    return result == 0 ? 0 : HFILE_ERROR;
}

WORD DosDeleteFile(LPCSTR path) {
    const auto host = path == nullptr ? std::nullopt : platform::hostPath(path);
    if (!host) {
        return PATH_NOT_FOUND;
    }
    struct stat status {};
    if (::lstat(host->c_str(), &status) != 0) {
        return FILE_NOT_FOUND;
    }
    // A folder, a read-only file and a file open in the session cannot be
    // deleted.
    bool deletable = S_ISREG(status.st_mode) && (status.st_mode & 0222) != 0;
    for (const auto& [handle, file] : openFiles) {
        deletable = deletable && !(file.device == status.st_dev && file.inode == status.st_ino);
    }
    return deletable && ::unlink(host->c_str()) == 0 ? 0 : ACCESS_DENIED;
}
