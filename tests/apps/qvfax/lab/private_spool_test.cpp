// The private HylaFAX server that the tests of the fax server start: it
// answers on the loopback address only, several run side by side, and
// stopping it leaves no process behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "private_hylafax_server.h"
#include "qvfax/lab/process_table.h"

namespace {

using qvfax::lab::RecordedProcess;
using qvfax::lab::recordedProcess;

// A program without a usable record is left out, so a size of 2 means that both were found and an
// empty list that neither was.
std::vector<RecordedProcess> spoolProcesses(const qvfax::lab::PrivateSpool& spool) {
    std::vector<RecordedProcess> processes;
    for (const char* name : {"faxq", "hfaxd"}) {
        if (const std::optional<RecordedProcess> process =
                recordedProcess(spool.recordsFolder(), name)) {
            processes.push_back(*process);
        }
    }
    return processes;
}

// Whether anything listens on the port on an address other than
// 127.0.0.1 (the wildcard address among them), as /proc/net/tcp and
// tcp6 list it.
bool listensBeyondLoopback(std::uint16_t port) {
    char portText[8];
    // The kernel lists ports as four hex digits in upper case: port 8080 is ":1F90". With the
    // closing zero that takes 6 of the 8 characters.
    std::snprintf(portText, sizeof portText, ":%04X", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string slot, local, remote, state, line;
        // The first line of either table holds the headings.
        std::getline(in, line);
        // The address, the peer and the state are the second to fourth fields; getline then drops
        // the rest of the row, so the next round starts at a new slot.
        while (in >> slot >> local >> remote >> state && std::getline(in, line)) {
            // Comparing the last five characters works for the short IPv4 addresses and the long
            // IPv6 ones alike.
            const bool onPort = local.size() > 5 && local.substr(local.size() - 5) == portText;
            if (onPort && state == "0A" && local != std::string("0100007F") + portText) {
                return true;
            }
        }
    }
    return false;
}

class PrivateSpoolTest : public PrivateHylafaxTest {};

TEST_F(PrivateSpoolTest, AnswersOnTheLoopbackAddressOnly) {
    ASSERT_NE(server().port(), 0);
    const std::string greeting = server().greeting();
    // The fourth character matters: as in FTP, a space after 220 marks the final line of the
    // reply, while a hyphen would announce more.
    EXPECT_EQ(greeting.substr(0, 4), "220 ") << greeting;
    EXPECT_NE(greeting.find("HylaFAX"), std::string::npos) << greeting;
    EXPECT_FALSE(listensBeyondLoopback(server().port()));
}

// Every file of the folder with its size and time of change.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>
folderSnapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // A file may vanish between being listed and being asked for its size or time; the error
        // code keeps that from throwing.
        std::error_code error;
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size(error) : 0,
                                        entry.last_write_time(error)};
    }
    return files;
}

TEST(PrivateSpool, LeavesTheMachinesSpoolAsItIs) {
    if (const std::string reason = PrivateHylafaxServer::unavailableReason(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    // The snapshot is taken before the server is created and compared while it still runs, so a
    // file added, removed, resized or rewritten in the machine's spool by its start would show.
    const auto before = folderSnapshot("/var/spool/hylafax");
    PrivateHylafaxServer server;
    const std::filesystem::path spool = server.spool().spoolFolder();
    EXPECT_TRUE(std::filesystem::is_fifo(spool / "FIFO")) << "faxq works in the private spool";
    EXPECT_TRUE(std::filesystem::is_regular_file(spool / "etc/config"));
    EXPECT_TRUE(server.spool().queuedJobs().empty());
    EXPECT_EQ(folderSnapshot("/var/spool/hylafax"), before);
}

TEST(PrivateSpool, StopsEveryProcessItStartedAndCanStartAgain) {
    if (const std::string reason = PrivateHylafaxServer::unavailableReason(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    PrivateHylafaxServer server;
    const qvfax::lab::PrivateSpool& spool = server.spool();
    // These are kept from before the stop, because the records are gone afterwards and the
    // processes could no longer be looked up.
    const std::vector<RecordedProcess> first = spoolProcesses(spool);
    ASSERT_EQ(first.size(), 2U);

    spool.stop();
    for (const RecordedProcess& process : first) {
        EXPECT_FALSE(process.running()) << process.name;
        EXPECT_TRUE(qvfax::lab::liveMembersOfGroup(process.process).empty()) << process.name;
    }
    EXPECT_TRUE(spoolProcesses(spool).empty()) << "the records go with the processes";
    EXPECT_FALSE(spool.running());
    // Port 0 stands for a server that is not running.
    EXPECT_EQ(spool.port(), 0);
    spool.stop(); // nothing left to stop

    // The same spool object is started again, so stopping must leave its folder in a state that a
    // start can use.
    spool.start();
    EXPECT_TRUE(spool.running());
    EXPECT_NE(spool.port(), 0);
}

TEST(PrivateSpool, SeveralRunSideBySide) {
    if (const std::string reason = PrivateHylafaxServer::unavailableReason(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    PrivateHylafaxServer one;
    PrivateHylafaxServer other;
    // Both servers are alive at this point; a shared port or a shared namespace process would let
    // one answer for the other.
    EXPECT_NE(one.port(), other.port());
    EXPECT_NE(one.spool().namespaceProcess(), other.spool().namespaceProcess());
    EXPECT_EQ(one.greeting().substr(0, 4), "220 ");
    EXPECT_EQ(other.greeting().substr(0, 4), "220 ");
}

} // namespace
