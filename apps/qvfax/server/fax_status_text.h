// A recipient's and a job's state as people read it, and as JSON: one
// wording for the server's events, `queue list`, `queue show` and the
// progress of `send --wait`.
#pragma once

#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "qvfax/server/fax_status.h"

namespace qvfax::server {

// "pending until 12:30", "waiting for a modem", "sending page 2 of 3",
// "retrying (Busy signal detected), next try at 12:35", "done: 2 pages in
// 25 s", "failed: No carrier detected".
std::string recipientStateText(const RecipientStatus& recipient);

// {"state", "pages", "totalPages", "tries", "reason", "hylafaxJob", "nextTry",
// "finished"}
// (times as "YYYY-MM-DD HH:MM:SS" local, or null).
nlohmann::json recipientStateJson(const RecipientStatus& recipient);

// "done", "failed: the job has no recipient", "sending (1 of 2 recipients
// ended)".
std::string jobStateText(const JobStatus& status);

// Local time as "YYYY-MM-DD HH:MM:SS".
std::string localTimeText(std::time_t time);

} // namespace qvfax::server
