// A recipient's state from what HylaFAX says of its job:
//
//   P  pending        waiting for its time          pending (next try)
//   S  sleeping       after a failed try            retrying (reason, next
//                                                   try); before any try,
//                                                   pending
//   B, W, T  blocked, waiting for a modem,          waiting
//            suspended
//   R  running        on the line                   sending (page n of m)
//   D  done                                         done (pages, time)
//   F  failed         tries or dials or kill time   failed (HylaFAX's
//                     used up, killed               reason)
#pragma once

#include <ctime>

#include "qvfax/server/fax_status.h"
#include "qvfax/server/hfaxd_client.h"

namespace qvfax::server {

// Takes HylaFAX's word into the recipient; true when what a user sees of
// it changed.
bool applyHylafaxStatus(RecipientStatus& recipient, const HylafaxJobStatus& job, std::time_t now);

// A job that HylaFAX no longer lists (its ended jobs were cleaned away, or
// its spool was made anew) can no longer be followed: it ends failed.
void markLost(RecipientStatus& recipient, std::time_t now);

} // namespace qvfax::server
