// The command line's conventions (see command_line.h) on top of CLI11.
//
// Every command accepts the options of the commands above it (CLI11's
// fallthrough) and lets unknown arguments through to the top (extras), so
// that one check, before any command runs, names the first argument that
// nothing took, for the deepest command given.
#include "qvfax/command_line/command_line.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "qvfax/command_line/completion.h"
#include "qvfax/command_line/help_command.h"

namespace qvfax {

namespace {

constexpr const char* ProgramName = "qvfax";

const char* const Footer =
    "Environment:\n"
    "  QVFAX_HOME         the workstation home when --home is not given\n"
    "                     (else $XDG_DATA_HOME/qvfax, else ~/.local/share/qvfax)\n"
    "  LOCALAREA          the local area code: a phonebook number in that area\n"
    "                     is dialled without country and area code\n"
    "  QVFAX_MODULE_PATH  more folders to look for the library modules in\n"
    "Exit status: 0 success, 1 failure, 2 usage error.";

bool isGroup(const CLI::App& command) {
    const auto subcommands = command.get_subcommands([](const CLI::App* sub) {
        return sub->get_name() != HelpCommandName && !sub->get_name().empty();
    });
    return !subcommands.empty();
}

std::vector<std::string> subcommandNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::App* sub : command.get_subcommands({})) {
        if (!sub->get_name().empty() && !sub->get_group().empty()) {
            names.push_back(sub->get_name());
        }
    }
    return names;
}

// The options a command takes: its own and those of the commands above.
std::vector<std::string> optionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::App* level = &command; level != nullptr; level = level->get_parent()) {
        for (const CLI::Option* option : level->get_options()) {
            for (const std::string& name : option->get_lnames()) {
                names.push_back("--" + name);
            }
            for (const std::string& name : option->get_snames()) {
                names.push_back("-" + name);
            }
        }
    }
    return names;
}

// The deepest command of the command line (the top when none was given).
const CLI::App& deepestCommand(const CLI::App& app) {
    const CLI::App* command = &app;
    while (!command->get_subcommands().empty()) {
        command = command->get_subcommands().front();
    }
    return *command;
}

std::string didYouMean(const std::string& word, const std::vector<std::string>& candidates) {
    const std::string nearest = nearestWord(word, candidates);
    return nearest.empty() ? "" : "; did you mean " + nearest + "?";
}

// A one-letter option is one slip away from every other one: none is
// offered, but --version for -v and -V, which many programs take for it.
std::string didYouMeanOption(const std::string& name, const std::vector<std::string>& options) {
    if (name.size() != 2) {
        return didYouMean(name, options);
    }
    const bool version = (name == "-v" || name == "-V") &&
                         std::find(options.begin(), options.end(), "--version") != options.end();
    return version ? "; did you mean --version?" : "";
}

// The first argument that no command took, named as the user sees it.
void refuseLeftOverArguments(const CLI::App& app) {
    std::vector<std::string> left = app.remaining(true);
    // CLI11 keeps the "--" that ends the options among them.
    std::erase(left, "--");
    if (left.empty()) {
        return;
    }
    const std::string& argument = left.front();
    const CLI::App& command = deepestCommand(app);
    const std::string where = " for '" + commandPath(command) + "'";
    if (argument.size() > 1 && argument.front() == '-') {
        const std::string name = argument.substr(0, argument.find('='));
        throw UsageError("unknown option '" + name + "'" + where +
                         didYouMeanOption(name, optionNames(command)));
    }
    if (isGroup(command)) {
        throw UsageError("unknown command '" + argument + "'" +
                         (&command == &app ? std::string() : where) +
                         didYouMean(argument, subcommandNames(command)));
    }
    throw UsageError("unexpected argument '" + argument + "'" + where);
}

// A command group given without a command: its short usage is printed
// instead of an error.
struct MissingCommand {
    const CLI::App* group;
};

void requireSubcommand(const CLI::App& group) {
    if (group.get_subcommands().empty()) {
        throw MissingCommand{&group};
    }
}

// The options a command takes for itself, as usage lines show them
// ("--book PATH"); not --help and --version.
std::vector<std::string> ownOptions(const CLI::App& command) {
    std::vector<std::string> shown;
    for (const CLI::Option* option : command.get_options({})) {
        const std::string name = option->get_name(false, true);
        if (option->get_positional() || name == "-h,--help" || name == "--version") {
            continue;
        }
        shown.push_back(name + (takesValue(*option) ? " " + option->get_type_name() : ""));
    }
    return shown;
}

// The usage line of a command group and its commands, one a line.
std::string shortUsage(const CLI::App& group) {
    std::string usage = "Usage: " + commandPath(group);
    for (const std::string& option : ownOptions(group)) {
        usage += " [" + option + "]";
    }
    usage += " COMMAND [ARGUMENTS]\n\nCommands:\n";
    std::size_t width = 0;
    for (const std::string& name : subcommandNames(group)) {
        width = std::max(width, name.size());
    }
    for (const CLI::App* sub : group.get_subcommands({})) {
        if (!sub->get_group().empty()) {
            usage += "  " + sub->get_name() + std::string(width + 2 - sub->get_name().size(), ' ') +
                     sub->get_description() + "\n";
        }
    }
    const std::string path = commandPath(group);
    return usage + "\nSee '" + path + " help COMMAND' for a command, '" + path +
           " --help' for the options.\n";
}

