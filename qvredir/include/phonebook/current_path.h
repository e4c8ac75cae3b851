// Which phonebook is the current one: the settings "PhoneBookPath" (a
// directory) and "PhoneBook" (a file name) of the library's section,
// joined by a backslash. The library module and the host's phonebook tools
// both find it through this one rule.
#pragma once

#include "phonebook/phonebook_export.h"
#include "win/types.h"

// What "PhoneBookPath" and "PhoneBook" hold, with their terminators.
constexpr WORD PhoneBookDirectorySize = 96;
constexpr WORD PhoneBookNameSize = 16;
// A full phonebook path fits in this many bytes with its terminator.
constexpr WORD PhoneBookPathSize = 130;

// The full path of the current phonebook into `path` (PhoneBookPathSize
// bytes), from `section` of the private settings file `file`. A missing
// "PhoneBookPath" becomes the Windows directory, and is written so; a
// missing "PhoneBook" is "default.pbf".
PHONEBOOK_EXPORT void CurrentPhoneBookPath(LPCSTR section, LPCSTR file, LPSTR path);
