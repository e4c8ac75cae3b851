// Delivery of finished jobs: to a port folder, to the router that may take
// them elsewhere first, or to a file.
//
// File layout: ports/LPTn/NNNNNN.prn in the workstation home, one file per
// job holding exactly the job's bytes, stored as numbered_jobs.cpp stores
// them. A job printed to a file replaces that file atomically, or is
// written into a file that is no regular one (a device, a FIFO); see
// platform/host_files.h.
#include "job_delivery.h"

#include <string>

#include "platform/host_files.h"
#include "platform/session.h"

namespace platform::spool {
namespace {

JobRouter router;
std::optional<std::filesystem::path> lastJob;

} // namespace

bool isPortName(const std::string& port) {
    return port.size() == 4 && port.compare(0, 3, "LPT") == 0 && port[3] >= '1' && port[3] <= '3';
}

void setJobRouter(JobRouter newRouter) {
    router = std::move(newRouter);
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
    if (stored && stored->empty()) {
        return false;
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
