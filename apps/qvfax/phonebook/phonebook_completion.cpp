// The entries of a phonebook as a shell completes them (see
// completeEntries in phonebook_tools.h).
#include <algorithm>
#include <cctype>
#include <map>

#include "phonebook/current_path.h"
#include "phonebook/file_pair.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "win/kernel.h"

namespace qvfax::phonebook {

namespace {

std::string folded(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A text that several entries have, that is empty or that is all digits
// (which name an ID) does not name its entry: the ID stands for it.
std::vector<CompletionValue> completionValues(const std::vector<NamedEntry>& entries) {
    std::map<std::string, int> uses;
    for (const NamedEntry& entry : entries) {
        ++uses[folded(entry.text)];
    }
    std::vector<CompletionValue> values;
    for (const NamedEntry& entry : entries) {
        const std::string kind = entry.group ? "group " : "person ";
        const bool own =
            uses[folded(entry.text)] == 1 && !namesById(entry.text) && !entry.text.empty();
        values.push_back(own ? CompletionValue{entry.text, kind + std::to_string(entry.id)}
                             : CompletionValue{std::to_string(entry.id), kind + entry.text});
    }
    return values;
}

} // namespace

CLI::Option* completeEntries(CLI::Option* option, Host& host, EntryKind kind) {
    static const std::string currentPhoneBook;
    return completeEntries(option, host, currentPhoneBook, kind);
}

CLI::Option* completeEntries(CLI::Option* option, Host& host, const std::string& bookOption,
                             EntryKind kind) {
    return completeValues(option, [&host, &bookOption, kind](const std::vector<std::string>&) {
        // A current phonebook that was never named would be named now (its
        // settings written): there is none yet.
        const LibrarySettings* settings = host.homeExists() ? &host.settings() : nullptr;
        if (settings == nullptr ||
            (bookOption.empty() && !CurrentPhoneBookDirectoryStored(settings->section().c_str(),
                                                                    settings->file().c_str()))) {
            return std::vector<CompletionValue>{};
        }
        const std::string path = resolveBookPath(host, bookOption);
        if (!PhoneBookFilesPresent(path.c_str())) {
            return std::vector<CompletionValue>{};
        }
        return completionValues(Book(host, bookOption, OF_READ).namedEntries(kind));
    });
}

} // namespace qvfax::phonebook
