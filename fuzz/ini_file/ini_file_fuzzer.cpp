// Any bytes as an INI file, then edits of it. The input up to its first NUL
// is the file; the bytes after it are a script of edits (set, remove,
// remove a section) on names of the file or made up. The file must read
// back byte for byte; an edit must change only the lines it concerns, give
// every line it adds the file's line ending, and leave every other value as
// it was; a value that was set reads back as itself without the blanks
// around it, also after a save and a load; an edit is refused exactly when
// its name or value could not be stored.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "platform/ini_file.h"

using qvfuzz::require;

namespace {

struct Line {
    std::string text;
    std::string ending;
    bool operator==(const Line&) const = default;
};

// The lines of a text as an INI file holds them: ended by "\n" or "\r\n",
// the last one perhaps by a lone "\r" or by nothing.
std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        std::string ending = feed == text.npos ? "" : "\n";
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            ending = "\r" + ending;
        }
        lines.push_back({std::string(line), ending});
        text.remove_prefix(feed == text.npos ? text.size() : feed + 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == text.npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

// What the file format can hold, as the class promises it.
bool storable(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view name = trimmed(section);
    const std::string_view keyName = trimmed(key);
    return !name.empty() && !hasLineBreak(name) && name.find(']') == name.npos &&
           !keyName.empty() && !hasLineBreak(keyName) && keyName.find('=') == keyName.npos &&
           keyName.front() != '[' && keyName.front() != ';' && !hasLineBreak(value);
}

// Every value the file gives, as (section, key, value) in file order.
using Entry = std::tuple<std::string, std::string, std::string>;
std::vector<Entry> entriesOf(const platform::IniFile& ini) {
    std::vector<Entry> entries;
    for (const std::string& section : ini.sections()) {
        require(ini.hasSection(section), "a listed section is not found");
        for (const std::string& key : ini.keys(section)) {
            const std::optional<std::string> value = ini.get(section, key);
            require(value.has_value(), "a listed key has no value");
            entries.emplace_back(section, key, *value);
        }
    }
    return entries;
}

// The entries that an edit of (section, key) must not change; no key means
// the whole section.
std::vector<Entry> untouched(std::vector<Entry> entries, std::string_view section,
                             std::optional<std::string_view> key) {
    std::erase_if(entries, [&](const Entry& entry) {
        return sameName(std::get<0>(entry), section) &&
               (!key || sameName(std::get<1>(entry), *key));
    });
    return entries;
}

enum class Edit { Set, Remove, RemoveSection };

// Whether the line ending of a last line without a whole one was completed:
// to the file's, or to CR LF when the text itself ends in a carriage return.
bool completedEnding(const Line& before, const Line& after, const std::string& newline) {
    return !before.ending.ends_with('\n') && before.text == after.text &&
           after.ending == (before.text.ends_with('\r') ? "\r\n" : newline);
}

// Checks the lines after an edit against those before: a common head and
// tail, and between them what the edit may remove and add. The last line
// before, when it has no whole line ending, may have gained one when lines
// were added after it.
void checkLines(const std::vector<Line>& before, const std::vector<Line>& after, Edit edit,
                const std::string& newline) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() &&
           (before[head] == after[head] ||
            (head + 1 == before.size() && completedEnding(before[head], after[head], newline)))) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t removed = before.size() - head - tail;
    const std::size_t added = after.size() - head - tail;
    switch (edit) {
    case Edit::Set:
        // A value set to what it was changes nothing.
        require(removed <= 1 && added <= (removed == 1 ? 1 : 3) && (added >= 1 || removed == 0),
                "a set changed more lines than its own");
        break;
    case Edit::Remove:
        require(removed == 1 && added == 0, "a remove changed more than one line");
        break;
    case Edit::RemoveSection:
        require(removed >= 1 && added == 0, "a section removal added lines");
        break;
    }
    for (std::size_t i = head; i < head + added; ++i) {
        const bool replaced = removed == 1 && added == 1;
        require(after[i].ending == (replaced ? before[head].ending : newline),
                "an added line has another line ending than the file's");
    }
}

class Editor {
  public:
    explicit Editor(std::string_view file) {
        ini_.parse(file);
        require(ini_.text() == file, "the file does not read back byte for byte");
        const std::vector<Line> lines = linesOf(file);
        newline_ =
            !lines.empty() && lines.front().ending.ends_with('\n') ? lines.front().ending : "\n";
        entriesOf(ini_); // every listed section and key must be found
    }

