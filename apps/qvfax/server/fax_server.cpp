// The fax server's passes (see fax_server.h).
#include "qvfax/server/fax_server.h"

#include <algorithm>
#include <random>
#include <set>

#include "nwshell/queue_jobs.h"
#include "qvfax/host/host.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/job/job_decoder.h"
#include "qvfax/server/fax_progress.h"
#include "qvfax/server/job_document.h"

namespace qvfax::server {

namespace {

// Moves queue jobs to HylaFAX and out again as records of finished jobs. FaxServer::pass drives
// it: it claims new jobs into held_, withdraws those whose file is gone or replaced, submits and
// follows recipients through client_, and last files the ended jobs and lets go of their claims.
// held_ is the working state, keyed by job name; save() copies an entry to its status file, which
// takeNewJobs reads back after a restart. client_ is empty between passes, and an error that means
// HylaFAX is unreachable ends in lostServer, which drops the session.
std::string jobNameOf(const ServedQueue& queue, unsigned long number) {
    return queue.name() + "/" + std::to_string(number);
}

// Two draws make 24 hex digits: 16 from the whole first number and 8 from the second, whose mask
// keeps the low 32 bits so that %08llx cannot run longer. With the closing zero that is 25 of the
// 40 bytes. The token is kept in the status file and finish puts it in the record's name, so a
// resumed job has to keep the one it was given.
std::string newClaimToken() {
    std::random_device random;
    std::uniform_int_distribution<unsigned long long> draw;
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%08llx", draw(random), draw(random) & 0xFFFFFFFFull);
    return text;
}

// The two callers treat a UserError from here differently: newStatus makes it the job's failure,
// submitPending leaves the job for the next pass to look at.
std::string readJobBytes(const std::filesystem::path& jobFile) {
    return readInputFile(jobFile.string(), "job ");
}

} // namespace

const char* eventKindName(ServerEvent::Kind kind) {
    switch (kind) {
    case ServerEvent::Kind::Taken:
        return "taken";
    case ServerEvent::Kind::Submitted:
        return "submitted";
    case ServerEvent::Kind::Progress:
        return "progress";
    case ServerEvent::Kind::NotSent:
        return "not-sent";
    case ServerEvent::Kind::Finished:
        return "finished";
    case ServerEvent::Kind::Removed:
        return "removed";
    case ServerEvent::Kind::Unreachable:
        return "unreachable";
    case ServerEvent::Kind::Reachable:
        return "reachable";
    case ServerEvent::Kind::Problem:
        return "problem";
    }
    // Reached by a value outside the enum. The switch has no default, so a compiler can warn when
    // a new kind is left out.
    return "?";
}

FaxServer::FaxServer(ServerSettings settings, std::vector<ServedQueue> queues, EventSink events)
    : settings_(std::move(settings)), queues_(std::move(queues)), events_(std::move(events)) {}

FaxServer::~FaxServer() = default;

// The sink may be empty, and calling an empty std::function would throw. It runs in the middle of
// a pass, often while held_ is being walked, so it must not start another pass.
void FaxServer::report(ServerEvent event) {
    if (events_) {
        events_(event);
    }
}

// A failed write becomes a Problem event and the caller goes on; the state in memory stays the
// newer one until the next save.
void FaxServer::save(HeldJob& held) {
    std::string error;
    if (!writeStatusFile(statusFileOf(held.jobFile), held.status, error)) {
        report({ServerEvent::Kind::Problem, held.status.job, std::nullopt, std::nullopt,
                "cannot write the job's status: " + error});
    }
}

// at() relies on takeNewJobs having made the queue's entry in claims_ before it held any job of
// that queue.
void FaxServer::release(const HeldJob& held) {
    claims_.at(held.queue->name())->release(held.number);
}

void FaxServer::lostServer(const HfaxdError& error) {
    client_.reset();
    // What waits for its submission says why it still waits.
    for (auto& [name, held] : held_) {
        bool changed = false;
        for (RecipientStatus& recipient : held.status.recipients) {
            // Recipients that have a HylaFAX id keep their reason, since HylaFAX may be working on
            // them already. The comparison with the old reason avoids rewriting the status files
            // on every pass of a long outage.
            if (!hasEnded(recipient.state) && !recipient.hylafaxJob &&
                recipient.reason != error.what()) {
                recipient.reason = error.what();
                changed = true;
            }
        }
        if (changed) {
            save(held);
        }
    }
    // Reported on the change from reachable to unreachable, so an outage over many passes gives
    // one event; connect reports the way back in the same manner.
    if (reachable_) {
        report({ServerEvent::Kind::Unreachable, "", std::nullopt, std::nullopt,
                std::string(error.what()) + "; jobs stay queued"});
    }
    reachable_ = false;
}

bool FaxServer::connect() {
    if (client_) {
        return true;
    }
    try {
        // emplace can succeed and login still throw. The client is then present but not logged in,
        // and lostServer has to clear it, or the next connect would take it for a usable session.
        client_.emplace(settings_.address, settings_.timeout);
        client_->login(settings_.user);
    } catch (const HfaxdError& error) {
        lostServer(error);
        return false;
    }
    if (!reachable_) {
        report({ServerEvent::Kind::Reachable, "", std::nullopt, std::nullopt,
                "the fax server at " + settings_.address.text() + " answers again"});
    }
    reachable_ = true;
    return true;
}

std::optional<JobStatus> FaxServer::newStatus(const ServedQueue& queue, unsigned long number,
                                              const std::filesystem::path& jobFile,
                                              std::time_t now) {
    // The identity is taken before the contents are read. A file replaced after this point no
    // longer matches it, and pass withdraws the job instead of sending the wrong one.
    const std::optional<JobFileIdentity> identity = jobFileIdentity(jobFile);
    if (!identity) {
        return std::nullopt; // gone between the listing and the claim
    }
    JobStatus status;
    status.job = jobNameOf(queue, number);
    status.claim = newClaimToken();
    status.jobFile = *identity;
    for (const nwshell::QueueJob& listed : nwshell::queueJobs(queue.server, queue.queue)) {
        if (listed.number == number) {
            // The name goes into the JSON status file, and nlohmann's dump throws on text that is
            // not valid UTF-8.
            status.name = ansiToUtf8(listed.name);
            status.user = listed.user;
            status.time = listed.time;
        }
    }
    std::string bytes;
    try {
        bytes = readJobBytes(jobFile);
    } catch (const UserError& error) {
        // A job that cannot be read gets a status with a failure and no recipients. allEnded is
        // true for an empty list, so the same pass goes on to finish it and summary gives Failed.
        status.failure = error.what();
        return status;
    }
    const DecodedJob decoded = decodeJob(bytes);
    const FaxPlan plan =
        planFaxes(decoded, {status.job, status.name, status.claim}, settings_.fax, now);
    status.failure = plan.failure;
    std::string document;
    try {
        // A trial run: the result is dropped and only a RenderError matters, so that a document
        // that cannot be drawn fails now and not at submission. submitPending prepares the
        // document again when it is needed.
        faxDocument(std::string_view(bytes).substr(decoded.documentOffset), settings_.document);
    } catch (const render::RenderError& error) {
        document = error.what();
    }
    for (const RecipientFax& fax : plan.recipients) {
        RecipientStatus recipient;
        recipient.place = fax.place;
        recipient.name = fax.name;
        recipient.dial = fax.dialString;
        recipient.tag = fax.tag;
        // A recipient's own failure comes before the document's. With a document that cannot be
        // drawn, a recipient whose number is also bad shows the number's reason, and the others
        // show the document's. An empty reason leaves the recipient open for submission.
        recipient.reason = fax.failure.empty() ? document : fax.failure;
        if (!recipient.reason.empty()) {
            recipient.state = FaxState::Failed;
            recipient.ended = now;
        }
        status.recipients.push_back(recipient);
    }
    return status;
}

void FaxServer::takeNewJobs(const ServedQueue& queue, std::time_t now) {
    // A reference into the map, so the claims made below are kept for later passes. When making
    // them fails the entry stays null and the next pass tries again.
    std::unique_ptr<JobClaims>& claims = claims_[queue.name()];
    if (!claims) {
        try {
            claims = std::make_unique<JobClaims>(nwshell::queueFolder(queue.server, queue.queue));
        } catch (const std::runtime_error& error) {
            claims.reset();
            report({ServerEvent::Kind::Problem, "", std::nullopt, std::nullopt, error.what()});
            return;
        }
    }
    for (const nwshell::QueueJob& listed : nwshell::queueJobs(queue.server, queue.queue)) {
        const std::string name = jobNameOf(queue, listed.number);
        if (held_.count(name) != 0 || (queue.onlyJob && listed.number != *queue.onlyJob)) {
            continue;
        }
        // The claim comes before the status file is read, because another server holding the job
        // could still be writing that file.
        if (!claims->claim(listed.number)) {
            continue; // another server has it
        }
        // A status that matches the job file means that an earlier run got this far. Its claim
        // token and HylaFAX ids are kept; a fresh status would lose them and the faxes would be
        // sent again.
        std::optional<JobStatus> status = readJobStatus(listed.file);
        const bool resumed = status.has_value();
        if (!status) {
            status = newStatus(queue, listed.number, listed.file, now);
        }
        if (!status) {
            claims->release(listed.number);
            continue;
        }
        // The entry points at an element of queues_, which is filled in the constructor and must
        // not be resized or reordered while jobs are held.
        HeldJob& held = held_[name] = HeldJob{&queue, listed.number, listed.file, *status};
        save(held);
        report({ServerEvent::Kind::Taken, name, std::nullopt, std::nullopt,
                resumed ? "carried on where it was left" : held.status.name});
        if (!held.status.failure.empty()) {
            report({ServerEvent::Kind::NotSent, name, std::nullopt, std::nullopt,
                    held.status.failure});
        }
        for (const RecipientStatus& recipient : held.status.recipients) {
            // Resumed jobs are left out, as the run that made their status has reported these
            // failures.
            if (!resumed && recipient.state == FaxState::Failed) {
                report(
                    {ServerEvent::Kind::NotSent, name, recipient, std::nullopt, recipient.reason});
            }
        }
    }
}

bool FaxServer::recoverSubmission(RecipientStatus& recipient) {
    // Needs an open session; submitPending checks for one first. Without an id there is nothing to
    // look for: the server stopped before newJob's answer was saved, and such a job was not
    // submitted yet.
    if (!recipient.hylafaxJob || !client_->selectJob(*recipient.hylafaxJob)) {
        return false;
    }
    // An id alone is not proof, since HylaFAX may have given it to another job, for example after
    // its spool was made anew. The tag in USRKEY ties the job to this recipient.
    if (!jobTagNames(client_->parameter("USRKEY"), recipient.tag)) {
        return false;
    }
    recipient.submitting = false;
    recipient.state = FaxState::Waiting;
    return true;
}

void FaxServer::submitRecipient(HeldJob& held, RecipientStatus& recipient, const std::string& bytes,
                                const FaxDocument& document, std::time_t now) {
    if (recipient.submitting && recoverSubmission(recipient)) {
        save(held);
        report({ServerEvent::Kind::Submitted, held.status.job, recipient, std::nullopt,
                "found at HylaFAX, submitted before"});
        return;
    }
    const DecodedJob decoded = decodeJob(bytes);
    // The plan is worked out again from the job file, because the status keeps no parameters or
    // cover. The saved job name and claim go in as they did in newStatus, and the recipient is
    // found again by its place.
    const FaxPlan plan = planFaxes(decoded, {held.status.job, held.status.name, held.status.claim},
                                   settings_.fax, now);
    const auto fax =
        std::find_if(plan.recipients.begin(), plan.recipients.end(),
                     [&](const RecipientFax& f) { return f.place == recipient.place; });
    if (fax == plan.recipients.end()) {
        return; // the job file changed under its number; it is another job
    }

    recipient.submitting = true;
    // An id left from an attempt that recoverSubmission did not find must not be saved with the
    // new mark, or a restart would look for the wrong job.
    recipient.hylafaxJob.reset();
    save(held);
    // A document or a new job that HylaFAX cannot take now (its disk, its
    // sequence file busy with another client) is tried again next pass;
    // a job that it refuses fails with HylaFAX's reason.
    std::vector<std::string> stored;
    try {
        // The cover is stored first, and the documents are added to the job in the order of this
        // list, so it comes before the fax itself.
        if (fax->cover) {
            stored.push_back(client_->storeDocument(
                coverPostScript(*fax->cover, document.pages, settings_.document.paper),
                DocumentForm::PostScript));
        }
        stored.push_back(client_->storeDocument(document.bytes, document.form));
        recipient.hylafaxJob = client_->newJob();
    } catch (const HfaxdError& error) {
        // Rethrown with submitting still set, in memory and in the file, so the next pass asks
        // HylaFAX about the job before it sends anything again.
        if (error.unreachable()) {
            throw;
        }
        // HylaFAX answered, so it is known that nothing was submitted. Clearing the mark and the
        // id makes this a plain unsubmitted recipient, which submitPending picks up in the next
        // pass.
        recipient.submitting = false;
        recipient.hylafaxJob.reset();
        recipient.reason = std::string("HylaFAX could not take the fax now: ") + error.what();
        save(held);
        report({ServerEvent::Kind::Problem, held.status.job, recipient, std::nullopt,
                recipient.reason});
        return;
    }
    // Saves the id before the job is filled in and submitted. If the server stops after submit but
    // before the last save, recoverSubmission finds the job by this id.
    save(held);
    try {
        for (const FaxParameter& parameter : fax->parameters) {
            if (parameter.token) {
                client_->setToken(parameter.key, parameter.value);
            } else {
                client_->setParameter(parameter.key, parameter.value);
            }
        }
        for (const std::string& name : stored) {
            client_->addDocument(name);
        }
        client_->submit();
    } catch (const HfaxdError& error) {
        // When the connection breaks here it is unknown whether submit went through. The mark and
        // the id stay, and the next pass settles it.
        if (error.unreachable()) {
            throw;
        }
        recipient.submitting = false;
        recipient.state = FaxState::Failed;
        recipient.reason = std::string("HylaFAX refused the fax: ") + error.what();
        recipient.ended = now;
        save(held);
        report({ServerEvent::Kind::NotSent, held.status.job, recipient, std::nullopt,
                recipient.reason});
        // The refused job was never submitted; a fresh connection drops it.
        client_.reset();
        connect();
        return;
    }
    recipient.submitting = false;
    recipient.state = FaxState::Waiting;
    recipient.reason.clear();
    recipient.submitted = now;
    save(held);
    report({ServerEvent::Kind::Submitted, held.status.job, recipient, std::nullopt,
            "HylaFAX job " + std::to_string(*recipient.hylafaxJob)});
}

void FaxServer::failUnsubmitted(HeldJob& held, const std::string& reason, std::time_t now) {
    for (RecipientStatus& recipient : held.status.recipients) {
        if (!hasEnded(recipient.state) && !recipient.hylafaxJob) {
            recipient.state = FaxState::Failed;
            recipient.reason = reason;
            recipient.ended = now;
            report({ServerEvent::Kind::NotSent, held.status.job, recipient, std::nullopt, reason});
        }
    }
    save(held);
}

void FaxServer::submitPending(HeldJob& held, std::time_t now) {
    std::optional<std::string> bytes;
    std::optional<FaxDocument> document;
    for (RecipientStatus& recipient : held.status.recipients) {
        // Recipients with an id and no mark belong to followJobs. One with both is a submission
        // that was cut off and has to go through submitRecipient to be recovered.
        if (hasEnded(recipient.state) || (recipient.hylafaxJob && !recipient.submitting)) {
            continue;
        }
        if (!client_) {
            return;
        }
        // Read when the first open recipient needs it and then shared by the rest, so a job with
        // three recipients is read and prepared once, and one with nothing to submit not at all.
        if (!bytes) {
            try {
                bytes = readJobBytes(held.jobFile);
                document =
                    faxDocument(std::string_view(*bytes).substr(decodeJob(*bytes).documentOffset),
                                settings_.document);
            } catch (const UserError&) {
                return; // removed meanwhile: the next pass withdraws it
            } catch (const render::RenderError& error) {
                failUnsubmitted(held, error.what(), now);
                return;
            }
        }
        submitRecipient(held, recipient, *bytes, *document, now);
    }
}

void FaxServer::followJobs(std::time_t now) {
    std::map<unsigned long, HylafaxJobStatus> known;
    // The order matters. A job that ends between the two listings is in both, and the later doneq
    // entry replaces the sendq one. Asked the other way round, it could be missing from both and
    // be marked lost.
    for (const char* queue : {"sendq", "doneq"}) {
        for (const HylafaxJobStatus& job : client_->listJobs(queue)) {
            known[job.id] = job;
        }
    }
    for (auto& [name, held] : held_) {
        bool changed = false;
        for (RecipientStatus& recipient : held.status.recipients) {
            // A recipient still marked submitting is left alone: its job may not be in a queue
            // yet, and markLost would end it for good.
            if (hasEnded(recipient.state) || !recipient.hylafaxJob || recipient.submitting) {
                continue;
            }
            const auto found = known.find(*recipient.hylafaxJob);
            if (found == known.end()) {
                markLost(recipient, now);
            } else if (!applyHylafaxStatus(recipient, found->second, now)) {
                continue;
            }
            changed = true;
            report({ServerEvent::Kind::Progress, name, recipient, std::nullopt, recipient.reason});
        }
        if (changed) {
            save(held);
        }
    }
}

void FaxServer::withdraw(HeldJob& held, std::time_t now) {
    std::vector<std::string> notKilled;
    for (RecipientStatus& recipient : held.status.recipients) {
        if (hasEnded(recipient.state) || !recipient.hylafaxJob) {
            continue;
        }
        try {
            // pass withdraws removed jobs before it connects, so the session is opened here when
            // there is something to kill. Jobs without live faxes need none.
            if (client_ || connect()) {
                client_->killJob(*recipient.hylafaxJob);
            } else {
                notKilled.push_back(std::to_string(*recipient.hylafaxJob));
            }
        } catch (const HfaxdError& error) {
            notKilled.push_back(std::to_string(*recipient.hylafaxJob));
            // A refused kill leaves the session usable for the other recipients; a broken one is
            // dropped, and the next recipient tries to connect again.
            if (error.unreachable()) {
                lostServer(error);
            }
        }
        recipient.state = FaxState::Failed;
        recipient.reason = "removed from the queue";
        recipient.ended = now;
    }
    std::error_code ignored;
    // Done after the loop, because lostServer may have written this job's status file once more. A
    // file left behind would lie beside the next job to get this number.
    std::filesystem::remove(statusFileOf(held.jobFile), ignored);
    report({ServerEvent::Kind::Removed, held.status.job, std::nullopt, std::nullopt,
            notKilled.empty() ? "its faxes were withdrawn" : "HylaFAX jobs not killed: " + [&] {
                std::string list;
                for (const std::string& id : notKilled) {
                    list += (list.empty() ? "" : ", ") + id;
                }
                return list;
            }()});
}

// The record goes first, then the job, so that a server stopped in between
// finds the job again and writes the same record once more.
void FaxServer::finish(HeldJob& held, std::time_t now) {
    held.status.ended = now;
    const std::filesystem::path folder = held.jobFile.parent_path();
    std::error_code error;
    std::filesystem::create_directories(doneFolderOf(folder), error);
    char number[16];
    std::snprintf(number, sizeof number, "%06lu", held.number);
    // Job 42 is recorded as 000042-, its claim and .fax. The claim keeps it apart from a later job
    // with the same number, and a repeated finish writes to the same name because the claim is
    // saved with the status.
    const std::filesystem::path record =
        doneFolderOf(folder) / (std::string(number) + "-" + held.status.claim + ".fax");
    std::string failure;
    if (!writeStatusFile(record, held.status, failure)) {
        report({ServerEvent::Kind::Problem, held.status.job, std::nullopt, std::nullopt,
                "cannot record the finished job: " + failure});
        // The job and its status file stay in the queue. pass lets the job go, and a later pass
        // that takes new jobs resumes it from the status file and tries to record it again.
        return;
    }
    std::filesystem::remove(held.jobFile, error);
    std::filesystem::remove(std::filesystem::path(held.jobFile).replace_extension(".inf"), error);
    std::filesystem::remove(statusFileOf(held.jobFile), error);
    report({ServerEvent::Kind::Finished, held.status.job, std::nullopt, held.status.summary(), ""});
}

std::size_t FaxServer::pass(bool takeNew) {
    const std::time_t now = std::time(nullptr);
    if (takeNew) {
        for (const ServedQueue& queue : queues_) {
            takeNewJobs(queue, now);
        }
    }
    // A job removed from its queue is withdrawn at HylaFAX.
    for (auto it = held_.begin(); it != held_.end();) {
        const std::optional<JobFileIdentity> identity = jobFileIdentity(it->second.jobFile);
        // The file must be there and be the same one. A new job under an old number has another
        // identity, so the old one is withdrawn here and the new one is taken in a later pass.
        if (identity && *identity == it->second.status.jobFile) {
            ++it;
            continue;
        }
        withdraw(it->second, now);
        release(it->second);
        it = held_.erase(it);
    }
    // With no open recipients HylaFAX is not contacted, and reachable_ keeps its value from the
    // last pass that needed it.
    const bool needsHylafax = std::any_of(held_.begin(), held_.end(), [](const auto& entry) {
        return !entry.second.status.allEnded();
    });
    if (needsHylafax && connect()) {
        try {
            for (auto& [name, held] : held_) {
                submitPending(held, now);
            }
            // Runs after the submissions, so faxes handed over in this pass are looked up in it
            // too.
            followJobs(now);
        } catch (const HfaxdError& error) {
            lostServer(error);
        }
    }
    // A session of hfaxd keeps the jobs it made as they were when it made
    // them: each pass asks a session of its own.
    client_.reset();
    for (auto it = held_.begin(); it != held_.end();) {
        if (!it->second.status.allEnded()) {
            ++it;
            continue;
        }
        // Removed while this pass went on: withdrawn, not finished.
        if (jobFileIdentity(it->second.jobFile) == it->second.status.jobFile) {
            finish(it->second, now);
        } else {
            withdraw(it->second, now);
        }
        // The claim is given up after the files are dealt with; earlier, another server could take
        // a job that is just being finished.
        release(it->second);
        it = held_.erase(it);
    }
    return held_.size();
}

} // namespace qvfax::server
