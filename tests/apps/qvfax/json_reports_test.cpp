// --json on every listing: one key style (camelCase) in all of them, and
// what the text form shows is there too.
#include <functional>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "qvfax_command_test.h"

namespace {

class JsonReports : public QvfaxCommandTest {
  protected:
    nlohmann::json report(std::vector<std::string> arguments) {
        arguments.push_back("--json");
        return nlohmann::json::parse(succeeds(arguments));
    }
};

// Every key of the document, at every depth.
void collectKeys(const nlohmann::json& value, std::vector<std::string>& keys) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            keys.push_back(key);
            collectKeys(member, keys);
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& item : value) {
            collectKeys(item, keys);
        }
    }
}

// The value of a line of a text form: a JSON-quoted text unquoted, "-"
// (not known) as null.
nlohmann::json textValue(const std::string& shown) {
    if (shown.starts_with('"')) {
        return nlohmann::json::parse(shown);
    }
    if (!shown.empty() && shown.find_first_not_of("0123456789") == std::string::npos) {
        return std::stoi(shown);
    }
    return shown == "-" ? nlohmann::json(nullptr) : nlohmann::json(shown);
}

// The "key value" lines of a text form, up to the first line that `end`
// takes; keys in the JSON style ("fax-area" is faxArea).
std::vector<std::pair<std::string, nlohmann::json>>
textFields(const std::string& text, const std::string& separator,
           const std::function<bool(const std::string&)>& end) {
    std::vector<std::pair<std::string, nlohmann::json>> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && !end(line);) {
        const std::size_t split = line.find(separator);
        std::string key;
        for (std::size_t i = 0; i < split; ++i) {
            key += line[i] == '-' ? static_cast<char>(std::toupper(line[++i])) : line[i];
        }
        fields.emplace_back(key, textValue(line.substr(split + separator.size())));
    }
    return fields;
}

TEST_F(JsonReports, EveryListingSpeaksOneKeyStyle) {
    succeeds({"phonebook", "add-person", "--last", "Smith", "--fax-area", "030", "--fax", "1"});
    succeeds({"send", "--id", "1", "--sender", "Bob"}, "x");
    succeeds({"capture", "begin", "LPT2"});
    succeeds({"phonebook", "add-group", "Sales"});
    succeeds({"phonebook", "link", "2", "1"});
    const std::vector<std::vector<std::string>> listings = {
        {"queue", "list"},
        {"queue", "show", "FS1/FAXQ/1"},
        {"settings", "list"},
        {"netware", "show"},
        {"capture", "show"},
        {"phonebook", "list"},
        {"phonebook", "show", "1"},
        {"phonebook", "members", "2"},
        {"job", "decode", (home / "queues/FS1/FAXQ/000001.prn").string()},
    };
    const std::regex camelCase("[a-z][a-zA-Z]*");
    for (const std::vector<std::string>& listing : listings) {
        std::vector<std::string> keys;
        collectKeys(report(listing), keys);
        EXPECT_FALSE(keys.empty()) << listing.front();
        for (const std::string& key : keys) {
            EXPECT_TRUE(std::regex_match(key, camelCase)) << listing.front() << ": " << key;
        }
    }

    const nlohmann::json captures = report({"capture", "show"});
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_EQ(captures[1]["port"], "LPT2");
    EXPECT_EQ(captures[1]["captured"], true);
    EXPECT_EQ(captures[1]["queue"], "FS1/FAXQ");
    EXPECT_EQ(captures[1]["text"], "captured to FS1/FAXQ");
    EXPECT_EQ(captures[0]["queue"], nullptr);

    const nlohmann::json network = report({"netware", "show"});
    EXPECT_EQ(network["servers"][0]["name"], "FS1");
    EXPECT_EQ(network["servers"][0]["current"], true);
    EXPECT_EQ(network["servers"][0]["queues"], nlohmann::json::array({"FAXQ"}));
    EXPECT_EQ(network["servers"][0]["groups"][0]["name"], "FAX_ADMIN");
    EXPECT_EQ(network["captures"], captures);
    EXPECT_EQ(network["problems"], nlohmann::json::array());

    succeeds({"settings", "set", "From", "Zoë"});
    file("drive_c/WINDOWS/quovel.ini",
         readHostFile(home / "drive_c/WINDOWS/quovel.ini") + "Stray=1\r\n");
    const nlohmann::json settings = report({"settings", "list"});
    const auto entry = [&settings](const std::string& key) {
        for (const nlohmann::json& item : settings) {
            if (item["key"] == key) {
                return item;
            }
        }
        return nlohmann::json();
    };
    EXPECT_EQ(entry("From")["value"], "Zoë");
    EXPECT_EQ(entry("From")["meaning"], "the sender's name");
    EXPECT_EQ(entry("RedirectOff")["value"], nullptr) << "not set";
    EXPECT_EQ(entry("Stray")["value"], "1");
    EXPECT_EQ(entry("Stray")["meaning"], nullptr) << "not a setting of the library";

    const nlohmann::json person = report({"phonebook", "show", "1"});
    EXPECT_EQ(person["faxArea"], "030");
    EXPECT_EQ(person["useCompany"], false);

    const nlohmann::json entries = report({"phonebook", "list"});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(report({"phonebook", "members", "2"}), nlohmann::json::array({entries[0]}));
}

// What a text form shows, the JSON form holds under the same names: the
// head of `queue show` (job, name, user, time, port, pages) and every field of
// `phonebook show`.
TEST_F(JsonReports, HoldWhatTheTextFormShows) {
    succeeds({"phonebook", "add-person", "--last", "Smith", "--fax-area", "030", "--fax", "1"});
    succeeds({"send", "--id", "1", "--sender", "Bob"}, "x");
    const auto items = [](const std::string& line) {
        return line.starts_with("recipient") || line.starts_with("sender");
    };
    const std::vector<std::pair<std::string, nlohmann::json>> head =
        textFields(succeeds({"queue", "show", "FS1/FAXQ/1"}), " ", items);
    const nlohmann::json job = report({"queue", "show", "FS1/FAXQ/1"});
    ASSERT_EQ(head.size(), 6u);
    for (const auto& [key, value] : head) {
        EXPECT_EQ(job[key], value) << key;
    }
    EXPECT_EQ(job["job"], "FS1/FAXQ/1");
    EXPECT_EQ(job["items"][0]["text"], "Bob");
    EXPECT_EQ(job["items"][1]["dial"], "0301");

    const nlohmann::json listed = report({"queue", "list", "FS1/FAXQ"})[0]["jobs"][0];
    for (const auto& [key, value] : head) {
        EXPECT_EQ(listed[key], value) << key;
    }

    const std::vector<std::pair<std::string, nlohmann::json>> fields = textFields(
        succeeds({"phonebook", "show", "1"}), ": ", [](const std::string&) { return false; });
    const nlohmann::json person = report({"phonebook", "show", "1"});
    ASSERT_GT(fields.size(), 10u);
    for (const auto& [key, value] : fields) {
        EXPECT_TRUE(person.contains(key)) << key;
    }
    EXPECT_EQ(person.size(), fields.size());
}

} // namespace
