// The addressing of a `send` job as its options give it, read, checked and
// converted in one place before anything reaches the library: every text
// in the code page its reader uses, nothing longer than the field or
// buffer it goes to (refused with the limit named, never cut), every
// phonebook entry found.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "qvfax/host/host.h"
#include "qvfax/print/print_job.h"

namespace qvfax {

struct SendOptions {
    PrintJobOptions job;
    // The addressing options; their order on the command line counts and
    // is read from the parse.
    std::vector<std::string> to, person, sender, at, cover, ids, groups;
    std::string commands;
    bool highPriority = false;
    bool force = false;
    bool lossy = false;
};

// A recipient or command for DDEPOKEDESTINATION.
struct JobPoke {
    std::string source; // as messages name it: `--to "ACME=1"`, `the From setting`
    WORD kind;
    std::string data; // the bytes poked: the kind 0 block, a person record, command text
};

// An entry of the job's ID list.
struct JobEntry {
    std::string source;     // `--id "Smith"`
    std::optional<WORD> id; // none: the name matched nobody (not in the list)
    bool group;
};

struct JobAddressing {
    std::string jobName;  // ANSI
    std::string commands; // the registered command text in OEM, "" when none
    std::vector<JobPoke> pokes;
    std::vector<JobEntry> entries;
    // Something is registered or poked: the job needs no dialog.
    bool registered = false;
};

// Throws UsageError for a malformed value, UserError for one that does not
// fit or that names more than one phonebook entry.
JobAddressing readAddressing(Host& host, const CLI::App& send, const SendOptions& options);

// The ID list in the layout REGISTERDISPATCH takes.
std::vector<DWORD> destinationList(const JobAddressing& addressing);

// The typed recipient of a kind 0 poke.
std::string pokedName(const JobPoke& poke);
std::string pokedNumber(const JobPoke& poke);

} // namespace qvfax
