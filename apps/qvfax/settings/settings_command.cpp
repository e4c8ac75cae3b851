// qvfax settings list|get KEY|set KEY VALUE: the library's settings (its
// section of its settings file in the Windows directory, as the module's
// strings name them: [QVRedir] of quovel.ini), read and written through
// the private settings functions the library uses. Keys match without
// regard to case and are written as the library names them; the integer
// settings take whole numbers only, written as "%i" writes them.
#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>

#include <nlohmann/json.hpp>

#include "nwshell/network.h"
#include "platform/dos_namespace.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/host/host.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/netware/port_capture.h"
#include "qvfax/print/fax_document.h"
#include "qvfax/render/render.h"
#include "qvredir/settings_table.h"
#include "win/kernel.h"
#include "win/strings.h"

namespace qvfax {

namespace {

constexpr int ValueSize = 1024;

// A setting of the library's table as the tools show it, or one of the
// host's own in the same section.
struct Setting {
    constexpr Setting(const IntegerSetting& setting, const char* meaning)
        : key(setting.Key), integer(true), meaning(meaning) {}
    constexpr Setting(const TextSetting& setting, const char* meaning)
        : key(setting.Key), integer(false), meaning(meaning) {}
    constexpr Setting(const char* key, bool integer, const char* meaning)
        : key(key), integer(integer), meaning(meaning) {}

    const char* key;
    bool integer;
    const char* meaning;
};

constexpr std::array<Setting, 20> Settings = {{
    {SettingRedirectOff, "1: printer ports are not captured to the fax queue"},
    {SettingFaxQueue, "the preferred fax queue, SERVER/QUEUE"},
    {SettingFrom, "the sender's name"},
    {SettingDefaultCover, "include a cover page by default"},
    {SettingAutoSave, "0: cover texts are not saved; n: the number of the next saved one"},
    {SettingSendToPerson, "use the person's name in faxes"},
    {SettingDefaultPriority, "send faxes with high priority"},
    {SettingPhoneBookPath, "directory of the current phonebook"},
    {SettingPhoneBook, "file name of the current phonebook"},
    {SettingSysPhoneBook, "full path of the system phonebook"},
    {SettingPerPhoneBook, "full path of the personal phonebook"},
    {SettingLastDestination, "phonebook ID of the first recipient of the last job"},
    {PageSizeSetting, false, "the paper of faxed documents: A4 (default) or Letter"},
    {MaxFaxPagesSetting, true, "the most pages a faxed document may have (default 500)"},
    {MaxDocumentMBSetting, true, "the most megabytes a faxed document may take (default 64)"},
    {"FaxServer", false,
     "the fax server's reader: HylaFAX's hfaxd as HOST[:PORT] (not set: the fax lab)"},
    {"FaxServerUser", false,
     "the fax server's reader: the HylaFAX user faxes go as (default qvfax)"},
    {"FaxKillTime", true,
     "the fax server's reader: minutes a fax may wait to be sent (default 180)"},
    {"FaxTries", true, "the fax server's reader: tries to send a fax (default 3)"},
    {"FaxDials", true, "the fax server's reader: times to dial a fax's number (default 12)"},
}};

const Setting& settingNamed(Host& host, const std::string& key) {
    const auto found = std::find_if(Settings.begin(), Settings.end(), [&](const Setting& s) {
        return lstrcmpi(s.key, key.c_str()) == 0;
    });
    if (found == Settings.end()) {
        std::string known;
        for (const Setting& setting : Settings) {
            known += (known.empty() ? "" : ", ") + std::string(setting.key);
        }
        throw UsageError("no setting " + key + " in [" + host.settings().section() +
                         "]; the settings are " + known);
    }
    return *found;
}

// A value as the library reads it (with its buffer), in UTF-8.
std::string shownValue(const std::string& value) {
    return ansiToUtf8(value.substr(0, ValueSize - 1));
}

std::optional<std::string> storedValue(Host& host, const char* key) {
    const std::optional<std::string> value = host.settings().text(key, ValueSize);
    return value ? std::optional(ansiToUtf8(*value)) : std::nullopt;
}

std::string checkedValue(const Setting& setting, const std::string& value) {
    if (!setting.integer) {
        if (value.find_first_of("\r\n") != std::string::npos) {
            throw UsageError("a setting is one line of text");
        }
        if (lstrcmpi(setting.key, PageSizeSetting) == 0 && !render::paperSizeNamed(value)) {
            throw UsageError(std::string(PageSizeSetting) + " takes A4 or Letter, got \"" + value +
                             "\"");
        }
        // The sender goes into each job in the OEM code page, so From must
        // be in both; no setting takes "?" for a character (no --lossy).
        const TextField field{setting.key, false, false};
        return lstrcmpi(setting.key, SettingFrom.Key) == 0 ? utf8ToAnsiForOem(value, field)
                                                           : utf8ToAnsi(value, field);
    }
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || error != std::errc() || stop != end || number < -32768 || number > 32767) {
        throw UsageError(std::string(setting.key) +
                         " takes a whole number from -32768 to 32767, "
                         "got \"" +
                         value + "\"");
    }
    return std::to_string(number);
}

// Every setting of the library, then the keys of the section that are
// none of them. JSON: key, value (null when not set), meaning (null for a
// key that is no setting of the library).
// The settings file is read once for the whole list.
void list(Host& host, bool json) {
    host.ensureSession();
    const std::vector<LibrarySettings::Entry> stored = host.settings().entries();
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const Setting& setting : Settings) {
        const auto found = std::find_if(stored.begin(), stored.end(), [&](const auto& entry) {
            return lstrcmpi(entry.first.c_str(), setting.key) == 0;
        });
        entries.push_back(
            {{"key", setting.key},
             {"value",
              found != stored.end() ? nlohmann::ordered_json(shownValue(found->second)) : nullptr},
             {"meaning", setting.meaning}});
    }
    for (const LibrarySettings::Entry& entry : stored) {
        const bool known = std::any_of(Settings.begin(), Settings.end(), [&](const Setting& s) {
            return lstrcmpi(s.key, entry.first.c_str()) == 0;
        });
        if (!known) {
            entries.push_back(
                {{"key", entry.first}, {"value", shownValue(entry.second)}, {"meaning", nullptr}});
        }
    }
    if (json) {
        std::cout << entries.dump(2) << '\n';
        return;
    }
    for (const auto& entry : entries) {
        const std::string key = entry["key"];
        std::cout << key
                  << (entry["value"].is_null() ? " (not set)"
                                               : "=" + entry["value"].get<std::string>())
                  << "    ; "
                  << (entry["meaning"].is_null() ? "not a setting of the library"
                                                 : entry["meaning"].get<std::string>())
                  << '\n';
    }
}

} // namespace

