// The fax server's side of the queue commands: what became of a queued
// job's faxes, for `queue list` and `queue show`, and the withdrawal of its
// HylaFAX jobs for `queue rm`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nwshell/queue_jobs.h"
#include "qvfax/job/job_decoder.h"
#include "qvfax/server/fax_server.h"
#include "qvfax/server/fax_status.h"

namespace qvfax::server {

// The job's status as the fax server wrote it; before a server took the
// job, every recipient of the decoded job is pending, waiting for it.
JobStatus queuedJobStatus(const nwshell::QueueJob& job, const DecodedJob& decoded);

// "    state ..." and a line per recipient, as the lists show them.
void printJobStatus(const JobStatus& status, std::ostream& out);
// {"state", "recipients": [{place, name, dial, state, pages, reason ...}]}
nlohmann::json jobStatusJson(const JobStatus& status);

// Kills the HylaFAX jobs of the recipients that have not ended. Returns
// what could not be killed, for the user (empty when all went).
std::vector<std::string> killFaxes(const JobStatus& status, const ServerSettings& settings);

} // namespace qvfax::server