    void set(const std::string& section, const std::string& key, const std::string& value) {
        const Snapshot before = snapshot();
        const bool stored = ini_.set(section, key, value);
        require(stored == storable(section, key, value), "set refused a storable value or "
                                                         "took one that cannot be stored");
        if (!stored) {
            require(ini_.text() == before.text, "a refused set changed the file");
            return;
        }
        require(ini_.get(section, key) == trimmed(value), "a set value does not read back");
        platform::IniFile reread;
        reread.parse(ini_.text());
        require(reread.get(section, key) == trimmed(value),
                "a set value does not read back from the text");
        require(untouched(entriesOf(ini_), section, key) == untouched(before.entries, section, key),
                "a set changed another value");
        checkLines(before.lines, linesOf(ini_.text()), Edit::Set, newline_);
    }

    void remove(const std::string& section, const std::string& key) {
        const Snapshot before = snapshot();
        const bool had = ini_.get(section, key).has_value();
        require(ini_.remove(section, key) == had, "remove did not find the key get finds");
        finishRemoval(before, had, section, key, Edit::Remove);
    }

    void removeSection(const std::string& section) {
        const Snapshot before = snapshot();
        const bool had = ini_.hasSection(section);
        require(ini_.removeSection(section) == had, "removeSection missed the section");
        finishRemoval(before, had, section, std::nullopt, Edit::RemoveSection);
    }

    // Saves the file and loads it into a new object: the same text.
    void saveAndReload(const std::filesystem::path& file) const {
        std::string error;
        require(ini_.save(file, error), "the file cannot be saved");
        require(readHostFile(file) == ini_.text(), "the saved file is not the text");
        platform::IniFile loaded;
        require(loaded.load(file, error), "the saved file cannot be loaded");
        require(loaded.text() == ini_.text(), "the loaded file is not the saved one");
        require(entriesOf(loaded) == entriesOf(ini_), "the loaded file gives other values");
    }

    const platform::IniFile& ini() const { return ini_; }

  private:
    struct Snapshot {
        std::string text;
        std::vector<Line> lines;
        std::vector<Entry> entries;
    };

    Snapshot snapshot() const { return {ini_.text(), linesOf(ini_.text()), entriesOf(ini_)}; }

    void finishRemoval(const Snapshot& before, bool had, const std::string& section,
                       std::optional<std::string_view> key, Edit edit) {
        if (!had) {
            require(ini_.text() == before.text, "a removal of nothing changed the file");
            return;
        }
        require(untouched(entriesOf(ini_), section, key) == untouched(before.entries, section, key),
                "a removal changed another value");
        checkLines(before.lines, linesOf(ini_.text()), edit, newline_);
    }

    platform::IniFile ini_;
    std::string newline_;
};

// A name of the file (picked by the script) or one the script makes up.
std::string pickName(FuzzedDataProvider& script, const std::vector<std::string>& known) {
    if (!known.empty() && script.ConsumeBool()) {
        return known[script.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    }
    return script.ConsumeRandomLengthString(24);
}

void runScript(Editor& editor, FuzzedDataProvider& script) {
    for (int step = 0; step < 24 && script.remaining_bytes() > 0; ++step) {
        const auto edit = script.ConsumeIntegralInRange<int>(0, 2);
        const std::string section = pickName(script, editor.ini().sections());
        if (edit == 2) {
            editor.removeSection(section);
            continue;
        }
        const std::string key = pickName(script, editor.ini().keys(section));
        if (edit == 1) {
            editor.remove(section, key);
        } else {
            editor.set(section, key, script.ConsumeRandomLengthString(24));
        }
    }
}

// Without a script: every key of the file gets a new value, one is
// removed, a section is added and the first one removed.
void runDefaultEdits(Editor& editor) {
    const std::vector<Entry> entries = entriesOf(editor.ini());
    for (std::size_t i = 0; i < entries.size() && i < 16; ++i) {
        const auto& [section, key, value] = entries[i];
        editor.set(section, key, " " + value + "+ ");
    }
    if (!entries.empty()) {
        editor.remove(std::get<0>(entries.front()), std::get<1>(entries.front()));
    }
    editor.set("Fuzz Section", "Added Key", "added value");
    const std::vector<std::string> sections = editor.ini().sections();
    if (!sections.empty()) {
        editor.removeSection(sections.front());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch("fuzz-ini-file");
    const std::vector<std::string_view> parts =
        qvfuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    Editor editor(parts[0]);
    if (parts[1].empty()) {
        runDefaultEdits(editor);
    } else {
        FuzzedDataProvider script(reinterpret_cast<const std::uint8_t*>(parts[1].data()),
                                  parts[1].size());
        runScript(editor, script);
    }
    editor.saveAndReload(scratch.path() / "edited.ini");
    return 0;
}
