// GDI print jobs: OpenJob, WriteSpool, CloseJob and DeleteJob.
//
// A job is printed to a port ("LPT1:" to "LPT3:", the colon optional, in
// any case) or to a file named by a DOS path. It collects its bytes in
// memory until it is closed; closing delivers it (job_delivery.h). Job
// handles are small positive numbers, never SP_ERROR, unique among the open
// jobs. A job whose delivery fails stays open, so its bytes are not lost:
// the caller may close it again or delete it. Jobs still open when the
// session ends are discarded.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "job_delivery.h"
#include "platform/dos_namespace.h"
#include "platform/session.h"
#include "win/gdi.h"

namespace {

struct PrintJob {
    HPJOB handle;
    platform::spool::FinishedJob content;
    std::optional<std::filesystem::path> file; // printed to a file, not a port
};
std::vector<PrintJob> jobs;
HPJOB nextHandle = 1;

constexpr HPJOB LAST_HANDLE = 0x7FFF;

// "LPT1:" gives "LPT1"; any device name "LPTn" or "COMn" (the colon
// optional, in any case) counts as a port; anything else gives nothing.
std::optional<std::string> portName(const std::string& output) {
    std::string name = output;
    if (!name.empty() && name.back() == ':') {
        name.pop_back();
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool device = name.size() >= 4 && (name.starts_with("LPT") || name.starts_with("COM")) &&
                        name.find_first_not_of("0123456789", 3) == std::string::npos;
    return device ? std::optional(name) : std::nullopt;
}

PrintJob* findJob(HPJOB handle) {
    const auto found = std::find_if(jobs.begin(), jobs.end(),
                                    [handle](const auto& job) { return job.handle == handle; });
    return found != jobs.end() ? &*found : nullptr;
}

HPJOB freeHandle() {
    while (findJob(nextHandle) != nullptr) {
        nextHandle = nextHandle == LAST_HANDLE ? 1 : static_cast<HPJOB>(nextHandle + 1);
    }
    const HPJOB handle = nextHandle;
    nextHandle = nextHandle == LAST_HANDLE ? 1 : static_cast<HPJOB>(nextHandle + 1);
    return handle;
}

void discardJobs() {
    jobs.clear();
    nextHandle = 1;
    platform::spool::forgetDeliveries();
}

[[maybe_unused]] const bool registered = [] {
    platform::addSessionEndHook(discardJobs);
    return true;
}();

} // namespace

// output: a port, or the DOS path of a file that the job will replace (its
// folder must exist).
HPJOB OpenJob(LPCSTR output, LPCSTR documentName, HDC) {
    if (output == nullptr || !platform::sessionStarted() || jobs.size() >= LAST_HANDLE) {
        return SP_ERROR;
    }
    PrintJob job{0, {"", documentName != nullptr ? documentName : "", {}}, std::nullopt};
    if (const auto port = portName(output)) {
        if (!platform::spool::isPortName(*port)) {
            return SP_ERROR;
        }
        job.content.port = *port;
    } else {
        job.file = platform::hostPath(output);
        std::error_code error;
        if (!job.file || std::filesystem::is_directory(*job.file, error)) {
            return SP_ERROR;
        }
    }
    job.handle = freeHandle();
    jobs.push_back(std::move(job));
    return jobs.back().handle;
}

INT WriteSpool(HPJOB job, LPCSTR data, INT count) {
    PrintJob* open = findJob(job);
    if (open == nullptr || count < 0 || (data == nullptr && count > 0)) {
        return SP_ERROR;
    }
    open->content.bytes.insert(open->content.bytes.end(), data, data + count);
    return count;
}

// The job leaves the table while it is delivered, so a router that prints
// jobs of its own cannot disturb it.
INT CloseJob(HPJOB job) {
    const auto found = std::find_if(jobs.begin(), jobs.end(),
                                    [job](const auto& open) { return open.handle == job; });
    if (found == jobs.end()) {
        return SP_ERROR;
    }
    PrintJob closing = std::move(*found);
    jobs.erase(found);
    const bool delivered = closing.file
                               ? platform::spool::deliverToFile(closing.content, *closing.file)
                               : platform::spool::deliver(closing.content);
    if (!delivered) {
        jobs.push_back(std::move(closing));
        return SP_ERROR;
    }
    return 1;
}

INT DeleteJob(HPJOB job, INT) {
    if (findJob(job) == nullptr) {
        return SP_ERROR;
    }
    std::erase_if(jobs, [job](const auto& open) { return open.handle == job; });
    return 1;
}