// The options of the commands above, which a command takes too.
std::string inheritedOptions(const CLI::App& command) {
    std::string text;
    for (const CLI::App* level = command.get_parent(); level != nullptr;
         level = level->get_parent()) {
        std::string options;
        for (const std::string& option : ownOptions(*level)) {
            options += (options.empty() ? "" : ", ") + option;
        }
        if (!options.empty()) {
            text += "Options of '" + commandPath(*level) + "', taken here too: " + options + "\n";
        }
    }
    return text;
}

void applyConventions(CLI::App& command) {
    command.fallthrough();
    command.allow_extras();
    command.footer(inheritedOptions(command) + Footer);
    command.set_version_flag("--version", std::string(ProgramName) + " " + QVFAX_VERSION,
                             "Print the version and exit");
    if (isGroup(command) && findSubcommand(command, HelpCommandName) == nullptr) {
        addHelpCommand(command);
    }
    for (CLI::App* sub : command.get_subcommands({})) {
        applyConventions(*sub);
    }
}

// "--name=" stands for an empty value: CLI11 would take the next argument.
std::vector<std::string> splitEmptyValues(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        optionsEnded = optionsEnded || argument == "--";
        if (!optionsEnded && argument.size() > 3 && argument.starts_with("--") &&
            argument.back() == '=' && argument.find('=') == argument.size() - 1) {
            arguments.push_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else {
            arguments.push_back(argument);
        }
    }
    return arguments;
}

// The option of that name ("--book", "-h") of the command or of a command
// above it, or null.
const CLI::Option* findOption(const CLI::App& command, const std::string& name) {
    for (const CLI::App* level = &command; level != nullptr; level = level->get_parent()) {
        if (const CLI::Option* option = level->get_option_no_throw(name)) {
            return option;
        }
    }
    return nullptr;
}

// The word "help" as the one argument of a command that has no commands of
// its own stands for --help (`qvfax send help`), as it does for a command
// group; a file or a value of that name is written "./help" or after
// "--". Options of the commands above may stand around it.
void takeHelpWordForHelp(const CLI::App& app, std::vector<std::string>& arguments) {
    const CLI::App* command = &app;
    std::optional<std::size_t> helpWord;
    bool otherArguments = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            return;
        }
        if (word.size() > 1 && word.front() == '-') {
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = findOption(*command, name);
            const bool ownOption =
                !isGroup(*command) && option == command->get_option_no_throw(name);
            otherArguments = otherArguments || option == nullptr || ownOption;
            if (option != nullptr && takesValue(*option) && name == word) {
                ++i; // its value
            }
            continue;
        }
        const CLI::App* sub = isGroup(*command) ? findSubcommand(*command, word) : nullptr;
        if (sub != nullptr) {
            command = sub;
        } else if (word == HelpCommandName && !helpWord) {
            helpWord = i;
        } else {
            otherArguments = true;
        }
    }
    if (helpWord && !otherArguments && !isGroup(*command)) {
        arguments[*helpWord] = "--help";
    }
}

int reportUsageError(const CLI::App& app, const std::string& message) {
    const CLI::App* command = &deepestCommand(app);
    if (command->get_name() == HelpCommandName) {
        command = command->get_parent();
    }
    std::cerr << ProgramName << ": " << message << "\nSee '" << commandPath(*command)
              << " --help'.\n";
    return ExitUsage;
}

} // namespace

CLI::App makeApplication(const std::string& description) {
    forgetCompletionValues();
    return CLI::App(description, ProgramName);
}

CLI::App* addCommandGroup(CLI::App& parent, const std::string& name,
                          const std::string& description) {
    CLI::App* group = parent.add_subcommand(name, description);
    group->require_subcommand(0, 1);
    group->callback([group] { requireSubcommand(*group); });
    return group;
}

void finishCommandTree(CLI::App& app) {
    app.require_subcommand(0, 1);
    app.callback([&app] { requireSubcommand(app); });
    applyConventions(app);
    app.parse_complete_callback([&app] { refuseLeftOverArguments(app); });
}

int runCommandLine(CLI::App& app, int argc, const char* const* argv) {
    try {
        std::vector<std::string> arguments = splitEmptyValues(argc, argv);
        takeHelpWordForHelp(app, arguments);
        std::reverse(arguments.begin(), arguments.end()); // as CLI11 takes them
        app.parse(arguments);
    } catch (const MissingCommand& missing) {
        std::cerr << shortUsage(*missing.group);
        return ExitUsage;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        const CLI::App& command = deepestCommand(app);
        const std::string where = &command == &app ? "" : commandPath(command).substr(6) + ": ";
        return reportUsageError(app, where + error.what());
    } catch (const UsageError& error) {
        return reportUsageError(app, error.what());
    } catch (const UserError& error) {
        std::cerr << ProgramName << ": " << error.what() << '\n';
        return error.exitCode();
    } catch (const std::exception& error) {
        std::cerr << ProgramName << ": " << error.what() << '\n';
        return ExitFailure;
    }
    return 0;
}

bool takesValue(const CLI::Option& option) {
    return option.get_items_expected_max() != 0;
}

std::string commandPath(const CLI::App& command) {
    if (command.get_parent() == nullptr) {
        return ProgramName;
    }
    return commandPath(*command.get_parent()) + " " + command.get_name();
}

std::string nearestWord(const std::string& word, const std::vector<std::string>& candidates) {
    // Levenshtein distance, one row at a time.
    const auto distance = [](const std::string& a, const std::string& b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) {
            row[j] = j;
        }
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        // A beginning that only one candidate has is as good as a slip.
        const bool prefix = word.size() >= 3 && candidate.starts_with(word);
        const std::size_t d = prefix ? 1 : distance(word, candidate);
        if (best.empty() || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
    return !best.empty() && bestDistance <= allowed ? best : "";
}

} // namespace qvfax
