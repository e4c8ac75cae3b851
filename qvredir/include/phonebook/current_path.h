// Which phonebook is the current one: the settings PhoneBookPath (a
// directory) and PhoneBook (a file name) of the library's section, joined
// by a backslash (keys and defaults in qvredir/settings_table.h). Every
// reader and writer of the two, in the library module and in the host's
// phonebook tools, goes through here, so they all follow one rule.
#pragma once

#include "phonebook/phonebook_export.h"
#include "win/types.h"

// What PhoneBookPath and PhoneBook hold, with their terminators, as the
// path's readers take them.
constexpr WORD PhoneBookDirectorySize = 96;
constexpr WORD PhoneBookNameSize = 16;
// A full phonebook path fits in this many bytes with its terminator.
constexpr WORD PhoneBookPathSize = 130;

// Each function reads or writes `section` of the private settings file
// `file`.

// The full path of the current phonebook into `path` (PhoneBookPathSize
// bytes). A missing PhoneBookPath becomes the Windows directory, and is
// written so; a missing PhoneBook is "default.pbf".
PHONEBOOK_EXPORT void CurrentPhoneBookPath(LPCSTR section, LPCSTR file, LPSTR path);
// The file name of the current phonebook, as the dialogs show it, into
// `name` (PhoneBookNameSize bytes); "default.pbf" when none is stored.
PHONEBOOK_EXPORT void CurrentPhoneBookName(LPCSTR section, LPCSTR file, LPSTR name);
// Whether a directory of the current phonebook is stored (not empty): a
// workstation's first run has none yet.
PHONEBOOK_EXPORT BOOL CurrentPhoneBookDirectoryStored(LPCSTR section, LPCSTR file);
// The directory the Open Phonebook dialog starts in, into `directory`
// (PhoneBookDirectorySize bytes): the stored one, "c:" when none is.
PHONEBOOK_EXPORT void PhoneBookDirectoryToBrowse(LPCSTR section, LPCSTR file, LPSTR directory);

// Makes the phonebook at `fullPath` the current one: PhoneBook := the part
// after its last backslash, PhoneBookPath := the part before it (empty
// without a backslash), each cut to PhoneBookPathSize - 1 characters.
// FALSE when the settings file cannot be written.
PHONEBOOK_EXPORT BOOL NameCurrentPhoneBook(LPCSTR section, LPCSTR file, LPCSTR fullPath);
// Whether the two settings hold `fullPath` whole, so that the current
// phonebook's path reads back as it: a directory part of 1 to
// PhoneBookDirectorySize - 1 characters (an empty one reads as the Windows
// directory) and a file name part of 1 to PhoneBookNameSize - 1.
PHONEBOOK_EXPORT BOOL SettingsHoldPhoneBookPath(LPCSTR fullPath);

// The two settings as they are stored, not cut to what the path's readers
// take: kept while another phonebook is tried, to be put back as they were.
struct StoredPhoneBookNaming {
    char Directory[PhoneBookPathSize];
    char Name[PhoneBookPathSize];
};
PHONEBOOK_EXPORT StoredPhoneBookNaming ReadPhoneBookNaming(LPCSTR section, LPCSTR file);
// FALSE when the settings file cannot be written.
PHONEBOOK_EXPORT BOOL WritePhoneBookNaming(LPCSTR section, LPCSTR file,
                                           const StoredPhoneBookNaming& naming);
