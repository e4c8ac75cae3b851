// The path of the current phonebook, from the settings.
#include "phonebook/current_path.h"

#include <cstring>

#include "win/kernel.h"

void CurrentPhoneBookPath(LPCSTR section, LPCSTR file, LPSTR path) {
    GetPrivateProfileString(section, "PhoneBookPath", "", path, PhoneBookDirectorySize, file);
    if (path[0] == '\0') {
        GetWindowsDirectory(path, PhoneBookDirectorySize);
        WritePrivateProfileString(section, "PhoneBookPath", path, file);
    }
    char name[PhoneBookNameSize];
    GetPrivateProfileString(section, "PhoneBook", "default.pbf", name, sizeof name, file);
    std::strcat(path, "\\");
    std::strcat(path, name);
}
