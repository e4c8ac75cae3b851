// The job status file (see fax_status.h).
#include "qvfax/server/fax_status.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>

#include "platform/host_files.h"

namespace qvfax::server {

namespace {

// A status file is small; anything larger is not one.
constexpr std::uintmax_t StatusFileLimit = 4 << 20;

// The position is the enumerator's value: faxStateName indexes with it and stateNamed casts it
// back, so "sending" at index 2 stands for FaxState 2. The order has to follow FaxState, and the
// words are stored in status files, so changing one makes older files unreadable.
constexpr std::array<const char*, 6> StateNames = {"pending",  "waiting", "sending",
                                                   "retrying", "done",    "failed"};

FaxState stateNamed(const std::string& name) {
    for (std::size_t index = 0; index < StateNames.size(); ++index) {
        if (name == StateNames[index]) {
            return static_cast<FaxState>(index);
        }
    }
    // Thrown as a JSON error so that readStatusFile catches it together with malformed JSON and
    // wrong types.
    throw nlohmann::json::other_error::create(501, "no fax state \"" + name + "\"", nullptr);
}

nlohmann::json timeJson(const std::optional<std::time_t>& time) {
    return time ? nlohmann::json(static_cast<long long>(*time)) : nlohmann::json(nullptr);
}

// A missing key counts as null here, unlike the at() lookups in statusFromJson, so a time can be
// absent without making the file unreadable.
std::optional<std::time_t> timeFrom(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return std::nullopt;
    }
    return static_cast<std::time_t>(found->get<long long>());
}

// How far along a state is, for the summary: the furthest wins.
int progress(FaxState state) {
    switch (state) {
    case FaxState::Sending:
        return 4;
    case FaxState::Retrying:
        return 3;
    case FaxState::Waiting:
        return 2;
    case FaxState::Pending:
        return 1;
    case FaxState::Done:
    case FaxState::Failed:
        // Ended states rank below Pending, so in summary they cannot win over a recipient that is
        // still open.
        return 0;
    }
    return 0;
}

} // namespace

const char* faxStateName(FaxState state) {
    return StateNames[static_cast<std::size_t>(state)];
}

bool hasEnded(FaxState state) {
    return state == FaxState::Done || state == FaxState::Failed;
}

// Inode and size together tell whether a path still holds the same job file. No value means that
// stat failed, which the server's passes treat as a removed job.
std::optional<JobFileIdentity> jobFileIdentity(const std::filesystem::path& jobFile) {
    struct stat found {};
    if (stat(jobFile.c_str(), &found) != 0) {
        return std::nullopt;
    }
    return JobFileIdentity{static_cast<unsigned long long>(found.st_ino),
                           static_cast<unsigned long long>(found.st_size)};
}

// True for an empty list. The server relies on this to finish a job that failed before it had
// recipients.
bool JobStatus::allEnded() const {
    return std::all_of(recipients.begin(), recipients.end(),
                       [](const RecipientStatus& r) { return hasEnded(r.state); });
}

FaxState JobStatus::summary() const {
    if (!failure.empty()) {
        return FaxState::Failed;
    }
    if (allEnded()) {
        const bool failed = std::any_of(recipients.begin(), recipients.end(),
                                        [](const auto& r) { return r.state == FaxState::Failed; });
        // One failed recipient makes the whole job failed, even if the others are done. An empty
        // list is failed too, since nothing was sent.
        return failed || recipients.empty() ? FaxState::Failed : FaxState::Done;
    }
    // Some recipients are still open here. With one done (0), one waiting (2) and one retrying
    // (3), the job shows as retrying.
    FaxState furthest = FaxState::Pending;
    for (const RecipientStatus& recipient : recipients) {
        if (progress(recipient.state) > progress(furthest)) {
            furthest = recipient.state;
        }
    }
    return furthest;
}

// The keys must stay in step with statusFromJson. Optional values are written as null and not left
// out, because hylafaxJob is read back with at(), which needs the key.
nlohmann::json statusJson(const JobStatus& status) {
    nlohmann::json recipients = nlohmann::json::array();
    for (const RecipientStatus& r : status.recipients) {
        recipients.push_back(
            {{"place", r.place},
             {"name", r.name},
             {"dial", r.dial},
             {"tag", r.tag},
             {"state", faxStateName(r.state)},
             {"submitting", r.submitting},
             {"hylafaxJob", r.hylafaxJob ? nlohmann::json(*r.hylafaxJob) : nlohmann::json(nullptr)},
             {"pages", r.pages},
             {"totalPages", r.totalPages},
             {"tries", r.tries},
             {"reason", r.reason},
             {"nextTry", timeJson(r.nextTry)},
             {"submitted", timeJson(r.submitted)},
             {"started", timeJson(r.started)},
             {"ended", timeJson(r.ended)}});
    }
    return {{"job", status.job},
            {"claim", status.claim},
            {"jobFile", {{"inode", status.jobFile.inode}, {"bytes", status.jobFile.bytes}}},
            {"name", status.name},
            {"user", status.user},
            {"time", status.time},
            {"failure", status.failure},
            {"recipients", recipients},
            {"ended", timeJson(status.ended)}};
}

