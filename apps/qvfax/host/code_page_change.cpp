// The OEM code page remembered between runs (see code_page_change.h).
#include "qvfax/host/code_page_change.h"

#include <iostream>

#include "phonebook/current_path.h"
#include "phonebook/file_pair.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "qvfax/host/text_conversion.h"
#include "win/strings.h"

namespace qvfax {

namespace {

constexpr const char* StateFile = "qvfax.state";
constexpr const char* StateSection = "PhoneBooks";
constexpr const char* StateKey = "OEM";

// The phonebooks the settings name (the current, system and personal
// ones) whose files are there, each once.
std::vector<std::string> namedPhoneBooks(const LibrarySettings& settings) {
    std::vector<std::string> named;
    if (CurrentPhoneBookDirectoryStored(settings.section().c_str(), settings.file().c_str())) {
        char current[PhoneBookPathSize];
        CurrentPhoneBookPath(settings.section().c_str(), settings.file().c_str(), current);
        named.emplace_back(current);
    }
    for (const TextSetting& setting : {SettingSysPhoneBook, SettingPerPhoneBook}) {
        if (const std::optional<std::string> path = settings.text(setting.Key, PhoneBookPathSize)) {
            named.push_back(*path);
        }
    }
    std::vector<std::string> present;
    for (const std::string& path : named) {
        bool listed = false;
        for (const std::string& other : present) {
            listed = listed || lstrcmpi(other.c_str(), path.c_str()) == 0;
        }
        if (!path.empty() && !listed && PhoneBookFilesPresent(path.c_str())) {
            present.push_back(path);
        }
    }
    return present;
}

} // namespace

void noticeCodePageChange(const LibrarySettings& settings) {
    const std::string oem = oemCodePage();
    const std::filesystem::path file = platform::workstationHome() / StateFile;
    platform::IniFile state;
    std::string error;
    if (!state.load(file, error)) {
        return;
    }
    const std::optional<std::string> remembered = state.get(StateSection, StateKey);
    if (remembered == oem) {
        return;
    }
    if (remembered) {
        std::string books;
        for (const std::string& path : namedPhoneBooks(settings)) {
            books += (books.empty() ? "" : ", ") + ansiToUtf8(path);
        }
        if (!books.empty()) {
            std::cerr << "qvfax: warning: the OEM code page is " << oem << " now, " << *remembered
                      << " before (OEM= in [CodePages] of workstation.ini): the names that "
                      << books << " hold" << (books.find(", ") == std::string::npos ? "s" : "")
                      << " were written in " << *remembered
                      << ", and their letters outside ASCII now read as other ones\n";
        }
    }
    if (state.set(StateSection, StateKey, oem)) {
        state.save(file, error);
    }
}

} // namespace qvfax
