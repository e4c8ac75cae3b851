// Reading HylaFAX's job files (see hylafax_job_file.h).
#include "qvfax/lab/hylafax_job_file.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "qvfax/lab/lab_error.h"

namespace qvfax::lab {

namespace {

// N of a job file named qN; 0 for any other name (seqf, a temporary file).
int jobIdOf(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // The size test keeps out a bare "q", which the digit search would let through and stoi would
    // throw on. So q12 gives 12, while q1x and seqf give 0.
    if (name.size() < 2 || name[0] != 'q' ||
        name.find_first_not_of("0123456789", 1) != std::string::npos) {
        return 0;
    }
    return std::stoi(name.substr(1));
}

// The job file; nothing when it cannot be opened (it may have just moved
// from sendq/ to doneq/).
std::optional<HylafaxJobFile> readIfThere(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    HylafaxJobFile job{file, jobIdOf(file), {}};
    std::string line;
    while (std::getline(in, line)) {
        // Only the first colon divides the line: "postscript:0::docq/doc1.ps.1" has the key
        // postscript and the value 0::docq/doc1.ps.1. A line without a colon is dropped.
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            job.lines.emplace_back(line.substr(0, colon), line.substr(colon + 1));
        }
    }
    return job;
}

} // namespace

// An empty result can also mean that the key is there with an empty value.
std::string HylafaxJobFile::value(std::string_view key) const {
    for (const auto& [lineKey, lineValue] : lines) {
        if (lineKey == key) {
            return lineValue;
        }
    }
    return "";
}

std::vector<std::string> HylafaxJobFile::values(std::string_view key) const {
    std::vector<std::string> found;
    for (const auto& [lineKey, lineValue] : lines) {
        if (lineKey == key) {
            found.push_back(lineValue);
        }
    }
    return found;
}

// The name is not checked here, so a file not named qN is read all the same and gets job id 0.
HylafaxJobFile readJobFile(const std::filesystem::path& file) {
    std::optional<HylafaxJobFile> job = readIfThere(file);
    if (!job) {
        throw LabError("cannot read the HylaFAX job file " + file.string());
    }
    return std::move(*job);
}

std::vector<HylafaxJobFile> readJobFiles(const std::filesystem::path& queueFolder) {
    std::vector<HylafaxJobFile> jobs;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(queueFolder, error)) {
        if (jobIdOf(entry.path()) == 0) {
            continue;
        }
        // A job file that has moved away since the folder was listed is skipped.
        if (std::optional<HylafaxJobFile> job = readIfThere(entry.path())) {
            jobs.push_back(std::move(*job));
        }
    }
    // A directory is listed in no fixed order. Sorting by number puts q9 before q10, which sorting
    // by name would not.
    std::sort(jobs.begin(), jobs.end(),
              [](const HylafaxJobFile& a, const HylafaxJobFile& b) { return a.jobId < b.jobId; });
    return jobs;
}

} // namespace qvfax::lab
