// The private settings functions: GetPrivateProfileInt,
// GetPrivateProfileString and WritePrivateProfileString over INI files of
// the DOS namespace.
//
// Invariants: every call reads the file anew (nothing is cached, so a change
// made by another program is seen at once); a write changes only the line
// it concerns and replaces the file atomically, and a write that changes
// nothing leaves the file untouched. A bare file name ("quovel.ini") is in
// the Windows directory; any other name is a DOS path. A file that cannot
// be read reads as empty, so every reader gets its default. A string never
// overruns its buffer: at most size - 1 characters and the NUL.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/dos_namespace.h"
#include "platform/ini_file.h"
#include "win/kernel.h"

namespace {

constexpr const char* DOS_NEWLINE = "\r\n";

std::optional<std::filesystem::path> profileHostPath(LPCSTR file) {
    if (file == nullptr || *file == '\0') {
        return std::nullopt;
    }
    std::string dosPath = file;
    if (dosPath.find_first_of("\\/:") == std::string::npos) {
        char directory[260];
        const UINT length = GetWindowsDirectory(directory, sizeof directory);
        if (length == 0 || length >= sizeof directory) {
            return std::nullopt;
        }
        dosPath = std::string(directory) + "\\" + dosPath;
    }
    return platform::hostPath(dosPath);
}

platform::IniFile readProfile(const std::optional<std::filesystem::path>& host) {
    platform::IniFile profile(DOS_NEWLINE);
    std::string ignored;
    if (host && !profile.load(*host, ignored)) {
        profile.parse("");
    }
    return profile;
}

// Copies at most size - 1 characters and the NUL; the number copied.
INT copyText(std::string_view text, LPSTR buffer, INT size) {
    const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    // The default may lie in the buffer itself.
    std::memmove(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<INT>(length);
}

// Names as a list of NUL-terminated strings closed by one more NUL. When
// the list does not fit, the last name that fits in part is cut, the list
// is still closed with two NULs and size - 2 is returned.
INT copyNameList(const std::vector<std::string>& names, LPSTR buffer, INT size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t used = 0;
    const auto room = static_cast<std::size_t>(size - 2); // characters before the two NULs
    for (const std::string& name : names) {
        if (used + name.size() > room) {
            // `used` may be room + 1 when the name before filled the room.
            std::memcpy(buffer + used, name.data(), used < room ? room - used : 0);
            buffer[room] = '\0';
            buffer[room + 1] = '\0';
            return static_cast<INT>(room);
        }
        std::memcpy(buffer + used, name.data(), name.size());
        used += name.size();
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    buffer[used + 1 < static_cast<std::size_t>(size) ? used + 1 : used] = '\0';
    return static_cast<INT>(used);
}

} // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
    char text[32];
    if (section == nullptr || key == nullptr ||
        GetPrivateProfileString(section, key, "", text, sizeof text, file) == 0) {
        return static_cast<UINT>(defaultValue);
    }
    // Leading decimal digits after an optional minus; 16 bits kept, as the
    // result is 16 bits wide.
    const bool negative = text[0] == '-';
    UINT value = 0;
    for (const char* digit = text + (negative ? 1 : 0); *digit >= '0' && *digit <= '9'; ++digit) {
        value = static_cast<UINT>(value * 10 + static_cast<UINT>(*digit - '0'));
    }
    return negative ? static_cast<UINT>(0U - value) : value;
}

INT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, INT size,
                            LPCSTR file) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const platform::IniFile profile = readProfile(profileHostPath(file));
    if (section == nullptr) {
        return copyNameList(profile.sections(), buffer, size);
    }
    if (key == nullptr) {
        return copyNameList(profile.keys(section), buffer, size);
    }
    if (const auto value = profile.get(section, key)) {
        return copyText(*value, buffer, size);
    }
    // The default without blanks at its end, as the value of a key would be.
    std::string_view fallback = defaultValue == nullptr ? "" : defaultValue;
    fallback = fallback.substr(0, fallback.find_last_not_of(" \t") + 1);
    return copyText(fallback, buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr) {
        // All three null asks to flush the cache; nothing is cached.
        return key == nullptr && value == nullptr ? TRUE : FALSE;
    }
    const auto host = profileHostPath(file);
    if (!host) {
        return FALSE;
    }
    platform::IniFile profile(DOS_NEWLINE);
    std::string error;
    if (!profile.load(*host, error)) {
        return FALSE;
    }
    const std::string before = profile.text();
    bool stored = true;
    if (key == nullptr) {
        profile.removeSection(section);
    } else if (value == nullptr) {
        profile.remove(section, key);
    } else {
        stored = profile.set(section, key, value);
    }
    if (!stored) {
        return FALSE;
    }
    if (profile.text() == before) {
        return TRUE;
    }
    // A read-only settings file (no write permission: the DOS read-only
    // attribute) stays as it is.
    struct stat status {};
    if (::stat(host->c_str(), &status) == 0 && (status.st_mode & 0222) == 0) {
        return FALSE;
    }
    return profile.save(*host, error) ? TRUE : FALSE;
}
