// `help [COMMAND...]` of every command group and `qvfax completion bash`.
#include "qvfax/command_line/help_command.h"

#include <iostream>
#include <memory>

#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/completion.h"

namespace qvfax {

namespace {

// The help of a command, without descending into the subcommand chosen on
// this command line (which is `help` itself).
void printHelpOf(const CLI::App& command) {
    // The path of the parent goes in front so that the usage line shows the command as it is
    // typed; the top command has no parent and gets no prefix.
    const std::string parent =
        command.get_parent() == nullptr ? "" : commandPath(*command.get_parent()) + " ";
    std::cout << command.get_formatter()->make_help(&command, parent + command.get_name(),
                                                    CLI::AppFormatMode::Normal);
}

std::vector<std::string> visibleSubcommandNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::App* sub : shownSubcommands(command)) {
        names.push_back(sub->get_name());
    }
    return names;
}

// The commands below `group` that the names typed lead to, or null.
const CLI::App* commandAlong(const CLI::App& group, const std::vector<std::string>& names) {
    // With no names the group itself is the answer.
    const CLI::App* target = &group;
    for (const std::string& name : names) {
        target = findSubcommand(*target, name);
        if (target == nullptr) {
            return nullptr;
        }
    }
    return target;
}

} // namespace

std::vector<const CLI::App*> shownSubcommands(const CLI::App& command) {
    // An empty group name is how CLI11 hides a subcommand. Giving a filter also makes
    // get_subcommands look at the whole list instead of those parsed on this command line.
    return command.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
}

const CLI::App* findSubcommand(const CLI::App& command, const std::string& name) {
    for (const CLI::App* sub : shownSubcommands(command)) {
        if (sub->get_name() == name) {
            return sub;
        }
    }
    return nullptr;
}

void addHelpCommand(CLI::App& group) {
    // The callback runs long after this function has returned, so the variables that the options
    // write to are shared with it and live as long as it does.
    auto names = std::make_shared<std::vector<std::string>>();
    auto manual = std::make_shared<bool>(false);
    CLI::App* help =
        group.add_subcommand(HelpCommandName, "Show the help of this command or of COMMAND");
    // Both lambdas keep this plain pointer, so the group must stay alive at its address until the
    // command line has run.
    const CLI::App* shownGroup = &group;
    completeValues(
        help->add_option("COMMAND", *names, "A command (and its subcommands), e.g. phonebook list"),
        [shownGroup](const std::vector<std::string>& typed) {
            std::vector<CompletionValue> commands;
            // Words that lead to no command give an empty list, so the shell offers nothing.
            if (const CLI::App* target = commandAlong(*shownGroup, typed)) {
                for (const CLI::App* sub : shownSubcommands(*target)) {
                    commands.push_back({sub->get_name(), sub->get_description()});
                }
            }
            return commands;
        });
    const bool top = group.get_parent() == nullptr;
    if (top) {
        help->add_flag("--man", *manual, "Print the manual page (roff, for man -l -)");
    }
    help->callback([shownGroup, names, manual] {
        // The manual page wins over names: they are not even looked up.
        if (*manual) {
            printManualPage(*shownGroup, std::cout);
            return;
        }
        const CLI::App* target = shownGroup;
        // This walks the names itself instead of calling commandAlong because the error needs the
        // level where the search stopped. For `help phonebook lst` the first name is found, then
        // "lst" is reported against phonebook and compared with the subcommands of phonebook only.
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

void addCompletionCommand(CLI::App& app, Host& host) {
    auto shell = std::make_shared<std::string>();
    CLI::App* completion = app.add_subcommand(
        "completion", "Print a shell completion script (see the README for where it goes)");
    // CLI11 appends a check's description to the type name, so an empty one keeps the three
    // choices from appearing twice in the help.
    completion->add_option("SHELL", *shell, "bash, zsh or fish")
        ->required()
        ->check(CLI::IsMember({"bash", "zsh", "fish"}).description(""))
        ->type_name("bash|zsh|fish");
    // The membership check has refused other names during parsing, so the last branch can only be
    // fish.
    completion->callback([shell] {
        if (*shell == "bash") {
            printBashCompletion(std::cout);
        } else if (*shell == "zsh") {
            printZshCompletion(std::cout);
        } else {
            printFishCompletion(std::cout);
        }
    });
    addCompleteCommand(app, host);
}

} // namespace qvfax
