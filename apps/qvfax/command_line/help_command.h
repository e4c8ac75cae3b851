// What qvfax tells about itself: `help [COMMAND...]` in every command
// group, the manual page (`qvfax help --man`) and the shell completion
// (`qvfax completion bash|zsh|fish`, completion.h), both made from the
// command tree itself so that they never fall behind the commands.
#pragma once

#include <ostream>

#include <CLI/CLI.hpp>

#include "qvfax/host/host.h"

namespace qvfax {

constexpr const char* HelpCommandName = "help";

// Adds `help [COMMAND...]` to a command group (and --man at the top).
void addHelpCommand(CLI::App& group);

// Adds `qvfax completion SHELL` and the hidden `qvfax __complete` that
// its scripts call.
void addCompletionCommand(CLI::App& app, Host& host);

void printManualPage(const CLI::App& app, std::ostream& out);

// The commands a user sees (not the hidden `__complete`).
std::vector<const CLI::App*> shownSubcommands(const CLI::App& command);
// The subcommand of that name, or null.
const CLI::App* findSubcommand(const CLI::App& command, const std::string& name);

} // namespace qvfax
