// Numbered job files: the store of the port folders and the print queues
// (see platform/spool.h).
//
// File layout of a folder: NNNNNN.prn per job, numbered from 000001
// upwards, with its companions beside it under the same number (a queue's
// NNNNNN.inf), and .last-job holding the last number given ("000042\n").
// A folder may be shared by the programs of several workstations (a
// network file system), so nothing here rests on a lock being kept:
// - A number is taken by creating its files exclusively: each is written to
//   a temporary file of the folder and then linked under its name, which
//   fails when the name is there. A name that is there is never replaced,
//   and the next number is tried, so no job or companion ever overwrites
//   another, and every file appears whole.
// - The companions are linked before the job file, so whoever finds a job
//   finds them too, and nothing written after the job (the fax server's
//   notes in the .inf) is overwritten by the program that stored it.
// - The last number given is kept, so a number is never given again once
//   its job has left the folder. .last-job is read and written under a
//   POSIX record lock of its own (which network file systems keep too), so
//   that numbers go up one by one; a folder where the lock or the file
//   cannot be had still gets distinct numbers from the exclusive links.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/spool.h"

namespace platform::spool {
namespace {

constexpr const char* JobExtension = ".prn";
constexpr const char* LastNumberFile = ".last-job";

std::string numberedName(unsigned long number, const std::string& extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%06lu", number);
    return name + extension;
}

unsigned long highestJobNumber(const std::filesystem::path& folder) {
    unsigned long highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        highest = std::max(highest, jobFileNumber(entry.path()));
    }
    return highest;
}

bool writeAll(int descriptor, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// A temporary file of the folder holding the bytes, removed when it goes;
// its name is empty when it could not be written.
class TemporaryFile {
  public:
    TemporaryFile(const std::filesystem::path& folder, std::string_view bytes)
        : name_((folder / ".job-XXXXXX").string()) {
        const int descriptor = mkstemp(name_.data());
        if (descriptor < 0) {
            name_.clear();
            return;
        }
        // The permissions any new file of the user gets, not mkstemp's private ones.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, 0666 & ~mask);
        const bool written = writeAll(descriptor, bytes);
        if (close(descriptor) != 0 || !written) {
            unlink(name_.c_str());
            name_.clear();
        }
    }
    ~TemporaryFile() {
        if (!name_.empty()) {
            unlink(name_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool written() const { return !name_.empty(); }

    enum class Link { Made, NameTaken, Failed };
    // Links the file under `name`, never replacing what is there. A link
    // reported as taken may have been made all the same (a network file
    // system that retried it after losing the reply): the file's link count
    // tells.
    Link linkAs(const std::filesystem::path& name) const {
        if (link(name_.c_str(), name.c_str()) == 0) {
            return Link::Made;
        }
        const int error = errno;
        struct stat status {};
        if (stat(name_.c_str(), &status) == 0 && status.st_nlink == 2) {
            return Link::Made;
        }
        return error == EEXIST ? Link::NameTaken : Link::Failed;
    }

  private:
    std::string name_;
};

// .last-job of a folder, locked while it lives.
class LastNumber {
  public:
    explicit LastNumber(const std::filesystem::path& folder)
        : descriptor_(open((folder / LastNumberFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        while (descriptor_ >= 0 && fcntl(descriptor_, F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {
        }
    }
    ~LastNumber() {
        if (descriptor_ >= 0) {
            close(descriptor_); // the lock goes with it
        }
    }
    LastNumber(const LastNumber&) = delete;
    LastNumber& operator=(const LastNumber&) = delete;

    // 0 when none was kept, or the file cannot be read.
    unsigned long read() const {
        char text[32];
        const ssize_t size = descriptor_ >= 0 ? pread(descriptor_, text, sizeof text, 0) : -1;
        unsigned long number = 0;
        if (size <= 0 || text[size - 1] != '\n' ||
            std::from_chars(text, text + size - 1, number).ptr != text + size - 1) {
            return 0;
        }
        return number;
    }

    // Written in place: the lock belongs to this very file, so it is never
    // replaced.
    void write(unsigned long number) const {
        const std::string text = numberedName(number, "\n");
        if (descriptor_ >= 0 &&
            pwrite(descriptor_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
            [[maybe_unused]] const int cut =
                ftruncate(descriptor_, static_cast<off_t>(text.size()));
        }
    }

  private:
    int descriptor_;
};

struct NamedTemporary {
    std::string extension;
    const TemporaryFile* file;
};

// Links every file under the number, the job file last. Taken when one of
// the names is there already; what was linked for the number is removed
// again unless all of them were.
TemporaryFile::Link linkUnderNumber(const std::filesystem::path& folder, unsigned long number,
                                    const std::vector<NamedTemporary>& files) {
    std::vector<std::filesystem::path> linked;
    for (const NamedTemporary& file : files) {
        const std::filesystem::path name = folder / numberedName(number, file.extension);
        const TemporaryFile::Link result = file.file->linkAs(name);
        if (result != TemporaryFile::Link::Made) {
            for (const std::filesystem::path& made : linked) {
                unlink(made.c_str());
            }
            return result;
        }
        linked.push_back(name);
    }
    return TemporaryFile::Link::Made;
}

} // namespace

unsigned long jobFileNumber(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    if (file.extension() != JobExtension || stem.size() < 6 ||
        stem.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::strtoul(stem.c_str(), nullptr, 10);
}

std::filesystem::path storeNumberedJob(const std::filesystem::path& folder,
                                       const std::vector<char>& bytes,
                                       const std::vector<JobCompanion>& companions) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {};
    }
    std::vector<std::unique_ptr<TemporaryFile>> temporaries;
    std::vector<NamedTemporary> files;
    for (const JobCompanion& companion : companions) {
        temporaries.push_back(std::make_unique<TemporaryFile>(folder, companion.content));
        files.push_back({companion.extension, temporaries.back().get()});
    }
    temporaries.push_back(
        std::make_unique<TemporaryFile>(folder, std::string_view(bytes.data(), bytes.size())));
    files.push_back({JobExtension, temporaries.back().get()});
    if (!std::ranges::all_of(temporaries, [](const auto& file) { return file->written(); })) {
        return {};
    }
    const LastNumber last(folder);
    for (unsigned long number = std::max(last.read(), highestJobNumber(folder)) + 1;; ++number) {
        switch (linkUnderNumber(folder, number, files)) {
        case TemporaryFile::Link::Made:
            last.write(number);
            return folder / numberedName(number, JobExtension);
        case TemporaryFile::Link::NameTaken:
            continue;
        case TemporaryFile::Link::Failed:
            return {};
        }
    }
}

} // namespace platform::spool
