// The library's settings, named by the loaded module.
#include "qvfax/host/library_settings.h"

#include <cstring>

#include "platform/dos_namespace.h"
#include "platform/ini_file.h"
#include "qvfax/host/host.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"

namespace qvfax {

namespace {

// As large as the library's own buffers for the two names.
constexpr int NameSize = 16;

std::string moduleString(HINSTANCE library, UINT id) {
    char text[NameSize] = "";
    if (LoadString(library, id, text, sizeof text) == 0) {
        throw UserError("the library QVREDIR names no settings (string " + std::to_string(id) +
                        " is missing)");
    }
    return text;
}

} // namespace

LibrarySettings::LibrarySettings(HINSTANCE library)
    : section_(moduleString(library, IDS_SETTINGS_SECTION)),
      file_(moduleString(library, IDS_SETTINGS_FILE)) {}

std::optional<std::string> LibrarySettings::text(const char* key, int size) const {
    // A default no value can have tells a missing key from an empty one.
    constexpr const char* Missing = "\n";
    std::vector<char> value(size);
    GetPrivateProfileString(section_.c_str(), key, Missing, value.data(), static_cast<INT>(size),
                            file_.c_str());
    if (std::strcmp(value.data(), Missing) == 0) {
        return std::nullopt;
    }
    return std::string(value.data());
}

UINT LibrarySettings::integer(const char* key, INT defaultValue) const {
    return GetPrivateProfileInt(section_.c_str(), key, defaultValue, file_.c_str());
}

bool LibrarySettings::write(const char* key, const std::string& value) const {
    return WritePrivateProfileString(section_.c_str(), key, value.c_str(), file_.c_str()) != 0;
}

std::vector<LibrarySettings::Entry> LibrarySettings::entries() const {
    char windows[144]; // the longest DOS path
    GetWindowsDirectory(windows, sizeof windows);
    const std::optional<std::filesystem::path> path =
        platform::hostPath(std::string(windows) + "\\" + file_);
    platform::IniFile ini("\r\n");
    std::string error;
    if (path && !ini.load(*path, error)) {
        throw UserError("cannot read the settings: " + error);
    }
    return ini.entries(section_);
}

} // namespace qvfax
