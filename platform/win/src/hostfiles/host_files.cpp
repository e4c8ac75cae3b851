// Whole host files (see platform/host_files.h).
//
// A file is judged by what its descriptor is, after opening, so nothing
// swapped in between a look at the name and the open is read or written
// by mistake. Opening never blocks on a FIFO for reading; a FIFO written
// into waits for its reader, as any program writing into it does.
#include "platform/host_files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../session/kernel_parts.h"
#include "platform/faults.h"

namespace platform {
namespace {

// The injected faults (platform/faults.h): for a file name, how many calls
// succeed first and how many fail then.
struct NamedFault {
    std::string name;
    int after;
    int failing;
};
std::vector<NamedFault> readFaults;
std::vector<NamedFault> writeFaults;
void clearHostFileFaults() {
    readFaults.clear();
    writeFaults.clear();
}
[[maybe_unused]] const bool clearedWithTheOthers =
    (faults::addFaultReset(clearHostFileFaults), true);

// True, with errno EIO, when this call on the file is to fail.
bool injectedFailure(std::vector<NamedFault>& faults, const std::filesystem::path& file) {
    for (NamedFault& fault : faults) {
        if (fault.failing <= 0 || file.filename() != fault.name) {
            continue;
        }
        if (fault.after > 0) {
            --fault.after;
            return false;
        }
        --fault.failing;
        kernel::countInjectedFailure();
        errno = EIO;
        return true;
    }
    return false;
}

std::string failure(const std::filesystem::path& file, const std::string& reason) {
    return file.string() + ": " + reason;
}

std::string systemReason() {
    return std::strerror(errno);
}

// Writes all of `bytes`, going on after short writes.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Opens a new temporary file beside `file`: its name is hidden and unique,
// it is created with the permissions the process gives new files.
int openTemporaryBeside(const std::filesystem::path& file, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            file.parent_path() / ("." + file.filename().string() + ".tmp" +
                                  std::to_string(::getpid()) + "-" + std::to_string(attempt));
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

bool replaceAtomically(const std::filesystem::path& file, const struct stat* existing,
                       std::string_view bytes, std::string& error) {
    std::filesystem::path temporary;
    const int descriptor = openTemporaryBeside(file, temporary);
    if (descriptor < 0) {
        error = failure(file, "cannot be written (" + systemReason() + ")");
        return false;
    }
    bool written = writeAll(descriptor, bytes);
    if (written && existing != nullptr) {
        written = ::fchmod(descriptor, existing->st_mode & 07777) == 0;
    }
    written = written && ::fsync(descriptor) == 0;
    const int savedErrno = errno;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        errno = written ? errno : savedErrno;
        error = failure(file, "cannot be written (" + systemReason() + ")");
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool writeInto(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = failure(file, "cannot be written (" + systemReason() + ")");
        return false;
    }
    const bool written = writeAll(descriptor, bytes);
    const int savedErrno = errno;
    if (::close(descriptor) != 0 || !written) {
        errno = written ? errno : savedErrno;
        error = failure(file, "cannot be written (" + systemReason() + ")");
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path followLinks(const std::filesystem::path& path) {
    std::error_code ignored;
    // A path that leads to something (every link on it followed) is its
    // canonical form, found in one pass; the links are followed one by one
    // only where that fails: a link to nothing, or nothing there at all.
    std::error_code missing;
    std::filesystem::path resolved = std::filesystem::canonical(path, missing);
    if (!missing) {
        return resolved;
    }
    constexpr int MAX_LINKS = 40;
    std::filesystem::path followed = path;
    for (int hop = 0; hop < MAX_LINKS; ++hop) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(followed, ignored))) {
            break;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(followed, ignored);
        followed = target.is_absolute() ? target : followed.parent_path() / target;
    }
    return std::filesystem::weakly_canonical(followed, ignored);
}

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::uintmax_t limit,
                                           std::string& error) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        error = failure(file, errno == ENOENT ? "no such file"
                                              : "cannot be read (" + systemReason() + ")");
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> content;
    if (::fstat(descriptor, &status) != 0) {
        error = failure(file, "cannot be read (" + systemReason() + ")");
    } else if (S_ISDIR(status.st_mode)) {
        error = failure(file, "is a folder, not a file");
    } else if (!S_ISREG(status.st_mode)) {
        error = failure(file, "is not a regular file (a device or a pipe is not read)");
    } else if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        error = failure(file, "is larger than the " + std::to_string(limit) +
                                  " bytes such a file may have");
    } else if (injectedFailure(readFaults, file)) {
        error = failure(file, "cannot be read (" + systemReason() + ")");
    } else {
        content.emplace();
        content->reserve(static_cast<std::size_t>(status.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error = failure(file, "cannot be read (" + systemReason() + ")");
                content.reset();
                break;
            }
            if (got == 0) {
                break;
            }
            content->append(buffer, static_cast<std::size_t>(got));
            if (content->size() > limit) {
                error = failure(file, "grew past the " + std::to_string(limit) +
                                          " bytes such a file may have while it was read");
                content.reset();
                break;
            }
        }
    }
    ::close(descriptor);
    return content;
}

bool replaceFileContent(const std::filesystem::path& file, std::string_view bytes,
                        std::string& error) {
    if (injectedFailure(writeFaults, file)) {
        error = failure(file, "cannot be written (" + systemReason() + ")");
        return false;
    }
    const std::filesystem::path target = followLinks(file);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            error = failure(file, "cannot be written (" + systemReason() + ")");
            return false;
        }
        return replaceAtomically(target, nullptr, bytes, error);
    }
    if (S_ISDIR(status.st_mode)) {
        error = failure(file, "is a folder, not a file");
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        return writeInto(target, bytes, error);
    }
    return replaceAtomically(target, &status, bytes, error);
}

} // namespace platform

namespace platform::faults {
void failHostFileReads(const std::string& name, int count, int after) {
    readFaults.push_back({name, after > 0 ? after : 0, count > 0 ? count : 0});
}
void failHostFileWrites(const std::string& name, int count, int after) {
    writeFaults.push_back({name, after > 0 ? after : 0, count > 0 ? count : 0});
}
} // namespace platform::faults
