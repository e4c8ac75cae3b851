// The conventions of qvfax's command line, kept in one place so that every
// command follows them:
//  - exit status 0 for success, 1 for a failure, 2 for a usage error (an
//    unknown command or option, a missing or malformed argument);
//  - an unknown command or option is named, with the nearest known one;
//  - `help`, `--help` and `--version` at every level, usage lines that
//    say "qvfax";
//  - the options of a command group (--home, --ui, --book) are accepted
//    after its subcommands too;
//  - `--name=` gives the option an empty value (it never takes the next
//    argument).
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "qvfax/host/host.h"

namespace qvfax {

// The application, named "qvfax" in its usage lines.
CLI::App makeApplication(const std::string& description);

// A command group: a command whose work is done by one of its subcommands
// (`qvfax phonebook list`). Given alone, it is a usage error.
CLI::App* addCommandGroup(CLI::App& parent, const std::string& name,
                          const std::string& description);

// Applies the conventions to the whole command tree: called once, after
// every command was added.
void finishCommandTree(CLI::App& app);

// Parses and runs the command line; returns the exit status. Errors are
// printed to stderr as "qvfax: MESSAGE".
int runCommandLine(CLI::App& app, int argc, const char* const* argv);

// Whether an option takes a value (a flag takes none).
bool takesValue(const CLI::Option& option);

// The full name of a command for messages and usage: "qvfax phonebook list".
std::string commandPath(const CLI::App& command);

// The candidate nearest to `word` when it is near enough to be a slip of
// the keyboard, or "".
std::string nearestWord(const std::string& word, const std::vector<std::string>& candidates);

} // namespace qvfax
