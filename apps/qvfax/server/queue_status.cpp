// Queued jobs' fax status for the queue commands (see queue_status.h).
#include "qvfax/server/queue_status.h"

#include "qvfax/host/text_conversion.h"
#include "qvfax/server/fax_status_text.h"

namespace qvfax::server {

// A status the fax server wrote wins outright, and `decoded` is then not used. The status made up
// otherwise exists only in memory; nothing is written to the queue.
JobStatus queuedJobStatus(const nwshell::QueueJob& job, const DecodedJob& decoded) {
    if (std::optional<JobStatus> status = readJobStatus(job.file)) {
        return *status;
    }
    JobStatus status;
    status.job = job.server + "/" + job.queue + "/" + std::to_string(job.number);
    // The job's name is in the ANSI code page, while the recipients' names and numbers below are
    // in the OEM one. Both must become UTF-8, as printJobStatus and jobStatusJson hand them to the
    // JSON library, whose dump throws on invalid UTF-8.
    status.name = ansiToUtf8(job.name);
    status.user = job.user;
    status.time = job.time;
    int place = 0;
    for (const JobItem& item : decoded.items) {
        if (item.kind == JobItem::Kind::Recipient) {
            RecipientStatus recipient;
            // Counts recipients only: in a job of a recipient, another item and a recipient, the
            // places are 1 and 2.
            recipient.place = ++place;
            recipient.name = oemToUtf8(item.recipient.name);
            recipient.dial = oemToUtf8(item.recipient.dialString);
            recipient.reason = "waiting for the fax server";
            status.recipients.push_back(recipient);
        }
    }
    return status;
}

void printJobStatus(const JobStatus& status, std::ostream& out) {
    out << "    state " << jobStateText(status) << '\n';
    for (const RecipientStatus& recipient : status.recipients) {
        // Dumped as JSON strings, so a quote or line break in a job's text is escaped and a
        // recipient stays on one line.
        out << "    #" << recipient.place << ' ' << nlohmann::json(recipient.name).dump() << ' '
            << nlohmann::json(recipient.dial).dump() << ": " << recipientStateText(recipient)
            << '\n';
    }
}

nlohmann::json jobStatusJson(const JobStatus& status) {
    nlohmann::json recipients = nlohmann::json::array();
    for (const RecipientStatus& recipient : status.recipients) {
        nlohmann::json entry = {
            {"place", recipient.place}, {"name", recipient.name}, {"dial", recipient.dial}};
        // Merges the state's keys into the entry, so they stand beside place, name and dial and
        // not in an object of their own.
        entry.update(recipientStateJson(recipient));
        recipients.push_back(entry);
    }
    return {{"state", faxStateName(status.summary())},
            {"failure",
             status.failure.empty() ? nlohmann::json(nullptr) : nlohmann::json(status.failure)},
            {"recipients", recipients}};
}

// Recipients without a HylaFAX job, or whose fax has ended, are passed over.
std::vector<std::string> killFaxes(const JobStatus& status, const ServerSettings& settings) {
    std::vector<unsigned long> live;
    for (const RecipientStatus& recipient : status.recipients) {
        if (recipient.hylafaxJob && !hasEnded(recipient.state)) {
            live.push_back(*recipient.hylafaxJob);
        }
    }
    // Returns before connecting, so removing a job with nothing to kill works while the fax server
    // is down.
    if (live.empty()) {
        return {};
    }
    std::vector<std::string> failures;
    try {
        HfaxdClient client(settings.address, settings.timeout);
        client.login(settings.user);
        for (const unsigned long id : live) {
            try {
                client.killJob(id);
            } catch (const HfaxdError& error) {
                // A refused kill is noted and the next job tried. An unreachable server goes to
                // the outer handler, which adds one message for all the jobs left; failures noted
                // before it are kept.
                if (error.unreachable()) {
                    throw;
                }
                failures.push_back("HylaFAX job " + std::to_string(id) + ": " + error.what());
            }
        }
    } catch (const HfaxdError& error) {
        failures.push_back(error.what());
    }
    return failures;
}

} // namespace qvfax::server
