// What the fax server knows of a queued job: for each recipient its
// HylaFAX job and how far it got. The server writes it as NNNNNN.fax
// beside the job's NNNNNN.prn and NNNNNN.inf (the network shell writes the
// .inf; the .fax is the server's alone), replaced whole each time, so a
// reader never sees half of one. It is JSON:
//
//   {"job": "FS1/FAXQ/7", "claim": "3f9c...", "jobFile": {"inode": N,
//    "bytes": N}, "name": ..., "user": ..., "time": ..., "failure": "",
//    "recipients": [{"place": 1, "name": "ACME", "dial": "5551234",
//      "tag": "qvfax:...", "state": "sending", "submitting": false,
//      "hylafaxJob": 12, "pages": 1, "totalPages": 2, "tries": 1,
//      "reason": "", "nextTry": null, "submitted": T, "started": T,
//      "ended": null}], "ended": null}
//
// `jobFile` tells the job it belongs to from a later job that the queue
// gave the same number. `submitting` marks a recipient whose submission
// began: a server that stopped there asks HylaFAX for the job by its tag
// before it submits anything. Times are seconds since the epoch.
//
// A job whose recipients have all ended leaves the queue; its record goes
// to the queue's done/ folder as NNNNNN-CLAIM.fax.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qvfax::server {

// The six states a recipient is shown in.
enum class FaxState { Pending, Waiting, Sending, Retrying, Done, Failed };

const char* faxStateName(FaxState state);
bool hasEnded(FaxState state);

struct RecipientStatus {
    int place = 0;
    std::string name;
    std::string dial;
    std::string tag;
    FaxState state = FaxState::Pending;
    bool submitting = false;
    std::optional<unsigned long> hylafaxJob;
    int pages = 0; // sent
    int totalPages = 0;
    int tries = 0;
    std::string reason;
    std::optional<std::time_t> nextTry, submitted, started, ended;
};

// The identity of a job file: a later job under the same number is
// another file.
struct JobFileIdentity {
    unsigned long long inode = 0;
    unsigned long long bytes = 0;
    bool operator==(const JobFileIdentity&) const = default;
};
std::optional<JobFileIdentity> jobFileIdentity(const std::filesystem::path& jobFile);

struct JobStatus {
    std::string job; // SERVER/QUEUE/NUMBER
    std::string claim;
    JobFileIdentity jobFile;
    std::string name, user, time; // from the job's metadata, UTF-8
    std::string failure;          // the job as a whole could not be sent
    std::vector<RecipientStatus> recipients;
    std::optional<std::time_t> ended;

    // The state that sums up the recipients': failed when all ended and
    // one failed, else the furthest along of those still going.
    FaxState summary() const;
    bool allEnded() const;
};

nlohmann::json statusJson(const JobStatus& status);
// Throws nlohmann::json::exception for a document that is no status.
JobStatus statusFromJson(const nlohmann::json& json);

// The status file of a job file (NNNNNN.prn -> NNNNNN.fax).
std::filesystem::path statusFileOf(const std::filesystem::path& jobFile);
// The record of finished jobs of a queue folder.
std::filesystem::path doneFolderOf(const std::filesystem::path& queueFolder);

// The status of a job file: nothing when there is none, or it is damaged,
// or it belongs to an earlier job of that number.
std::optional<JobStatus> readJobStatus(const std::filesystem::path& jobFile);
std::optional<JobStatus> readStatusFile(const std::filesystem::path& statusFile);
// Written whole; false with the reason in `error`.
bool writeStatusFile(const std::filesystem::path& statusFile, const JobStatus& status,
                     std::string& error);

// The finished jobs of a queue folder, in the order they ended.
std::vector<JobStatus> finishedJobs(const std::filesystem::path& queueFolder);

} // namespace qvfax::server
