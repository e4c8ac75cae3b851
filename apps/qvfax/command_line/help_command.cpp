// `help [COMMAND...]` of every command group and `qvfax completion bash`.
#include "qvfax/command_line/help_command.h"

#include <iostream>
#include <memory>

#include "qvfax/command_line/command_line.h"

namespace qvfax {

namespace {

// The help of a command, without descending into the subcommand chosen on
// this command line (which is `help` itself).
void printHelpOf(const CLI::App& command) {
    const std::string parent =
        command.get_parent() == nullptr ? "" : commandPath(*command.get_parent()) + " ";
    std::cout << command.get_formatter()->make_help(&command, parent + command.get_name(),
                                                    CLI::AppFormatMode::Normal);
}

std::vector<std::string> visibleSubcommandNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        names.push_back(sub->get_name());
    }
    return names;
}

} // namespace

const CLI::App* findSubcommand(const CLI::App& command, const std::string& name) {
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        if (sub->get_name() == name) {
            return sub;
        }
    }
    return nullptr;
}

void addHelpCommand(CLI::App& group) {
    auto names = std::make_shared<std::vector<std::string>>();
    auto manual = std::make_shared<bool>(false);
    CLI::App* help =
        group.add_subcommand(HelpCommandName, "Show the help of this command or of COMMAND");
    help->add_option("COMMAND", *names, "A command (and its subcommands), e.g. phonebook list");
    const bool top = group.get_parent() == nullptr;
    if (top) {
        help->add_flag("--man", *manual, "Print the manual page (roff, for man -l -)");
    }
    const CLI::App* shownGroup = &group;
    help->callback([shownGroup, names, manual] {
        if (*manual) {
            printManualPage(*shownGroup, std::cout);
            return;
        }
        const CLI::App* target = shownGroup;
        for (const std::string& name : *names) {
            const CLI::App* sub = findSubcommand(*target, name);
            if (sub == nullptr) {
                const std::string nearest = nearestWord(name, visibleSubcommandNames(*target));
                throw UsageError("unknown command '" + name + "' for '" + commandPath(*target) +
                                 "'" + (nearest.empty() ? "" : "; did you mean " + nearest + "?"));
            }
            target = sub;
        }
        printHelpOf(*target);
    });
}

void addCompletionCommand(CLI::App& app) {
    auto shell = std::make_shared<std::string>();
    CLI::App* completion = app.add_subcommand(
        "completion", "Print a shell completion script (source it, or install it as "
                      "/usr/share/bash-completion/completions/qvfax)");
    completion->add_option("SHELL", *shell, "bash")->required()->check(CLI::IsMember({"bash"}));
    const CLI::App* root = &app;
    completion->callback([root, shell] { printBashCompletion(*root, std::cout); });
}

} // namespace qvfax
