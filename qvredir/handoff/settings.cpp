// Settings of the library in section SettingsSection of SettingsFile.
#include "handoff/settings.h"

#include "handoff/shared_state.h"
#include "win/kernel.h"
#include "win/strings.h"

UINT ReadSettingInt(LPCSTR key, INT defaultValue) {
    return GetPrivateProfileInt(Shared.SettingsSection, key, defaultValue, Shared.SettingsFile);
}

void ReadSettingText(LPCSTR key, LPCSTR defaultValue, LPSTR buffer, INT size) {
    GetPrivateProfileString(Shared.SettingsSection, key, defaultValue, buffer, size,
                            Shared.SettingsFile);
}

void WriteSettingText(LPCSTR key, LPCSTR value) {
    WritePrivateProfileString(Shared.SettingsSection, key, value, Shared.SettingsFile);
}

void WriteSettingInt(LPCSTR key, INT value) {
    char text[8];
    wsprintf(text, "%i", value);
    WriteSettingText(key, text);
}

UINT ReadSettingInt(const IntegerSetting& setting) {
    return ReadSettingInt(setting.Key, setting.Default);
}

void ReadSettingText(const TextSetting& setting, LPSTR buffer, INT size) {
    ReadSettingText(setting.Key, setting.Default, buffer, size);
}

void WriteSettingText(const TextSetting& setting, LPCSTR value) {
    WriteSettingText(setting.Key, value);
}

void WriteSettingInt(const IntegerSetting& setting, INT value) {
    WriteSettingInt(setting.Key, value);
}

void LoadUsePersonName() {
    Shared.UsePersonName = static_cast<WORD>(ReadSettingInt(SettingSendToPerson));
}

void LoadHighPriority() {
    Shared.HighPriority = static_cast<WORD>(ReadSettingInt(SettingDefaultPriority));
}

bool HighPriorityOffered() {
    return Shared.CanEditPhoneBook != 0;
}
