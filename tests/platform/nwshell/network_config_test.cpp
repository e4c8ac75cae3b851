// netware.ini: the default network of a fresh home, and how names that
// cannot be bindery names are left out and reported.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "nwshell/network.h"
#include "nwshell/shell.h"

namespace {

using nwshell::network;

bool hasProblemMentioning(const std::string& text) {
    const auto& problems = network().problems;
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
        return problem.find(text) != std::string::npos;
    });
}

TEST(DefaultNetworkTest, FreshHomeGetsOneServerWithTheUserAsFaxAdministrator) {
    const char* saved = std::getenv("USER");
    const std::optional<std::string> savedUser =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* user;
        const char* loginName;
    };
    for (const Case& c : {Case{"jdoe", "JDOE"}, Case{"j doe/x", "J_DOE_X"}}) {
        SCOPED_TRACE(c.user);
        setenv("USER", c.user, 1);
        TempWorkstation workstation;
        EXPECT_TRUE(std::filesystem::exists(workstation.path("netware.ini")));
        ASSERT_TRUE(network().connections[0].has_value());
        const nwshell::Server& server = *network().connections[0];
        EXPECT_EQ(server.name, "FS1");
        EXPECT_EQ(server.loginName, c.loginName);
        EXPECT_EQ(server.users, std::vector<std::string>{c.loginName});
        ASSERT_EQ(server.groups.size(), 1u);
        EXPECT_EQ(server.groups[0].name, "FAX_ADMIN");
        EXPECT_EQ(server.groups[0].members, std::vector<std::string>{c.loginName});
        EXPECT_EQ(server.queues, std::vector<std::string>{"FAXQ"});
        ASSERT_EQ(server.volumes.size(), 1u);
        EXPECT_EQ(server.volumes[0].name, "SYS");
        EXPECT_TRUE(std::filesystem::is_directory(workstation.path("netware/FS1/SYS")));
        EXPECT_EQ(network().currentConnection, 1);
        EXPECT_TRUE(network().problems.empty());
        for (int k = 1; k < NW_MAX_CONNECTIONS; ++k) {
            EXPECT_FALSE(network().connections[k].has_value()) << k;
        }
    }
    if (savedUser) {
        setenv("USER", savedUser->c_str(), 1);
    } else {
        unsetenv("USER");
    }
}

class NetworkConfigTest : public NetworkTest {};

TEST_F(NetworkConfigTest, AnExistingFileIsReadNotReplaced) {
    EXPECT_EQ(workstation.readFile("netware.ini"), TwoServerNetwork);
    EXPECT_EQ(network().connections[1]->name, "FS2");
    EXPECT_EQ(network().connections[0]->loginName, "ALICE"); // kept in upper case
    EXPECT_EQ(network().connections[0]->users, (std::vector<std::string>{"ALICE", "BOB"}));
}

TEST_F(NetworkConfigTest, NamesThatCannotBeBinderyNamesAreLeftOutAndReported) {
    const std::string longest(47, 'Q');
    useNetwork("[Shell]\n"
               "Connections=FS1,../X,,fs1,FS3\n"
               "[FS1]\n"
               "User=ALICE\n"
               "Users=B/OB,CAROL, ,DAVE*\n"
               "Groups=USERS,SALES\n"
               "SALES=CAROL,ZED\n"
               "Queues=FAXQ,..,Q:1," +
               longest + "," + longest +
               "Q\n"
               "Volume.DATA=\n");
    const auto& connections = network().connections;
    ASSERT_TRUE(connections[0].has_value());
    for (int k : {1, 2, 3}) {
        EXPECT_FALSE(connections[k].has_value()) << k;
    }
    ASSERT_TRUE(connections[4].has_value());
    EXPECT_EQ(connections[4]->name, "FS3");
    EXPECT_TRUE(connections[4]->users.empty());

    const nwshell::Server& server = *connections[0];
    EXPECT_EQ(server.users, (std::vector<std::string>{"ALICE", "CAROL"}));
    ASSERT_EQ(server.groups.size(), 1u);
    EXPECT_EQ(server.groups[0].name, "SALES");
    EXPECT_EQ(server.groups[0].members, std::vector<std::string>{"CAROL"});
    EXPECT_EQ(server.queues, (std::vector<std::string>{"FAXQ", longest}));
    EXPECT_TRUE(server.volumes.empty());

    for (const std::string& mentioned :
         {std::string("../X"), std::string("listed twice"), std::string("[FS3]"),
          std::string("B/OB"), std::string("DAVE*"), std::string("USERS"), std::string("ZED"),
          std::string("\"..\""), std::string("Q:1"), longest + "Q", std::string("DATA")}) {
        EXPECT_TRUE(hasProblemMentioning(mentioned)) << mentioned;
    }
}

TEST_F(NetworkConfigTest, AtMostEightConnections) {
    useNetwork("[Shell]\nConnections=S1,S2,S3,S4,S5,S6,S7,S8,S9\n");
    for (int k = 0; k < NW_MAX_CONNECTIONS; ++k) {
        ASSERT_TRUE(network().connections[k].has_value()) << k;
        EXPECT_EQ(network().connections[k]->name, "S" + std::to_string(k + 1));
    }
    EXPECT_TRUE(hasProblemMentioning("more than 8"));
}

TEST_F(NetworkConfigTest, CurrentServerAnswersRequests) {
    struct Case {
        const char* current;
        int connection;
        bool problem;
    };
    for (const Case& c : {Case{"FS2", 2, false}, Case{"fs1", 1, false}, Case{"NOPE", 1, true},
                          Case{"", 1, false}}) {
        SCOPED_TRACE(c.current);
        std::string text = TwoServerNetwork;
        text.replace(text.find("Current=FS1"), 11, std::string("Current=") + c.current);
        useNetwork(text);
        EXPECT_EQ(network().currentConnection, c.connection);
        EXPECT_EQ(hasProblemMentioning("NOPE"), c.problem);
        DWORD id = 0;
        EXPECT_EQ(NwShellObjectId(NW_OT_PRINT_QUEUE, "LASER", &id),
                  c.connection == 2 ? NW_SUCCESS : NW_NO_SUCH_OBJECT);
    }
}

TEST_F(NetworkConfigTest, NoServerAtAll) {
    struct Case {
        const char* text;
        bool problem; // an empty list is a choice, a missing one (or garbage) is not
    };
    for (const Case& c : {Case{"[Shell]\nConnections=\n", false},
                          Case{"\x01\xff garbage\n[FS1]\nUser=A\n", true}}) {
        SCOPED_TRACE(c.text);
        useNetwork(c.text);
        const char* table = NwShellServerNameTable();
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(std::all_of(table, table + NW_MAX_CONNECTIONS * NW_SERVER_NAME_SIZE,
                                [](char c) { return c == '\0'; }));
        EXPECT_EQ(network().currentConnection, 0);
        EXPECT_EQ(NwShellConnectionNumber(), 0);
        DWORD id = 0;
        EXPECT_EQ(NwShellObjectId(NW_OT_PRINT_QUEUE, "FAXQ", &id), NW_FAILURE);
        EXPECT_EQ(hasProblemMentioning("no Connections="), c.problem);
    }
}

} // namespace
