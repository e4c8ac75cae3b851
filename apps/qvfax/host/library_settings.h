// The library's settings as the host reads and writes them: the section
// and private settings file that the loaded module's string resources name
// (read once, so there is one source for both), through the platform's
// private settings functions, exactly as the library itself reaches them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "qvredir/settings_table.h"
#include "win/types.h"

namespace qvfax {

class LibrarySettings {
  public:
    // Reads the two names from the module's strings. Throws UserError when
    // the module lacks them.
    explicit LibrarySettings(HINSTANCE library);

    const std::string& section() const { return section_; }
    const std::string& file() const { return file_; }

    // The value as the library reads it with a buffer of `size` bytes;
    // none when the key is missing.
    std::optional<std::string> text(const char* key, int size) const;
    UINT integer(const char* key, INT defaultValue) const;
    UINT integer(const IntegerSetting& setting) const {
        return integer(setting.Key, setting.Default);
    }
    // False when the settings file cannot be written.
    bool write(const char* key, const std::string& value) const;
    // Every key of the section with its value, in file order, from one read
    // of the settings file (a file of many keys is not read once per key).
    // Throws UserError naming the file when it cannot be read (no regular
    // file, or larger than a settings file may be).
    using Entry = platform::IniFile::Entry;
    std::vector<Entry> entries() const;

  private:
    std::string section_;
    std::string file_;
};

} // namespace qvfax