// at() throws on a missing key and get on a wrong type, and either one makes the whole file count
// as unreadable. A new key read with at() would therefore turn away the status files already on
// disk, and their jobs would be taken as new ones; timeFrom shows the tolerant way.
JobStatus statusFromJson(const nlohmann::json& json) {
    JobStatus status;
    status.job = json.at("job").get<std::string>();
    status.claim = json.at("claim").get<std::string>();
    status.jobFile.inode = json.at("jobFile").at("inode").get<unsigned long long>();
    status.jobFile.bytes = json.at("jobFile").at("bytes").get<unsigned long long>();
    status.name = json.at("name").get<std::string>();
    status.user = json.at("user").get<std::string>();
    status.time = json.at("time").get<std::string>();
    status.failure = json.at("failure").get<std::string>();
    status.ended = timeFrom(json, "ended");
    for (const nlohmann::json& r : json.at("recipients")) {
        RecipientStatus recipient;
        recipient.place = r.at("place").get<int>();
        recipient.name = r.at("name").get<std::string>();
        recipient.dial = r.at("dial").get<std::string>();
        recipient.tag = r.at("tag").get<std::string>();
        recipient.state = stateNamed(r.at("state").get<std::string>());
        recipient.submitting = r.at("submitting").get<bool>();
        if (!r.at("hylafaxJob").is_null()) {
            recipient.hylafaxJob = r.at("hylafaxJob").get<unsigned long>();
        }
        recipient.pages = r.at("pages").get<int>();
        recipient.totalPages = r.at("totalPages").get<int>();
        recipient.tries = r.at("tries").get<int>();
        recipient.reason = r.at("reason").get<std::string>();
        recipient.nextTry = timeFrom(r, "nextTry");
        recipient.submitted = timeFrom(r, "submitted");
        recipient.started = timeFrom(r, "started");
        recipient.ended = timeFrom(r, "ended");
        status.recipients.push_back(std::move(recipient));
    }
    return status;
}

// replace_extension changes the path it is called on, so a copy is made. The status file lies
// beside the job file and differs from it in the extension alone.
std::filesystem::path statusFileOf(const std::filesystem::path& jobFile) {
    return std::filesystem::path(jobFile).replace_extension(".fax");
}

std::filesystem::path doneFolderOf(const std::filesystem::path& queueFolder) {
    return queueFolder / "done";
}

// A file that cannot be read, is over the limit or does not parse gives no value; the reason is
// dropped, so callers see no difference from a missing file.
std::optional<JobStatus> readStatusFile(const std::filesystem::path& statusFile) {
    std::string error;
    const std::optional<std::string> bytes =
        platform::readRegularFile(statusFile, StatusFileLimit, error);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return statusFromJson(nlohmann::json::parse(*bytes));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<JobStatus> readJobStatus(const std::filesystem::path& jobFile) {
    std::optional<JobStatus> status = readStatusFile(statusFileOf(jobFile));
    const std::optional<JobFileIdentity> identity = jobFileIdentity(jobFile);
    // Numbers can be used again, so a status file may belong to an earlier job. It counts when the
    // inode and size stored in it match the job file there now; otherwise the job is treated as
    // new.
    if (!status || !identity || !(status->jobFile == *identity)) {
        return std::nullopt;
    }
    return status;
}

bool writeStatusFile(const std::filesystem::path& statusFile, const JobStatus& status,
                     std::string& error) {
    return platform::replaceFileContent(statusFile, statusJson(status).dump(1) + "\n", error);
}

std::vector<JobStatus> finishedJobs(const std::filesystem::path& queueFolder) {
    std::vector<JobStatus> jobs;
    std::error_code error;
    // With the error code, a folder that does not exist yet gives an empty walk and not an
    // exception, so a queue without finished jobs returns an empty list.
    for (const auto& entry :
         std::filesystem::directory_iterator(doneFolderOf(queueFolder), error)) {
        if (entry.path().extension() == ".fax") {
            // A record that cannot be read is passed over and the rest are still listed.
            if (std::optional<JobStatus> status = readStatusFile(entry.path())) {
                jobs.push_back(std::move(*status));
            }
        }
    }
    std::sort(jobs.begin(), jobs.end(), [](const JobStatus& a, const JobStatus& b) {
        // Oldest first, and a record without an end time comes before those with one, as an empty
        // optional is the smallest. Jobs that ended in the same second are ordered by name as
        // text, so number 10 comes before number 9.
        return std::tie(a.ended, a.job) < std::tie(b.ended, b.job);
    });
    return jobs;
}

} // namespace qvfax::server
