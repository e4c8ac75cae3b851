// Completion from the command tree (see completion.h): the words typed so
// far are walked as the command line takes them (commands, options of the
// commands above, an option's value, the arguments in order, "--"), and
// the word being completed is matched against what may stand there.
#include "qvfax/command_line/completion.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/help_command.h"

namespace qvfax {

namespace {

struct ValueCompletion {
    CompletionSource source;
    std::string filesAfter; // a prefix after which a file name follows
};

// What the commands named for the options of the command tree (one at a
// time: a new one forgets them).
std::map<const CLI::Option*, ValueCompletion>& valueCompletions() {
    static std::map<const CLI::Option*, ValueCompletion> completions;
    return completions;
}

std::set<const CLI::Option*>& appliedOptions() {
    static std::set<const CLI::Option*> options;
    return options;
}

// The option of that name ("--book", "-d") of the command or of a command
// above it, which the command line takes there too.
const CLI::Option* optionNamed(const CLI::App& command, const std::string& name) {
    for (const CLI::App* level = &command; level != nullptr; level = level->get_parent()) {
        if (const CLI::Option* option = level->get_option_no_throw(name)) {
            return option->get_positional() ? nullptr : option;
        }
    }
    return nullptr;
}

bool mentions(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// The choices of a type name such as "ps|upd" (lower-case words only: an
// upper-case part is a placeholder, "ID|NAME").
std::vector<std::string> typeNameChoices(const std::string& typeName) {
    std::vector<std::string> choices;
    if (typeName.find('|') == std::string::npos) {
        return choices;
    }
    std::size_t start = 0;
    while (start <= typeName.size()) {
        const std::size_t end = std::min(typeName.find('|', start), typeName.size());
        const std::string choice = typeName.substr(start, end - start);
        if (choice.empty() || choice.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") !=
                                  std::string::npos) {
            return {};
        }
        choices.push_back(choice);
        start = end + 1;
    }
    return choices;
}

struct Answer {
    enum class Kind { Words, Files, Folders } kind = Kind::Words;
    std::string prefix; // of files: what the word has before the file name
    std::vector<CompletionValue> words;
};

void addMatching(Answer& answer, const std::string& prefix, const std::string& typed,
                 const std::vector<CompletionValue>& values) {
    for (const CompletionValue& value : values) {
        const std::string text = prefix + value.text;
        if (text.starts_with(typed)) {
            answer.words.push_back({text, value.description});
        }
    }
}

// The values of an option or argument for the word typed (`prefix`: what
// the word holds before the value, "--driver=").
Answer valuesOf(const CLI::Option& option, const std::string& prefix, const std::string& typed,
                const std::vector<std::string>& arguments) {
    Answer answer;
    const auto found = valueCompletions().find(&option);
    if (found != valueCompletions().end()) {
        const ValueCompletion& completion = found->second;
        if (!completion.filesAfter.empty() && typed.starts_with(prefix + completion.filesAfter)) {
            return {Answer::Kind::Files, prefix + completion.filesAfter, {}};
        }
        try {
            addMatching(answer, prefix, typed, completion.source(arguments));
        } catch (const std::exception&) {
            answer.words.clear();
        }
        return answer;
    }
    std::vector<CompletionValue> choices;
    for (const std::string& choice : typeNameChoices(option.get_type_name())) {
        choices.push_back({choice, ""});
    }
    if (!choices.empty()) {
        addMatching(answer, prefix, typed, choices);
        return answer;
    }
    const std::string names = option.get_name() + " " + option.get_type_name();
    if (mentions(names, "DIR")) {
        return {Answer::Kind::Folders, prefix, {}};
    }
    if (mentions(names, "FILE") || mentions(names, "PATH")) {
        return {Answer::Kind::Files, prefix, {}};
    }
    return answer;
}

// The beginning of a description up to its first aside or sentence end.
std::string firstSentence(const std::string& description) {
    const std::string sentence = description.substr(0, description.find_first_of(".(;"));
    return sentence.substr(0, sentence.find_last_not_of(' ') + 1);
}

// The options that may follow: the command's own and those of the commands
// above, each once (--help and --version are on every level), none that
// was given already unless it takes more values, none that a given one
// excludes.
std::vector<CompletionValue> optionsFor(const CLI::App& command,
                                        const std::set<const CLI::Option*>& given,
                                        bool withShortNames) {
    std::set<const CLI::Option*> excluded;
    for (const CLI::Option* option : given) {
        for (const CLI::Option* other : option->get_excludes()) {
            excluded.insert(other);
        }
    }
    std::vector<CompletionValue> options;
    std::set<std::string> listed;
    for (const CLI::App* level = &command; level != nullptr; level = level->get_parent()) {
        for (const CLI::Option* option : level->get_options({})) {
            const bool repeatable = option->get_expected_max() > 1;
            if (option->get_positional() || excluded.count(option) != 0 ||
                (given.count(option) != 0 && !repeatable)) {
                continue;
            }
            std::vector<std::string> names;
            for (const std::string& name : option->get_lnames()) {
                names.push_back("--" + name);
            }
            if (withShortNames) {
                for (const std::string& name : option->get_snames()) {
                    names.push_back("-" + name);
                }
            }
            for (const std::string& name : names) {
                if (listed.insert(name).second) {
                    options.push_back({name, firstSentence(option->get_description())});
                }
            }
        }
    }
    return options;
}

// The positional argument that the next argument of the command goes to,
// after `count` of them were given.
const CLI::Option* positionalAt(const CLI::App& command, std::size_t count) {
    std::size_t taken = 0;
    for (const CLI::Option* option :
         command.get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        taken += static_cast<std::size_t>(std::max(option->get_items_expected_max(), 1));
        if (count < taken) {
            return option;
        }
    }
    return nullptr;
}

// The words typed before the one completed, walked as the command line
// takes them.
class TypedWords {
  public:
    TypedWords(const CLI::App& app, const std::vector<std::string>& words) : command_(&app) {
        for (const std::string& word : words) {
            take(word);
        }
    }

    // The word being completed.
    Answer complete(const std::string& typed) const {
        if (valueOf_ != nullptr) {
            return valuesOf(*valueOf_, "", typed, arguments_);
        }
        if (!optionsEnded_ && typed.starts_with("-")) {
            const std::size_t equals = typed.find('=');
            if (equals != std::string::npos) {
                const CLI::Option* option = optionNamed(*command_, typed.substr(0, equals));
                return option != nullptr && takesValue(*option)
                           ? valuesOf(*option, typed.substr(0, equals + 1), typed, arguments_)
                           : Answer{};
            }
            Answer answer;
            addMatching(answer, "", typed, optionsFor(*command_, given_, !typed.starts_with("--")));
            return answer;
        }
        if (!shownSubcommands(*command_).empty() && !lost_) {
            Answer answer;
            std::vector<CompletionValue> commands;
            for (const CLI::App* sub : shownSubcommands(*command_)) {
                commands.push_back({sub->get_name(), firstSentence(sub->get_description())});
            }
            addMatching(answer, "", typed, commands);
            return answer;
        }
        const CLI::Option* positional =
            lost_ ? nullptr : positionalAt(*command_, arguments_.size());
        return positional != nullptr ? valuesOf(*positional, "", typed, arguments_) : Answer{};
    }

    // Runs the callbacks of the options that count for the values (--home).
    void applyOptions() const {
        for (const auto& [option, value] : values_) {
            if (appliedOptions().count(option) != 0) {
                CLI::Option* writable = const_cast<CLI::Option*>(option);
                writable->clear();
                writable->add_result(value);
                writable->run_callback();
            }
        }
    }

  private:
    void take(const std::string& word) {
        if (valueOf_ != nullptr) {
            values_.emplace_back(valueOf_, word);
            valueOf_ = nullptr;
            return;
        }
        if (!optionsEnded_ && word == "--") {
            optionsEnded_ = true;
            return;
        }
        if (!optionsEnded_ && word.size() > 1 && word.front() == '-') {
            const std::size_t equals = word.find('=');
            const CLI::Option* option = optionNamed(*command_, word.substr(0, equals));
            if (option == nullptr) {
                return;
            }
            given_.insert(option);
            if (equals != std::string::npos) {
                values_.emplace_back(option, word.substr(equals + 1));
            } else if (takesValue(*option)) {
                valueOf_ = option;
            }
            return;
        }
        if (!shownSubcommands(*command_).empty() && arguments_.empty()) {
            if (const CLI::App* sub = findSubcommand(*command_, word)) {
                command_ = sub;
                return;
            }
            // An unknown command: nothing after it can be told.
            lost_ = true;
        }
        arguments_.push_back(word);
    }

    const CLI::App* command_;
    const CLI::Option* valueOf_ = nullptr; // the option whose value comes next
    bool optionsEnded_ = false;
    bool lost_ = false;
    std::vector<std::string> arguments_; // the positional arguments of the command
    std::set<const CLI::Option*> given_;
    std::vector<std::pair<const CLI::Option*, std::string>> values_;
};

void printAnswer(const Answer& answer, std::ostream& out) {
    switch (answer.kind) {
    case Answer::Kind::Files:
        out << "files" << (answer.prefix.empty() ? "" : " " + answer.prefix) << '\n';
        return;
    case Answer::Kind::Folders:
        out << "folders" << (answer.prefix.empty() ? "" : " " + answer.prefix) << '\n';
        return;
    case Answer::Kind::Words:
        out << "words\n";
        for (const CompletionValue& word : answer.words) {
            // One candidate a line: a line break or tab would split it.
            if (word.text.find_first_of("\t\n") == std::string::npos) {
                out << word.text << (word.description.empty() ? "" : "\t" + word.description)
                    << '\n';
            }
        }
        return;
    }
}

} // namespace

CLI::Option* completeValues(CLI::Option* option, std::vector<std::string> values) {
    return completeValues(option, [values](const std::vector<std::string>&) {
        std::vector<CompletionValue> words;
        for (const std::string& value : values) {
            words.push_back({value, ""});
        }
        return words;
    });
}

CLI::Option* completeValues(CLI::Option* option, CompletionSource source) {
    valueCompletions()[option].source = std::move(source);
    return option;
}

CLI::Option* completeFilesAfter(CLI::Option* option, const std::string& prefix) {
    valueCompletions()[option].filesAfter = prefix;
    return option;
}

CLI::Option* applyWhenCompleting(CLI::Option* option) {
    appliedOptions().insert(option);
    return option;
}

void forgetCompletionValues() {
    valueCompletions().clear();
    appliedOptions().clear();
}

void addCompleteCommand(CLI::App& app, Host& host) {
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* complete = app.add_subcommand("__complete", "Complete a command line in a shell");
    complete->group("");
    complete->add_option("WORD", *words, "The words after qvfax, the last one being completed");
    const CLI::App* root = &app;
    complete->callback([root, words, &host] {
        host.forCompletion = true;
        std::vector<std::string> typed = *words;
        const std::string current = typed.empty() ? "" : typed.back();
        if (!typed.empty()) {
            typed.pop_back();
        }
        const TypedWords walked(*root, typed);
        walked.applyOptions();
        printAnswer(walked.complete(current), std::cout);
    });
}

} // namespace qvfax
