// Print queue folders: jobs routed from captured ports are stored here,
// and hosts list them (layout in nwshell/queue_jobs.h).
#include "queue_store.h"

#include <algorithm>

#include "nwshell/network.h"
#include "nwshell/queue_jobs.h"
#include "nwshell/shell.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "platform/spool.h"
#include "shell_internal.h"

namespace nwshell {
namespace {

constexpr const char* MetadataExtension = ".inf";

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

} // namespace

std::filesystem::path queueFolder(const std::string& server, const std::string& queue) {
    const Server* attached = serverNamed(server);
    const std::filesystem::path& folder =
        attached != nullptr ? attached->folder : platform::workstationHome();
    return folder / "queues" / server / queue;
}

std::vector<QueueJob> queueJobs(const std::string& server, const std::string& queue) {
    std::vector<QueueJob> jobs;
    const std::filesystem::path folder = queueFolder(server, queue);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const unsigned long number = platform::spool::jobFileNumber(entry.path());
        if (number == 0) {
            continue;
        }
        // Without a metadata file that can be read, the details stay empty.
        platform::IniFile metadata;
        std::string ignored;
        metadata.load(std::filesystem::path(entry.path()).replace_extension(MetadataExtension),
                      ignored);
        jobs.push_back({server, queue, number, entry.path(), metadata.get("Job", "Name", ""),
                        metadata.get("Job", "User", ""), metadata.get("Job", "Time", ""),
                        metadata.get("Job", "Port", "")});
    }
    std::sort(jobs.begin(), jobs.end(),
              [](const QueueJob& a, const QueueJob& b) { return a.number < b.number; });
    return jobs;
}

std::optional<std::filesystem::path>
detail::routeToCapturedQueue(const platform::spool::FinishedJob& job) {
    const int device = lptDeviceOf(job.port);
    if (device < 0) {
        return std::nullopt;
    }
    // A capture that cannot be read leaves the job nowhere: its port may be
    // captured, so the port folder is no place for it either.
    const std::optional<DeviceCapture> capture = readDeviceCapture(device);
    if (!capture) {
        return std::filesystem::path();
    }
    const auto queue = queueOf(*capture);
    if (!queue) {
        return std::nullopt;
    }
    const Server* server = serverNamed(queue->first);
    platform::IniFile metadata;
    metadata.set("Job", "Name", metadataValue(job.documentName));
    metadata.set("Job", "User", server != nullptr ? server->loginName : "");
    metadata.set("Job", "Time", currentTimeText());
    metadata.set("Job", "Port", "LPT" + std::to_string(device + 1));
    const std::filesystem::path folder = queueFolder(queue->first, queue->second);
    const std::filesystem::path stored = platform::spool::storeNumberedJob(
        folder, job.bytes, {{MetadataExtension, metadata.text()}});
    if (stored.empty()) {
        noteFileFailure(folder.string() + ": the job cannot be stored in the queue's folder");
    }
    return stored;
}

} // namespace nwshell
