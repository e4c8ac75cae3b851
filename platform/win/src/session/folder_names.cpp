// The names of a few folders are kept, so that looking up a name that is
// not there (a journal beside a phonebook, looked for at every operation)
// does not list the folder each time.
//
// A folder's names are kept with the folder's device, inode and last
// modification and change times, and are used only while the folder still
// has all four: an entry made, removed or renamed gives the folder new
// times. That holds only when such a change cannot be given the times the
// folder already had: the file system takes them from a clock that may lag
// by a tick, and some file systems keep whole (even) seconds. So names are
// kept only when the folder's times were older, by more than that, than
// the moment before it was looked at; a folder changed just now is listed
// at every lookup until it settles.
#include "folder_names.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "../profile/text_case.h"

namespace platform::kernel {
namespace {

struct Stamp {
    dev_t device;
    ino_t inode;
    timespec modified;
    timespec changed;

    bool operator==(const Stamp& other) const {
        return device == other.device && inode == other.inode &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct Listing {
    std::filesystem::path folder;
    Stamp stamp{};
    std::vector<std::string> names;
};

constexpr std::size_t KEPT_LISTINGS = 8;
std::array<Listing, KEPT_LISTINGS> kept;
std::size_t nextReplaced = 0;

constexpr std::int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;
// Longer than a tick of the clock file systems take times from.
constexpr std::int64_t FINE_MARGIN = 50'000'000;
// Longer than the two seconds of the coarsest file systems.
constexpr std::int64_t COARSE_MARGIN = 3 * NANOSECONDS_PER_SECOND;

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * NANOSECONDS_PER_SECOND + time.tv_nsec;
}

std::optional<Stamp> stampOf(const std::filesystem::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return Stamp{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
}

// Whether any change of the folder after `before` is sure to give it times
// other than the stamp's.
bool settled(const Stamp& stamp, const timespec& before) {
    const bool fine = stamp.modified.tv_nsec != 0 && stamp.changed.tv_nsec != 0;
    const std::int64_t latest = nanoseconds(before) - (fine ? FINE_MARGIN : COARSE_MARGIN);
    return nanoseconds(stamp.modified) < latest && nanoseconds(stamp.changed) < latest;
}

std::vector<std::string> listNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::optional<std::string> firstMatch(const std::vector<std::string>& names,
                                      std::string_view name) {
    const std::string* found = nullptr;
    for (const std::string& entryName : names) {
        if (equalNoCase(entryName, name) && (found == nullptr || entryName < *found)) {
            found = &entryName;
        }
    }
    return found == nullptr ? std::nullopt : std::optional<std::string>(*found);
}

} // namespace

std::optional<std::string> findNameNoCase(const std::filesystem::path& folder,
                                          std::string_view name) {
    timespec before{};
    ::clock_gettime(CLOCK_REALTIME, &before);
    const std::optional<Stamp> stamp = stampOf(folder);
    if (stamp) {
        for (const Listing& listing : kept) {
            if (listing.stamp == *stamp && listing.folder == folder) {
                return firstMatch(listing.names, name);
            }
        }
    }
    std::vector<std::string> names = listNames(folder);
    std::optional<std::string> found = firstMatch(names, name);
    if (stamp && settled(*stamp, before)) {
        kept[nextReplaced] = {folder, *stamp, std::move(names)};
        nextReplaced = (nextReplaced + 1) % KEPT_LISTINGS;
    }
    return found;
}

void forgetFolderNames() {
    kept.fill({});
    nextReplaced = 0;
}

} // namespace platform::kernel
