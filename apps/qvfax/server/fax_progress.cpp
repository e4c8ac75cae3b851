// HylaFAX's job states to a recipient's (see fax_progress.h).
#include "qvfax/server/fax_progress.h"

#include <tuple>

namespace qvfax::server {

namespace {

FaxState stateOf(const HylafaxJobStatus& job) {
    switch (job.state) {
    case 'P':
        return FaxState::Pending;
    case 'S':
        return job.tries > 0 || !job.status.empty() ? FaxState::Retrying : FaxState::Pending;
    case 'R':
        return FaxState::Sending;
    case 'D':
        return FaxState::Done;
    case 'F':
        return FaxState::Failed;
    default:
        return FaxState::Waiting;
    }
}

} // namespace

bool applyHylafaxStatus(RecipientStatus& recipient, const HylafaxJobStatus& job, std::time_t now) {
    const auto shown = [](const RecipientStatus& r) {
        return std::tie(r.state, r.pages, r.totalPages, r.tries, r.reason, r.nextTry);
    };
    const RecipientStatus before = recipient;
    recipient.state = stateOf(job);
    recipient.pages = job.pagesSent;
    recipient.totalPages = job.totalPages;
    recipient.tries = job.tries;
    recipient.reason = recipient.state == FaxState::Done ? "" : job.status;
    const bool waitsForTime =
        recipient.state == FaxState::Pending || recipient.state == FaxState::Retrying;
    recipient.nextTry = waitsForTime && job.scheduled > 0
                            ? std::optional<std::time_t>(job.scheduled)
                            : std::nullopt;
    if (recipient.state == FaxState::Sending && !recipient.started) {
        recipient.started = now;
    }
    if (hasEnded(recipient.state) && !recipient.ended) {
        recipient.ended = now;
    }
    return shown(before) != shown(recipient);
}

void markLost(RecipientStatus& recipient, std::time_t now) {
    recipient.state = FaxState::Failed;
    recipient.reason = "HylaFAX no longer knows its job " +
                       std::to_string(recipient.hylafaxJob.value_or(0)) +
                       "; whether it was sent is unknown";
    recipient.nextTry.reset();
    recipient.ended = now;
}

} // namespace qvfax::server
