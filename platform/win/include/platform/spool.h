// Where printed jobs go. A closed job is delivered to the port's
// destination: by default a new file in ports/LPTn/ of the workstation
// home. The network shell installs a router that sends the jobs of a
// captured port to a print queue instead.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::spool {

struct FinishedJob {
    std::string port;         // "LPT1"
    std::string documentName; // as given to OpenJob
    std::vector<char> bytes;
};

// Returns where the job was stored, or nothing to let the default
// destination (the port folder) take it.
using JobRouter = std::function<std::optional<std::filesystem::path>(const FinishedJob&)>;
void setJobRouter(JobRouter router);

// Stores a job in ports/PORT/ (PORT "LPT1" to "LPT3") and returns its
// file; an empty path when no session runs or the file cannot be written.
std::filesystem::path deliverToPort(const FinishedJob& job);

// Where the last job closed in this session went.
std::optional<std::filesystem::path> lastDeliveredJob();

} // namespace platform::spool
