// The INI file class (see platform/ini_file.h): parsing into lines, lookups
// over sections and keys without regard to case, edits of single lines, and
// the save (see platform/host_files.h).
#include "platform/ini_file.h"

#include <unordered_set>

#include "platform/host_files.h"
#include "text_case.h"

namespace platform {
namespace {

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;  // section name or key
    std::string_view value; // value of a key line
};

ParsedLine parseLine(std::string_view text) {
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty() || trimmed.front() == ';') {
        return {};
    }
    if (trimmed.front() == '[') {
        const std::string_view inside = trimmed.substr(1);
        return {LineKind::Section, trimBlanks(inside.substr(0, inside.find(']'))), {}};
    }
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return {LineKind::Key, trimBlanks(trimmed.substr(0, equals)),
            trimBlanks(trimmed.substr(equals + 1))};
}

// Names met so far, without regard to case: each is listed once, however
// long the file.
class NamesSeen {
  public:
    bool first(std::string_view name) {
        std::string lower(name);
        for (char& c : lower) {
            c = asciiLower(c);
        }
        return seen_.insert(std::move(lower)).second;
    }

  private:
    std::unordered_set<std::string> seen_;
};

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

} // namespace

IniFile::IniFile(std::string newline) : newline_(std::move(newline)) {}

bool IniFile::load(const std::filesystem::path& file, std::string& error) {
    std::error_code status;
    if (!std::filesystem::exists(file, status)) {
        if (status) {
            error = file.string() + ": " + status.message();
            return false;
        }
        lines_.clear();
        return true;
    }
    const std::optional<std::string> content = readRegularFile(file, MaximumSize, error);
    if (!content) {
        return false;
    }
    parse(*content);
    return true;
}

void IniFile::parse(std::string_view text) {
    lines_.clear();
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        // A carriage return before the line feed, or before the end of the
        // file (a DOS line ending cut short), ends the line; it is never
        // part of the line's text, so the text reads the same once a line
        // follows it.
        std::string ending = feed != text.npos ? "\n" : "";
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            ending = "\r" + ending;
        }
        lines_.push_back({std::string(line), ending});
        text.remove_prefix(feed == text.npos ? text.size() : feed + 1);
    }
    if (!lines_.empty() && lines_.front().ending.ends_with('\n')) {
        newline_ = lines_.front().ending;
    }
}

std::string IniFile::text() const {
    std::string all;
    for (const Line& line : lines_) {
        all += line.text;
        all += line.ending;
    }
    return all;
}

bool IniFile::save(const std::filesystem::path& file, std::string& error) const {
    return replaceFileContent(file, text(), error);
}

std::optional<IniFile::Range> IniFile::findSection(std::string_view section) const {
    const std::string_view wanted = trimBlanks(section);
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        const ParsedLine line = parseLine(lines_[index].text);
        if (line.kind != LineKind::Section || !equalNoCase(line.name, wanted)) {
            continue;
        }
        std::size_t end = index + 1;
        while (end < lines_.size() && parseLine(lines_[end].text).kind != LineKind::Section) {
            ++end;
        }
        return Range{index, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Range& range, std::string_view key) const {
    const std::string_view wanted = trimBlanks(key);
    for (std::size_t index = range.header + 1; index < range.end; ++index) {
        const ParsedLine line = parseLine(lines_[index].text);
        if (line.kind == LineKind::Key && equalNoCase(line.name, wanted)) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto index = findKey(*range, key);
    if (!index) {
        return std::nullopt;
    }
    return std::string(parseLine(lines_[*index].text).value);
}

std::string IniFile::get(std::string_view section, std::string_view key,
                         std::string_view fallback) const {
    return get(section, key).value_or(std::string(fallback));
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    NamesSeen seen;
    for (const Line& text : lines_) {
        const ParsedLine line = parseLine(text.text);
        if (line.kind == LineKind::Section && seen.first(line.name)) {
            names.emplace_back(line.name);
        }
    }
    return names;
}

std::vector<IniFile::Entry> IniFile::entries(std::string_view section) const {
    std::vector<Entry> entries;
    NamesSeen seen;
    const auto range = findSection(section);
    for (std::size_t index = range ? range->header + 1 : 0; range && index < range->end; ++index) {
        const ParsedLine line = parseLine(lines_[index].text);
        if (line.kind == LineKind::Key && seen.first(line.name)) {
            entries.emplace_back(line.name, line.value);
        }
    }
    return entries;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    for (Entry& entry : entries(section)) {
        names.push_back(std::move(entry.first));
    }
    return names;
}

bool IniFile::validSection(std::string_view section) {
    const std::string_view name = trimBlanks(section);
    return !name.empty() && !hasLineBreak(name) && name.find(']') == name.npos;
}

bool IniFile::validKey(std::string_view key) {
    const std::string_view name = trimBlanks(key);
    return !name.empty() && !hasLineBreak(name) && name.find('=') == name.npos &&
           name.front() != '[' && name.front() != ';';
}

bool IniFile::validValue(std::string_view value) {
    return !hasLineBreak(value);
}

void IniFile::insertLine(std::size_t at, std::string text) {
    // The line before gets a whole line ending if it has none, or only the
    // carriage return of one. A line whose text ends in a carriage return
    // too (the file ended in two) keeps its own and gets the line feed, so
    // that it reads back as it was.
    if (at > 0 && !lines_[at - 1].ending.ends_with('\n')) {
        Line& before = lines_[at - 1];
        before.ending = before.text.ends_with('\r') ? "\r\n" : newline_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Line{std::move(text), newline_});
}

bool IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!validSection(section) || !validKey(key) || !validValue(value)) {
        return false;
    }
    const std::string trimmedValue(trimBlanks(value));
    const auto range = findSection(section);
    if (!range) {
        if (!lines_.empty() && !trimBlanks(lines_.back().text).empty()) {
            insertLine(lines_.size(), "");
        }
        insertLine(lines_.size(), "[" + std::string(trimBlanks(section)) + "]");
        insertLine(lines_.size(), std::string(trimBlanks(key)) + "=" + trimmedValue);
        return true;
    }
    if (const auto index = findKey(*range, key)) {
        // The key keeps the spelling it has in the file.
        const std::string written(parseLine(lines_[*index].text).name);
        lines_[*index].text = written + "=" + trimmedValue;
        return true;
    }
    std::size_t after = range->header;
    for (std::size_t index = range->header + 1; index < range->end; ++index) {
        if (parseLine(lines_[index].text).kind == LineKind::Key) {
            after = index;
        }
    }
    insertLine(after + 1, std::string(trimBlanks(key)) + "=" + trimmedValue);
    return true;
}

bool IniFile::remove(std::string_view section, std::string_view key) {
    const auto range = findSection(section);
    if (!range) {
        return false;
    }
    const auto index = findKey(*range, key);
    if (!index) {
        return false;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

bool IniFile::removeSection(std::string_view section) {
    const auto range = findSection(section);
    if (!range) {
        return false;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

} // namespace platform
