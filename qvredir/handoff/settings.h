// The library's settings: section SettingsSection of the private settings
// file SettingsFile. Each reader passes its own default; nothing is cached.
#pragma once

#include "win/types.h"

UINT ReadSettingInt(LPCSTR key, INT defaultValue);
// At most size - 1 characters, always terminated.
void ReadSettingText(LPCSTR key, LPCSTR defaultValue, LPSTR buffer, INT size);
void WriteSettingText(LPCSTR key, LPCSTR value);
// Written as decimal text ("%i").
void WriteSettingInt(LPCSTR key, INT value);

// The user's job preferences kept in the shared state, each read with
// default 0: UsePersonName from "SendToPerson", HighPriority from
// "DefaultPriority".
void LoadUsePersonName();
void LoadHighPriority();

// High Priority is offered, and the priority sent, only to a user who may
// change the current phonebook (CanEditPhoneBook).
bool HighPriorityOffered();
