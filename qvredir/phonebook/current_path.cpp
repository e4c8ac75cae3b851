// The settings that name the current phonebook; see current_path.h.
#include "phonebook/current_path.h"

#include <algorithm>
#include <cstring>

#include "qvredir/settings_table.h"
#include "win/kernel.h"

namespace {

void ReadText(LPCSTR section, LPCSTR file, const TextSetting& setting, LPSTR buffer, INT size) {
    GetPrivateProfileString(section, setting.Key, setting.Default, buffer, size, file);
}

// The first `length` characters of `text`, cut to what the field holds.
template <std::size_t Size> void CopyCut(char (&field)[Size], LPCSTR text, std::size_t length) {
    length = std::min(length, Size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

} // namespace

void CurrentPhoneBookPath(LPCSTR section, LPCSTR file, LPSTR path) {
    ReadText(section, file, SettingPhoneBookPath, path, PhoneBookDirectorySize);
    if (path[0] == '\0') {
        GetWindowsDirectory(path, PhoneBookDirectorySize);
        WritePrivateProfileString(section, SettingPhoneBookPath.Key, path, file);
    }
    char name[PhoneBookNameSize];
    CurrentPhoneBookName(section, file, name);
    std::strcat(path, "\\");
    std::strcat(path, name);
}

void CurrentPhoneBookName(LPCSTR section, LPCSTR file, LPSTR name) {
    ReadText(section, file, SettingPhoneBook, name, PhoneBookNameSize);
}

BOOL CurrentPhoneBookDirectoryStored(LPCSTR section, LPCSTR file) {
    char directory[PhoneBookDirectorySize];
    ReadText(section, file, SettingPhoneBookPath, directory, sizeof directory);
    return directory[0] != '\0' ? TRUE : FALSE;
}

void PhoneBookDirectoryToBrowse(LPCSTR section, LPCSTR file, LPSTR directory) {
    ReadText(section, file, SettingPhoneBookPathToBrowse, directory, PhoneBookDirectorySize);
}

BOOL NameCurrentPhoneBook(LPCSTR section, LPCSTR file, LPCSTR fullPath) {
    StoredPhoneBookNaming naming{};
    const char* slash = std::strrchr(fullPath, '\\');
    const char* name = slash != nullptr ? slash + 1 : fullPath;
    CopyCut(naming.Name, name, std::strlen(name));
    if (slash != nullptr) {
        CopyCut(naming.Directory, fullPath, static_cast<std::size_t>(slash - fullPath));
    }
    return WritePhoneBookNaming(section, file, naming);
}

BOOL SettingsHoldPhoneBookPath(LPCSTR fullPath) {
    const char* slash = std::strrchr(fullPath, '\\');
    if (slash == nullptr) {
        return FALSE;
    }
    const std::size_t directoryLength = static_cast<std::size_t>(slash - fullPath);
    const std::size_t nameLength = std::strlen(slash + 1);
    return directoryLength > 0 && directoryLength < PhoneBookDirectorySize && nameLength > 0 &&
                   nameLength < PhoneBookNameSize
               ? TRUE
               : FALSE;
}

StoredPhoneBookNaming ReadPhoneBookNaming(LPCSTR section, LPCSTR file) {
    StoredPhoneBookNaming naming{};
    ReadText(section, file, SettingPhoneBook, naming.Name, sizeof naming.Name);
    ReadText(section, file, SettingPhoneBookPath, naming.Directory, sizeof naming.Directory);
    return naming;
}

BOOL WritePhoneBookNaming(LPCSTR section, LPCSTR file, const StoredPhoneBookNaming& naming) {
    // Each is written even when the other cannot be.
    const BOOL nameWritten =
        WritePrivateProfileString(section, SettingPhoneBook.Key, naming.Name, file);
    const BOOL directoryWritten =
        WritePrivateProfileString(section, SettingPhoneBookPath.Key, naming.Directory, file);
    return nameWritten && directoryWritten ? TRUE : FALSE;
}
