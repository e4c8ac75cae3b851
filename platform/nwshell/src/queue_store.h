// Storing a printed job in the queue its port is captured to.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/spool.h"

namespace nwshell::detail {

// The job router of the session: a job closed on a port whose capture to
// a queue is started goes to that queue; nothing (the port folder takes
// it) for any other port; an empty path (the job is not delivered) when the
// port's capture cannot be read or the queue cannot store the job, both
// noted as failures of the network's files.
std::optional<std::filesystem::path> routeToCapturedQueue(const platform::spool::FinishedJob& job);

} // namespace nwshell::detail
