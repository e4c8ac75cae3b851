// Print queue folders: jobs routed from captured ports are stored here,
// and hosts list them (layout in nwshell/queue_jobs.h).
#include "queue_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "nwshell/network.h"
#include "nwshell/queue_jobs.h"
#include "nwshell/shell.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "shell_internal.h"

namespace nwshell {
namespace {

constexpr const char* JobExtension = ".prn";
constexpr const char* MetadataExtension = ".inf";

// The number of a job file "NNNNNN.prn", 0 for any other file.
unsigned long jobNumber(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    if (file.extension() != JobExtension || stem.size() < 6 ||
        stem.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::strtoul(stem.c_str(), nullptr, 10);
}

std::string numberedName(unsigned long number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%06lu%s", number, extension);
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

// Writes the bytes aside and links them under the next free number;
// 0 when the job could not be stored.
unsigned long storeNumbered(const std::filesystem::path& folder, const std::vector<char>& bytes) {
    std::string temporary = (folder / ".job-XXXXXX").string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return 0;
    }
    const bool written = writeAll(descriptor, bytes);
    if (close(descriptor) != 0 || !written) {
        unlink(temporary.c_str());
        return 0;
    }
    unsigned long highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        highest = std::max(highest, jobNumber(entry.path()));
    }
    unsigned long stored = 0;
    for (unsigned long number = highest + 1;; ++number) {
        const auto candidate = folder / numberedName(number, JobExtension);
        if (link(temporary.c_str(), candidate.c_str()) == 0) {
            stored = number;
            break;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    unlink(temporary.c_str());
    return stored;
}

// A value for the metadata file: control characters (a line break above
// all) would end the line, so they are shown as "?".
std::string metadataValue(const std::string& text) {
    std::string value = text;
    for (char& c : value) {
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) {
            c = '?';
        }
    }
    return value;
}

const Server* serverNamed(const std::string& name) {
    for (const std::optional<Server>& server : network().connections) {
        if (server && server->name == name) {
            return &*server;
        }
    }
    return nullptr;
}

} // namespace

std::filesystem::path queueFolder(const std::string& server, const std::string& queue) {
    return platform::workstationHome() / "queues" / server / queue;
}

std::vector<QueueJob> queueJobs(const std::string& server, const std::string& queue) {
    std::vector<QueueJob> jobs;
    const std::filesystem::path folder = queueFolder(server, queue);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const unsigned long number = jobNumber(entry.path());
        if (number == 0) {
            continue;
        }
        QueueJob job{server, queue, number, entry.path()};
        platform::IniFile metadata;
        std::string ignored;
        if (metadata.load(folder / numberedName(number, MetadataExtension), ignored)) {
            job.name = metadata.get("Job", "Name", "");
            job.user = metadata.get("Job", "User", "");
            job.time = metadata.get("Job", "Time", "");
            job.port = metadata.get("Job", "Port", "");
        }
        jobs.push_back(std::move(job));
    }
    std::sort(jobs.begin(), jobs.end(),
              [](const QueueJob& a, const QueueJob& b) { return a.number < b.number; });
    return jobs;
}

std::optional<std::filesystem::path>
detail::routeToCapturedQueue(const platform::spool::FinishedJob& job) {
    const std::string port = upperCase(job.port);
    if (port.size() != 4 || port.compare(0, 3, "LPT") != 0 || port[3] < '1' ||
        port[3] > '0' + NW_LPT_DEVICES) {
        return std::nullopt;
    }
    const auto queue = capturedQueue(port[3] - '1');
    if (!queue) {
        return std::nullopt;
    }
    const std::filesystem::path folder = queueFolder(queue->first, queue->second);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::nullopt;
    }
    const unsigned long number = storeNumbered(folder, job.bytes);
    if (number == 0) {
        return std::nullopt;
    }
    const Server* server = serverNamed(queue->first);
    platform::IniFile metadata;
    metadata.set("Job", "Name", metadataValue(job.documentName));
    metadata.set("Job", "User", server != nullptr ? server->loginName : "");
    metadata.set("Job", "Time", currentTimeText());
    metadata.set("Job", "Port", port);
    std::string ignored;
    // The job itself is stored; a missing metadata file only leaves its
    // details unknown.
    metadata.save(folder / numberedName(number, MetadataExtension), ignored);
    return folder / numberedName(number, JobExtension);
}

} // namespace nwshell
