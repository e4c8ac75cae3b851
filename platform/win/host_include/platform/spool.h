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

#include "win/export.h"

namespace platform::spool {

struct FinishedJob {
    std::string port;         // "LPT1"
    std::string documentName; // as given to OpenJob
    std::vector<char> bytes;
};

// Returns where the job was stored, nothing to let the default
// destination (the port folder) take it, or an empty path when the job was
// for the router but could not be stored (its delivery fails).
using JobRouter = std::function<std::optional<std::filesystem::path>(const FinishedJob&)>;
QVWIN_EXPORT void setJobRouter(JobRouter router);

// Stores a job in ports/PORT/ (PORT "LPT1" to "LPT3") and returns its
// file; an empty path when no session runs or the file cannot be written.
QVWIN_EXPORT std::filesystem::path deliverToPort(const FinishedJob& job);

// A file stored beside a job under its number: NNNNNN + extension.
struct JobCompanion {
    std::string extension; // ".inf"
    std::string content;
};

// Stores the bytes as the next numbered job file NNNNNN.prn of the folder
// (made when missing), its companions beside it. Numbers go up from
// 000001 and are never given twice, not even once a job has left the
// folder, also when programs of several workstations store jobs in one
// folder at the same time. Each file appears whole and never replaces
// another; the companions are there before the job file is. The job file,
// or an empty path when it cannot be stored.
QVWIN_EXPORT std::filesystem::path
storeNumberedJob(const std::filesystem::path& folder, const std::vector<char>& bytes,
                 const std::vector<JobCompanion>& companions = {});
// The number of a job file named NNNNNN.prn, 0 for any other file.
QVWIN_EXPORT unsigned long jobFileNumber(const std::filesystem::path& file);

// Where the last job closed in this session went.
QVWIN_EXPORT std::optional<std::filesystem::path> lastDeliveredJob();

} // namespace platform::spool
