// Wording of fax states (see fax_status_text.h).
#include "qvfax/server/fax_status_text.h"

#include <algorithm>

namespace qvfax::server {

namespace {

// localtime_r fills the caller's own struct, where localtime would share one static buffer between
// callers. The 32 bytes hold the longer of the two formats used here: 19 characters and the
// terminator for a four-digit year.
std::string formattedLocalTime(std::time_t time, const char* format) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string clockText(std::time_t time) {
    return formattedLocalTime(time, "%H:%M");
}

// A time that is not set becomes JSON null, so the key is there either way.
nlohmann::json timeJson(const std::optional<std::time_t>& time) {
    return time ? nlohmann::json(localTimeText(*time)) : nlohmann::json(nullptr);
}

std::string pagesText(int pages) {
    return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

} // namespace

std::string localTimeText(std::time_t time) {
    return formattedLocalTime(time, "%Y-%m-%d %H:%M:%S");
}

std::string recipientStateText(const RecipientStatus& r) {
    switch (r.state) {
    case FaxState::Pending:
        if (!r.hylafaxJob) {
            return r.reason.empty() ? "pending: not yet handed to HylaFAX" : "pending: " + r.reason;
        }
        return r.nextTry ? "pending until " + clockText(*r.nextTry) : "pending";
    case FaxState::Waiting:
        return r.reason.empty() ? "waiting for a modem" : "waiting: " + r.reason;
    case FaxState::Sending:
        // A total of 0 means that no count is known, so the text leaves out "of 0".
        if (r.totalPages == 0) {
            return "sending";
        }
        // Every page sent, the call is being ended.
        if (r.pages >= r.totalPages) {
            return "sending: " + pagesText(r.totalPages) + " sent";
        }
        // `pages` counts those already sent, so the one under way is the next: 1 sent of 3 reads
        // "sending page 2 of 3".
        return "sending page " + std::to_string(r.pages + 1) + " of " +
               std::to_string(r.totalPages);
    case FaxState::Retrying:
        return "retrying (" + (r.reason.empty() ? std::string("try failed") : r.reason) + ")" +
               (r.nextTry ? ", next try at " + clockText(*r.nextTry) : "");
    case FaxState::Done: {
        // The duration runs from the start of sending, or from submission when no start was
        // recorded.
        const std::optional<std::time_t> from = r.started ? r.started : r.submitted;
        std::string text = "done: " + pagesText(r.pages);
        if (from && r.ended) {
            // A clock set back in between would give a negative span, which is shown as 0.
            text += " in " + std::to_string(std::max<long long>(0, *r.ended - *from)) + " s";
        }
        return text;
    }
    case FaxState::Failed:
        return "failed: " + (r.reason.empty() ? std::string("no reason given") : r.reason);
    }
    return "?";
}

nlohmann::json recipientStateJson(const RecipientStatus& r) {
    return {{"state", faxStateName(r.state)},
            {"pages", r.pages},
            {"totalPages", r.totalPages},
            {"tries", r.tries},
            {"reason", r.reason.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.reason)},
            {"hylafaxJob", r.hylafaxJob ? nlohmann::json(*r.hylafaxJob) : nlohmann::json(nullptr)},
            {"nextTry", timeJson(r.nextTry)},
            {"finished", timeJson(r.ended)}};
}

std::string jobStateText(const JobStatus& status) {
    const FaxState state = status.summary();
    // A failure of the whole job is tested first and so outranks whatever the recipients' states
    // add up to.
    if (!status.failure.empty()) {
        return "failed: " + status.failure;
    }
    if (hasEnded(state)) {
        return faxStateName(state);
    }
    // Done and failed recipients both count as ended: one done and one sending, summed up as
    // sending, reads "sending (1 of 2 recipients ended)".
    const auto ended = std::count_if(status.recipients.begin(), status.recipients.end(),
                                     [](const RecipientStatus& r) { return hasEnded(r.state); });
    return std::string(faxStateName(state)) + " (" + std::to_string(ended) + " of " +
           std::to_string(status.recipients.size()) + " recipients ended)";
}

} // namespace qvfax::server
