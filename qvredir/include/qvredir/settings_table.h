// The library's settings: each key with the default its readers pass while
// the key is not stored. The library reads and writes every setting through
// this table, and the host's settings tools list them from it.
//
// The settings live in one section of a private settings file, as the
// module's strings IDS_SETTINGS_SECTION and IDS_SETTINGS_FILE name them
// ([QVRedir] of quovel.ini). Keys match without regard to case; integers
// are written as decimal text ("%i"). Nothing is cached: each reader reads
// the file at the moment of use.
#pragma once

#include "win/types.h"

struct IntegerSetting {
    LPCSTR Key;
    INT Default;
};

struct TextSetting {
    LPCSTR Key;
    LPCSTR Default;
};

// Nonzero: printer ports are not captured to the fax queue.
constexpr IntegerSetting SettingRedirectOff{"RedirectOff", 0};
// The preferred fax queue, SERVER/QUEUE.
constexpr TextSetting SettingFaxQueue{"FaxQueue", ""};
// The sender's name.
constexpr TextSetting SettingFrom{"From", ""};
// Nonzero: the addressing dialog starts with a cover page included.
constexpr IntegerSetting SettingDefaultCover{"DefaultCover", 0};
// 0: cover texts are not saved; n > 0: the number of the next saved one.
constexpr IntegerSetting SettingAutoSave{"AutoSave", 0};
// "Use Person Name in Fax".
constexpr IntegerSetting SettingSendToPerson{"SendToPerson", 0};
// Nonzero: jobs carry the priority command.
constexpr IntegerSetting SettingDefaultPriority{"DefaultPriority", 0};
// The directory and the file name of the current phonebook: the library
// and the host's phonebook tools read and write them only through
// phonebook/current_path.h.
constexpr TextSetting SettingPhoneBookPath{"PhoneBookPath", ""};
constexpr TextSetting SettingPhoneBook{"PhoneBook", "default.pbf"};
// The full paths of the system and of the personal phonebook.
constexpr TextSetting SettingSysPhoneBook{"SysPhoneBook", ""};
constexpr TextSetting SettingPerPhoneBook{"PerPhoneBook", ""};
// The phonebook ID of the first recipient of the last dispatched job.
constexpr IntegerSetting SettingLastDestination{"LastDestination", 0};

// Readers that pass a default or a spelling of their own.
//
// The addressing dialog reads RedirectOff at its start under this spelling.
// Keys match without regard to case, so it is the same setting.
constexpr IntegerSetting SettingRedirectOffAtDialogStart{"RedirectOFF", SettingRedirectOff.Default};
// The Preferences dialog shows a cover page included and cover texts saved
// while nothing is stored; the other readers take both as off.
constexpr IntegerSetting SettingDefaultCoverInPreferences{SettingDefaultCover.Key, 1};
constexpr IntegerSetting SettingAutoSaveInPreferences{SettingAutoSave.Key, 1};
// The Open Phonebook dialog starts in the current phonebook's directory,
// or on drive C: while none is stored.
constexpr TextSetting SettingPhoneBookPathToBrowse{SettingPhoneBookPath.Key, "c:"};
