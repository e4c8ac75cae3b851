// Completion of the command line in a shell: what the words typed so far
// may go on with. The shells' scripts (`qvfax completion bash|zsh|fish`)
// hand the words to `qvfax __complete -- WORD... CURRENT`, which answers
// from the command tree itself, so that every shell completes alike and
// none falls behind the commands.
//
// The values of an option or an argument complete to what it is given:
//  - the values a command names for it (completeValues), fixed or read
//    when asked (the entries of the phonebook, the jobs of the queues);
//  - else the choices its type name lists in lower case ("ps|upd");
//  - else file names where its name or type name says FILE or PATH, and
//    folders where it says DIR;
//  - else nothing (a name, a text, a number).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "qvfax/host/host.h"

namespace qvfax {

struct CompletionValue {
    std::string text;
    std::string description; // "" when none
};

// The values of an option or argument, read when a shell asks. The
// arguments already typed to the command are given (`help phonebook`
// completes the commands of phonebook). A source that fails gives none:
// its errors never reach the shell.
using CompletionSource =
    std::function<std::vector<CompletionValue>(const std::vector<std::string>& arguments)>;

CLI::Option* completeValues(CLI::Option* option, std::vector<std::string> values);
CLI::Option* completeValues(CLI::Option* option, CompletionSource source);
// A value that starts with `prefix` goes on with a file name
// ("script:FILE" of --ui).
CLI::Option* completeFilesAfter(CLI::Option* option, const std::string& prefix);
// The value typed for this option counts for the values completed (--home,
// --book): its callback runs before a source is asked.
CLI::Option* applyWhenCompleting(CLI::Option* option);
// A new command tree is being built: what was named for the options of an
// earlier one, which are gone, is forgotten.
void forgetCompletionValues();

// Adds the hidden `qvfax __complete -- WORD...`: the words after the
// program's name, the last one the word being completed (possibly empty).
// It prints what to complete on its first line, "words", "files PREFIX" or
// "folders", and for words the candidates, one a line as TEXT, a tab and
// a description. The host is told that it answers a shell (Host::forCompletion).
void addCompleteCommand(CLI::App& app, Host& host);

// The scripts of `qvfax completion SHELL`, each a thin caller of
// `qvfax __complete`.
void printBashCompletion(std::ostream& out);
void printZshCompletion(std::ostream& out);
void printFishCompletion(std::ostream& out);

} // namespace qvfax
