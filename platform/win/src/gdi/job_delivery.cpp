// Delivery of finished jobs: to a port folder, to the router that may take
// them elsewhere first, or to a file.
//
// File layout: ports/LPTn/NNNNNN.prn in the workstation home, one file per
// job holding exactly the job's bytes, numbered from 000001 upwards, each
// new job one above the highest number present. A job file appears whole:
// the bytes are written to a temporary file in the same folder, which is
// then linked under its number. Linking fails when another process took the
// number meanwhile, and the next number is tried, so no job overwrites
// another. A job printed to a file replaces that file, also atomically,
// or is written into a file that is no regular one (a device, a FIFO); see
// platform/host_files.h.
#include "job_delivery.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/host_files.h"
#include "platform/session.h"

namespace platform::spool {
namespace {

JobRouter router;
std::optional<std::filesystem::path> lastJob;

unsigned long highestJobNumber(const std::filesystem::path& folder) {
    unsigned long highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        highest = std::max(highest, jobFileNumber(entry.path()));
    }
    return highest;
}

std::string jobFileName(unsigned long number) {
    char name[32];
    std::snprintf(name, sizeof name, "%06lu.prn", number);
    return name;
}

bool writeAll(int descriptor, const std::vector<char>& bytes) {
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

// The job in a temporary file of the folder; "" when it cannot be written.
std::string writeTemporary(const std::filesystem::path& folder, const std::vector<char>& bytes) {
    std::string temporary = (folder / ".job-XXXXXX").string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return "";
    }
    // The permissions any new file of the user gets, not mkstemp's private ones.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    const bool written = writeAll(descriptor, bytes);
    if (close(descriptor) != 0 || !written) {
        unlink(temporary.c_str());
        return "";
    }
    return temporary;
}

} // namespace

bool isPortName(const std::string& port) {
    return port.size() == 4 && port.compare(0, 3, "LPT") == 0 && port[3] >= '1' && port[3] <= '3';
}

void setJobRouter(JobRouter newRouter) {
    router = std::move(newRouter);
}

unsigned long jobFileNumber(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    if (file.extension() != ".prn" || stem.size() < 6 ||
        stem.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::strtoul(stem.c_str(), nullptr, 10);
}

std::filesystem::path storeNumberedJob(const std::filesystem::path& folder,
                                       const std::vector<char>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {};
    }
    const std::string temporary = writeTemporary(folder, bytes);
    if (temporary.empty()) {
        return {};
    }
    std::filesystem::path stored;
    for (unsigned long number = highestJobNumber(folder) + 1;; ++number) {
        const auto candidate = folder / jobFileName(number);
        if (link(temporary.c_str(), candidate.c_str()) == 0) {
            stored = candidate;
            break;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    unlink(temporary.c_str());
    return stored;
}

std::filesystem::path deliverToPort(const FinishedJob& job) {
    if (!sessionStarted() || !isPortName(job.port)) {
        return {};
    }
    return storeNumberedJob(workstationHome() / "ports" / job.port, job.bytes);
}

std::optional<std::filesystem::path> lastDeliveredJob() {
    return lastJob;
}

bool deliverToFile(const FinishedJob& job, const std::filesystem::path& file) {
    std::string ignored;
    if (!replaceFileContent(file, std::string_view(job.bytes.data(), job.bytes.size()), ignored)) {
        return false;
    }
    lastJob = file;
    return true;
}

bool deliver(const FinishedJob& job) {
    std::optional<std::filesystem::path> stored;
    if (router) {
        stored = router(job);
    }
    if (!stored) {
        const auto file = deliverToPort(job);
        if (file.empty()) {
            return false;
        }
        stored = file;
    }
    lastJob = stored;
    return true;
}

void forgetDeliveries() {
    lastJob.reset();
}

} // namespace platform::spool
