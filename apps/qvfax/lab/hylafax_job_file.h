// HylaFAX's job files, as faxq keeps them in a spool: one file qN per job
// N, in sendq/ while the job is queued or being sent and in doneq/ once it
// has ended. Each line is "key:value" (the value may hold further colons:
// a document is "postscript:0::docq/doc1.ps.1"); a key can come more than
// once (one line per document), so the lines are kept in order.
//
// faxq rewrites a job file while it works on the job; a file read at that
// moment may be incomplete, and a job that just ended may be in neither
// folder for an instant.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvfax/lab/lab_error.h"

namespace qvfax::lab {

struct HylafaxJobFile {
    std::filesystem::path file;
    int jobId = 0; // N of qN
    std::vector<std::pair<std::string, std::string>> lines;

    // The value of the key's first line; "" when there is none.
    std::string value(std::string_view key) const;
    // The values of every line of the key, in order.
    std::vector<std::string> values(std::string_view key) const;
};

// The job files of a queue folder (sendq/, doneq/) by job id; none when
// the folder does not exist.
std::vector<HylafaxJobFile> readJobFiles(const std::filesystem::path& queueFolder);

// One job file. Throws LabError when it cannot be read.
HylafaxJobFile readJobFile(const std::filesystem::path& file);

} // namespace qvfax::lab