void chooseDefaultFaxQueue(const LibrarySettings& settings) {
    char windows[144]; // the longest DOS path
    GetWindowsDirectory(windows, sizeof windows);
    const std::optional<std::filesystem::path> file =
        platform::hostPath(std::string(windows) + "\\" + settings.file());
    std::error_code ignored;
    if (!file || std::filesystem::exists(*file, ignored)) {
        return;
    }
    for (const std::optional<nwshell::Server>& server : nwshell::network().connections) {
        if (server && !server->queues.empty()) {
            const std::string queue = server->name + "/" + server->queues.front();
            settings.write(SettingFaxQueue.Key, queue);
            return;
        }
    }
}

namespace {

CLI::Option* completeSettingKeys(CLI::Option* option) {
    return completeValues(option, [](const std::vector<std::string>&) {
        std::vector<CompletionValue> keys;
        for (const Setting& setting : Settings) {
            keys.push_back({setting.key, setting.meaning});
        }
        return keys;
    });
}

} // namespace

void addSettingsCommand(CLI::App& app, Host& host) {
    CLI::App* settings = addCommandGroup(
        app, "settings",
        "The library's settings (its section of its settings file in the Windows directory)");
    auto json = std::make_shared<bool>(false);
    CLI::App* listCommand = settings->add_subcommand("list", "Every setting with its value");
    listCommand->add_flag("--json", *json, "Print JSON");
    listCommand->callback([&host, json] { list(host, *json); });

    auto key = std::make_shared<std::string>();
    auto value = std::make_shared<std::string>();
    CLI::App* get = settings->add_subcommand("get", "The value of one setting");
    completeSettingKeys(get->add_option("KEY", *key, "The setting")->required());
    get->callback([&host, key] {
        host.ensureSession();
        const Setting& setting = settingNamed(host, *key);
        const std::optional<std::string> stored = storedValue(host, setting.key);
        if (!stored) {
            throw UserError(std::string(setting.key) + " is not set");
        }
        std::cout << *stored << '\n';
    });

    CLI::App* set = settings->add_subcommand("set", "Change one setting");
    completeSettingKeys(set->add_option("KEY", *key, "The setting")->required());
    set->add_option("VALUE", *value, "Its new value")->required();
    set->callback([&host, key, value] {
        host.ensureSession();
        const Setting& setting = settingNamed(host, *key);
        const std::string stored = checkedValue(setting, *value);
        if (!host.settings().write(setting.key, stored)) {
            throw UserError("cannot write " + host.settings().file());
        }
        // Written as given (the network may change), but a fax queue that
        // cannot be captured now is worth a word.
        if (lstrcmpi(setting.key, SettingFaxQueue.Key) == 0 && !stored.empty()) {
            if (const std::optional<std::string> problem = faxQueueProblem(*value)) {
                std::cerr << "qvfax: warning: " << *problem << '\n';
            }
        }
    });
}

} // namespace qvfax
