// --json on every listing: one key style (camelCase) in all of them, and
// what the text form shows is there too.
#include <functional>
#include <regex>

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

TEST_F(JsonReports, EveryListingSpeaksOneKeyStyle) {
    succeeds({"phonebook", "add-person", "--last", "Smith", "--fax-area", "030", "--fax", "1"});
    succeeds({"send", "--id", "1", "--sender", "Bob"}, "x");
    succeeds({"capture", "begin", "LPT2"});
    const std::vector<std::vector<std::string>> listings = {
        {"queue", "list"},
        {"queue", "show", "FS1/FAXQ/1"},
        {"settings", "list"},
        {"netware", "show"},
        {"capture", "show"},
        {"phonebook", "list"},
        {"phonebook", "show", "1"},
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
}

} // namespace
