// The bash completion script: tables of the command tree (the subcommands
// and options of each command path, the options that take a value) and a
// completion function that walks the words typed so far through them.
// Options of the commands above count too, as the command line takes them
// there; after an option that takes a value, and where no command is left
// to choose, bash completes file names.
#include <set>
#include <string>

#include "qvfax/command_line/help_command.h"

namespace qvfax {

namespace {

struct CompletionTables {
    std::string commandCases;
    std::string optionCases;
    std::set<std::string> valueOptions;
};

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

void collect(const CLI::App& command, const std::string& path, CompletionTables& tables) {
    std::vector<std::string> subcommands;
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        subcommands.push_back(sub->get_name());
    }
    std::vector<std::string> options;
    for (const CLI::Option* option : command.get_options({})) {
        if (option->get_positional()) {
            continue;
        }
        for (const std::string& name : option->get_lnames()) {
            options.push_back("--" + name);
            if (option->get_type_size() != 0) {
                tables.valueOptions.insert("--" + name);
            }
        }
    }
    if (!subcommands.empty()) {
        tables.commandCases += "    \"" + path + "\") echo \"" + joined(subcommands) + "\" ;;\n";
    }
    tables.optionCases += "    \"" + path + "\") echo \"" + joined(options) + "\" ;;\n";
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        collect(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name(), tables);
    }
}

const char* const CompletionFunction = R"script(
_qvfax() {
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="" path="" level="" word i options
    ((COMP_CWORD > 1)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    for ((i = 1; i < COMP_CWORD; i++)); do
        word="${COMP_WORDS[i]}"
        if [[ $word == -* ]]; then
            [[ $word != *=* ]] && _qvfax_takes_value "$word" && ((i++))
            continue
        fi
        if [[ " $(_qvfax_commands "$path") " == *" $word "* ]]; then
            path="${path:+$path }$word"
        fi
    done
    if [[ $prev == -* && $prev != *=* ]] && _qvfax_takes_value "$prev"; then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        options="$(_qvfax_options "")"
        for word in $path; do
            level="${level:+$level }$word"
            options="$options $(_qvfax_options "$level")"
        done
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    local commands="$(_qvfax_commands "$path")"
    if [[ -n $commands ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -o filenames -F _qvfax qvfax
)script";

} // namespace

void printBashCompletion(const CLI::App& app, std::ostream& out) {
    CompletionTables tables;
    collect(app, "", tables);
    std::string valueOptions;
    for (const std::string& option : tables.valueOptions) {
        valueOptions += (valueOptions.empty() ? "" : "|") + option;
    }
    out << "# bash completion for qvfax (made by: qvfax completion bash)\n"
        << "_qvfax_commands() {\n  case \"$1\" in\n"
        << tables.commandCases << "  esac\n}\n"
        << "_qvfax_options() {\n  case \"$1\" in\n"
        << tables.optionCases << "  esac\n}\n"
        << "_qvfax_takes_value() {\n  case \"$1\" in\n    " << valueOptions
        << ") return 0 ;;\n  esac\n  return 1\n}\n"
        << CompletionFunction;
}

} // namespace qvfax
