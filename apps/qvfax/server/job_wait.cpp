// Waiting for a queued job's faxes (see job_wait.h).
#include "qvfax/server/job_wait.h"

#include <sstream>
#include <thread>

#include "qvfax/host/host.h"
#include "qvfax/server/fax_status.h"
#include "qvfax/server/queue_status.h"

namespace qvfax::server {

namespace {

constexpr auto PollInterval = std::chrono::milliseconds(500);

// The finished job's record, found by the job file it was made for.
std::optional<JobStatus> finishedRecord(const std::filesystem::path& jobFile,
                                        const std::string& jobName,
                                        const JobFileIdentity& identity) {
    // Name and identity must both match, so the record of another job that once had the same name
    // is not taken for this one.
    for (JobStatus& status : finishedJobs(jobFile.parent_path())) {
        if (status.job == jobName && status.jobFile == identity) {
            return std::move(status);
        }
    }
    return std::nullopt;
}

// The same text as the queue commands print. waitForFaxes compares it as a whole, so a change in
// the status that does not show in it prints nothing.
std::string progressText(const JobStatus& status) {
    std::ostringstream text;
    printJobStatus(status, text);
    return text.str();
}

} // namespace

JobStatus waitForFaxes(const std::filesystem::path& jobFile, const std::string& jobName,
                       std::ostream& progress, const std::function<void()>& beforeEachLook) {
    // Taken once, before the first look, and kept: it later tells whether the file at this path is
    // still the same job, and it finds the finished record after the file has gone.
    const std::optional<JobFileIdentity> identity = jobFileIdentity(jobFile);
    if (!identity) {
        throw UserError("job " + jobName + " left its queue before it could be followed");
    }
    std::string shown;
    auto show = [&](const JobStatus& status) {
        const std::string text = progressText(status);
        if (text != shown) {
            progress << jobName << ":\n" << text << std::flush;
            shown = text;
        }
    };
    bool waitingShown = false;
    for (;;) {
        // Runs before the status is read, so that what a pass of this process's own server changed
        // shows in the same round.
        if (beforeEachLook) {
            beforeEachLook();
        }
        // The order of the cases matters. A written status comes first; without one, an unchanged
        // file means that no server took the job yet. Only when the file is gone or is another
        // job's is the finished record looked for, and without a record the job counts as removed.
        if (std::optional<JobStatus> status = readJobStatus(jobFile)) {
            show(*status);
        } else if (jobFileIdentity(jobFile) == identity) {
            if (!waitingShown) {
                progress << jobName << ": waiting for the fax server to take it\n" << std::flush;
                waitingShown = true;
            }
        } else if (std::optional<JobStatus> done = finishedRecord(jobFile, jobName, *identity)) {
            show(*done);
            // The last state is shown before this check, so the user sees which recipient failed
            // before the error ends the wait.
            if (done->summary() != FaxState::Done) {
                throw UserError("not every fax of " + jobName + " was sent");
            }
            return std::move(*done);
        } else {
            throw UserError("job " + jobName + " was removed from its queue");
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

} // namespace qvfax::server
