// `send --wait` and `print --wait`: following a queued job to its end
// through the status the fax server writes, with a line of progress on
// standard error whenever what a user sees of it changes.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace qvfax::server {

// Waits until every recipient of the job (its file in a queue, named
// `jobName`) has ended. Returns normally when every fax was sent; throws
// UserError when one failed, or the job was removed from its queue.
void waitForFaxes(const std::filesystem::path& jobFile, const std::string& jobName,
                  std::ostream& progress);

} // namespace qvfax::server
