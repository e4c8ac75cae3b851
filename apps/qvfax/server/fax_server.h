// The fax server's reader: takes the jobs of fax queues, hands each of
// their recipients to HylaFAX as a fax job of its own, follows those jobs
// to their end, and keeps what it learns in each job's status file (see
// fax_status.h). A job whose recipients have all ended leaves its queue
// for the queue's record of finished jobs.
//
// Work is done in passes. A pass takes the jobs no other server holds
// (job_claims.h), submits every recipient that is not yet submitted, reads
// HylaFAX's queues once, and moves on what changed. Each step is written
// to the status file before the next begins, so a server stopped at any
// moment, and started again, submits nothing twice and loses nothing:
//   - a recipient is marked `submitting` before its job is made at
//     HylaFAX, and the HylaFAX job id is written as soon as it is known;
//   - a recipient found `submitting` is looked for at HylaFAX by its id and
//     tag first, and submitted only when HylaFAX does not have it.
// HylaFAX drops a job that was made and never submitted when its
// connection ends, so one that a stopped server began is never sent.
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvfax/render/render.h"
#include "qvfax/server/fax_mapping.h"
#include "qvfax/server/fax_status.h"
#include "qvfax/server/hfaxd_client.h"
#include "qvfax/server/job_claims.h"
#include "qvfax/server/job_document.h"

namespace qvfax::server {

struct ServerSettings {
    HfaxdAddress address;
    std::string user;
    FaxOptions fax;
    // Paper and limits for what is drawn (text, pictures, cover pages);
    // its encoding that of a text document.
    render::DocumentOptions document;
    std::chrono::milliseconds timeout{15000};
};

struct ServedQueue {
    std::string server;
    std::string queue;
    // Only this job of the queue is taken (`send --wait` serving its own).
    std::optional<unsigned long> onlyJob;
    std::string name() const { return server + "/" + queue; }
};

// What a server reports as it goes: one event for each step of a job and
// each change a user would see.
struct ServerEvent {
    enum class Kind {
        Taken,       // a job is the server's now
        Submitted,   // a recipient is a HylaFAX job
        Progress,    // a recipient's state changed
        NotSent,     // a recipient (or the whole job) cannot be sent
        Finished,    // every recipient ended; the job left the queue
        Removed,     // the job was removed from its queue
        Unreachable, // HylaFAX cannot be reached; jobs stay queued
        Reachable,   // HylaFAX answers again
        Problem,     // something went wrong that the server carries on after
    };
    Kind kind;
    std::string job; // SERVER/QUEUE/NUMBER, empty for the server itself
    std::optional<RecipientStatus> recipient;
    std::optional<FaxState> jobState; // for Finished
    std::string message;
};

const char* eventKindName(ServerEvent::Kind kind);

class FaxServer {
  public:
    using EventSink = std::function<void(const ServerEvent&)>;

    FaxServer(ServerSettings settings, std::vector<ServedQueue> queues, EventSink events);
    ~FaxServer();

    // One pass; `takeNewJobs` false only follows the jobs held already.
    // Returns how many jobs the server holds after it.
    std::size_t pass(bool takeNewJobs = true);
    // Whether HylaFAX answered in the last pass that needed it.
    bool reachable() const { return reachable_; }

  private:
    struct HeldJob {
        const ServedQueue* queue;
        unsigned long number;
        std::filesystem::path jobFile;
        JobStatus status;
    };

    void takeNewJobs(const ServedQueue& queue, std::time_t now);
    std::optional<JobStatus> newStatus(const ServedQueue& queue, unsigned long number,
                                       const std::filesystem::path& jobFile, std::time_t now);
    bool connect();
    void submitPending(HeldJob& held, std::time_t now);
    // The recipients not yet at HylaFAX fail, all for one reason.
    void failUnsubmitted(HeldJob& held, const std::string& reason, std::time_t now);
    void submitRecipient(HeldJob& held, RecipientStatus& recipient, const std::string& bytes,
                         const FaxDocument& document, std::time_t now);
    bool recoverSubmission(RecipientStatus& recipient);
    void followJobs(std::time_t now);
    void withdraw(HeldJob& held, std::time_t now);
    void finish(HeldJob& held, std::time_t now);
    void save(HeldJob& held);
    void release(const HeldJob& held);
    void report(ServerEvent event);
    void lostServer(const HfaxdError& error);

    ServerSettings settings_;
    std::vector<ServedQueue> queues_;
    EventSink events_;
    std::map<std::string, std::unique_ptr<JobClaims>> claims_; // by queue name
    std::map<std::string, HeldJob> held_;                      // by job name
    std::optional<HfaxdClient> client_;
    bool reachable_ = true;
};

} // namespace qvfax::server
