// An INI file of the host: "[Section]" lines, "key=value" lines, comments
// (";"), blank lines. Used for the workstation's own files (workstation.ini,
// netware.ini, netware.state) and underneath the private profile functions.
//
// Invariants: the file is kept as its list of lines, so a change touches
// only the line it concerns; every other line, comment, blank line and line
// ending stays exactly as it was read. Section names and keys match without
// regard to case (ASCII); the first section of a name and the first key of a
// name within it are the ones that count, as in the original settings
// functions. Names and values are trimmed of blanks around them. Nothing can
// be set that would not read back as itself: a line break in any part, a
// "]" in a section name, a "=" in a key or a key opening with "[" or ";" is
// refused. save() replaces the file atomically (a temporary file beside it,
// then a rename), so a reader sees the old file or the new one, never half;
// a file that is no regular one (a device, a FIFO) is written into, never
// replaced, and a symbolic link stays a link (see platform/host_files.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/export.h"

namespace platform {

class QVWIN_EXPORT IniFile {
  public:
    // An empty file whose new lines end with `newline` ("\n" for the
    // workstation's files, "\r\n" for DOS settings files). A file that is
    // read takes the line ending of its first line.
    IniFile() = default;
    explicit IniFile(std::string newline);

    // A settings file holds at most this many bytes.
    static constexpr std::uintmax_t MaximumSize = 16 << 20;

    // Reads a host file. A missing file reads as an empty one (true); a file
    // that exists but cannot be read, is not a regular file or is larger
    // than MaximumSize gives false with the reason.
    bool load(const std::filesystem::path& file, std::string& error);
    // Takes the text of a whole file.
    void parse(std::string_view text);
    // The whole text as it would be saved.
    std::string text() const;
    // Writes the text atomically to `file` (folders must exist).
    bool save(const std::filesystem::path& file, std::string& error) const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    std::string get(std::string_view section, std::string_view key,
                    std::string_view fallback) const;
    bool hasSection(std::string_view section) const;
    // Names as written in the file, in file order, each once.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // The keys of the section with their values, in file order, each key
    // once (its first line counts), in one pass over the file.
    using Entry = std::pair<std::string, std::string>;
    std::vector<Entry> entries(std::string_view section) const;

    // Replaces the value of the key, or adds the key at the end of its
    // section, or adds the section at the end of the file. False (nothing
    // changed) for a name or value that cannot be stored.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // True when something was removed.
    bool remove(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    static bool validSection(std::string_view section);
    static bool validKey(std::string_view key);
    static bool validValue(std::string_view value);

  private:
    struct Line {
        std::string text;   // without its line ending
        std::string ending; // "\n", "\r\n"; for a last line "" or a lone "\r"
    };
    struct Range {
        std::size_t header; // index of the "[Section]" line
        std::size_t end;    // one past the section's last line
    };

    std::optional<Range> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;
    void insertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
    std::string newline_ = "\n";
};

} // namespace platform
