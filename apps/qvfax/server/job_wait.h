// `send --wait` and `print --wait`: following a queued job to its end
// through the status the fax server writes, with a line of progress on
// standard error whenever what a user sees of it changes.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "qvfax/server/fax_status.h"

namespace qvfax::server {

// Waits until every recipient of the job (its file in a queue, named
// `jobName`) has ended; `beforeEachLook`, when given, runs before each
// look at the job's status (a fax server of this process making a pass).
// Returns the finished job's record when every fax was sent; throws
// UserError when one failed, or the job was removed from its queue.
JobStatus waitForFaxes(const std::filesystem::path& jobFile, const std::string& jobName,
                       std::ostream& progress, const std::function<void()>& beforeEachLook = {});

} // namespace qvfax::server
