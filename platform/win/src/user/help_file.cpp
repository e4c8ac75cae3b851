// The help files WinHelp opens: where one is found and what a request shows.
//
// A file named with a drive or a folder ("C:\HELP\QVREDIR.HLP") is that DOS
// file. One named alone is looked for in the Windows directory first, then
// beside the modules (the folders LoadLibrary looks in, by its name in
// lower case), where a module's own help file is installed.
//
// A help file is text in the ANSI code page:
//   - lines before the first topic are comments;
//   - "#NUMBER Title" starts topic NUMBER (the context number a program
//     asks for with HELP_CONTEXT), "#contents Title" the contents;
//   - the lines of a paragraph are joined with blanks, a blank line ends
//     it, and a line that starts with a blank stands as it is (a table).
#include <cctype>
#include <map>

#include "platform/desktop.h"
#include "platform/dos_namespace.h"
#include "platform/host_files.h"
#include "platform/modules.h"
#include "win/kernel.h"

namespace platform::ui {
namespace {

constexpr std::uintmax_t LargestHelpFile = 1024 * 1024;

struct HelpFile {
    std::optional<HelpText> contents;
    std::map<DWORD, HelpText> topics; // in the order of their numbers
    std::vector<DWORD> order;         // in the order of the file
};

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string windowsDirectory() {
    char directory[260] = "";
    GetWindowsDirectory(directory, sizeof directory);
    return directory;
}

// The host file of a help file's name; nothing (with where it was looked
// for in `error`) when there is none.
std::optional<std::filesystem::path> findHelpFile(const std::string& name, std::string& error) {
    std::error_code missing;
    if (name.find_first_of(":\\/") != std::string::npos) {
        if (auto file = hostPath(name); file && std::filesystem::is_regular_file(*file, missing)) {
            return file;
        }
        error = "The help file " + name + " was not found.";
        return std::nullopt;
    }
    const std::string inWindows = windowsDirectory() + "\\" + name;
    if (auto file = hostPath(inWindows); file && std::filesystem::is_regular_file(*file, missing)) {
        return file;
    }
    std::string places = inWindows;
    for (const std::filesystem::path& folder : modules::moduleFolders()) {
        const std::filesystem::path file = folder / lowerCase(name);
        if (std::filesystem::is_regular_file(file, missing)) {
            return file;
        }
        places += ", " + folder.string();
    }
    error = "The help file " + name + " was not found (looked for in " + places + ").";
    return std::nullopt;
}

// A topic's text: paragraphs joined into single lines, "" between them
// and wherever the file has blank lines.
void addLine(HelpText& topic, const std::string& line, bool& inParagraph) {
    if (line.empty()) {
        if (!topic.lines.empty() && !topic.lines.back().empty()) {
            topic.lines.emplace_back();
        }
        inParagraph = false;
    } else if (line.front() == ' ' || !inParagraph) {
        topic.lines.push_back(line);
        inParagraph = line.front() != ' ';
    } else {
        topic.lines.back() += " " + line;
    }
}

void trimTrailingEmptyLines(HelpText& topic) {
    while (!topic.lines.empty() && topic.lines.back().empty()) {
        topic.lines.pop_back();
    }
}

HelpFile parseHelpFile(const std::string& content) {
    HelpFile file;
    HelpText* topic = nullptr;
    bool inParagraph = false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        std::string line = content.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (line.starts_with('#')) {
            const std::size_t blank = line.find(' ');
            const std::string key = line.substr(1, blank == std::string::npos ? blank : blank - 1);
            const std::string title = blank == std::string::npos ? "" : line.substr(blank + 1);
            if (key == "contents") {
                file.contents = HelpText{title, {}};
                topic = &*file.contents;
            } else if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
                const auto number = static_cast<DWORD>(std::stoul(key));
                file.topics[number] = HelpText{title, {}};
                file.order.push_back(number);
                topic = &file.topics[number];
            } else {
                topic = nullptr; // not a topic: its lines are left out
            }
            inParagraph = false;
        } else if (topic != nullptr) {
            addLine(*topic, line, inParagraph);
        }
    }
    if (file.contents) {
        trimTrailingEmptyLines(*file.contents);
    }
    for (auto& [number, text] : file.topics) {
        trimTrailingEmptyLines(text);
    }
    return file;
}

// The contents, then every topic in the order of the file, each under its
// title.
HelpText everyTopic(const HelpFile& file) {
    HelpText all{file.contents ? file.contents->title : "Contents", {}};
    if (file.contents) {
        all.lines = file.contents->lines;
    }
    for (DWORD number : file.order) {
        const HelpText& topic = file.topics.at(number);
        if (!all.lines.empty()) {
            all.lines.emplace_back();
        }
        all.lines.push_back(topic.title);
        all.lines.push_back(std::string(topic.title.size(), '='));
        all.lines.insert(all.lines.end(), topic.lines.begin(), topic.lines.end());
    }
    return all;
}

} // namespace

std::optional<HelpText> readHelp(const HelpRequest& request, std::string& error) {
    const auto found = findHelpFile(request.file, error);
    if (!found) {
        return std::nullopt;
    }
    const auto content = readRegularFile(*found, LargestHelpFile, error);
    if (!content) {
        return std::nullopt;
    }
    const HelpFile file = parseHelpFile(*content);
    switch (request.command) {
    case HELP_CONTEXT:
        if (const auto topic = file.topics.find(request.data); topic != file.topics.end()) {
            return topic->second;
        }
        error =
            "The help file " + request.file + " has no topic " + std::to_string(request.data) + ".";
        return std::nullopt;
    case HELP_INDEX:
        return everyTopic(file);
    default:
        error = "WinHelp command " + std::to_string(request.command) + " shows no topic.";
        return std::nullopt;
    }
}

} // namespace platform::ui
