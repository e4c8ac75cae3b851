// The library's settings: section SettingsSection of the private settings
// file SettingsFile. The library names each setting from
// qvredir/settings_table.h, which holds its key and the default its
// readers pass; the forms with a bare key read and write a key as it is
// stored. Nothing is cached.
#pragma once

#include "qvredir/settings_table.h"
#include "win/types.h"

UINT ReadSettingInt(const IntegerSetting& setting);
// At most size - 1 characters, always terminated.
void ReadSettingText(const TextSetting& setting, LPSTR buffer, INT size);
void WriteSettingText(const TextSetting& setting, LPCSTR value);
// Written as decimal text ("%i").
void WriteSettingInt(const IntegerSetting& setting, INT value);

UINT ReadSettingInt(LPCSTR key, INT defaultValue);
void ReadSettingText(LPCSTR key, LPCSTR defaultValue, LPSTR buffer, INT size);
void WriteSettingText(LPCSTR key, LPCSTR value);
void WriteSettingInt(LPCSTR key, INT value);

// The user's job preferences kept in the shared state: UsePersonName from
// SendToPerson, HighPriority from DefaultPriority.
void LoadUsePersonName();
void LoadHighPriority();

// High Priority is offered, and the priority sent, only to a user who may
// change the current phonebook (CanEditPhoneBook).
bool HighPriorityOffered();
