// qvfax send when the network's files fail under it (netware.ini,
// netware.state, a queue's folder) or the network shell refuses to give a
// port its capture back: every failure is told as what it is, naming the
// file, with exit status 1; a job is never printed to the bare port of a
// port that was to be captured; and a port that does not end as it was is
// named with its state.
#include <nlohmann/json.hpp>

#include "faulted_qvfax.h"
#include "nwshell/faults.h"
#include "qvfax_command_test.h"

namespace {

class NetworkFileFaultsTest : public QvfaxCommandTest {
  protected:
    void SetUp() override {
        QvfaxCommandTest::SetUp();
        letter = file("letter.txt", "Dear ACME,\n");
        succeeds({"settings", "get", "FaxQueue"}); // the home and its default fax queue
    }

    std::vector<std::string> sendLetter() const { return {"send", "--to", "ACME=1", letter}; }

    // What `capture show` says of LPT1: "not captured", "captured to ...".
    std::string portState() {
        const std::string shown = succeeds({"capture", "show"});
        return shown.substr(6, shown.find('\n') - 6);
    }

    bool jobAtTheBarePort() const {
        std::error_code ignored;
        return std::filesystem::exists(home / "ports" / "LPT1", ignored) &&
               !std::filesystem::is_empty(home / "ports" / "LPT1", ignored);
    }

    std::string letter;
};

struct FileFault {
    const char* file;
    bool write;
};

TEST_F(NetworkFileFaultsTest, EachFailureOfTheNetworksFilesIsToldAndLeavesNoJobAtTheBarePort) {
    for (const FileFault fault :
         {FileFault{"netware.ini", false}, FileFault{"netware.state", false},
          FileFault{"netware.state", true}}) {
        int failingPoints = 0;
        for (int after = 0;; ++after) {
            ASSERT_LT(after, 100) << "the send never gets past the fault";
            const std::string what = std::string(fault.file) +
                                     (fault.write ? " write " : " read ") +
                                     std::to_string(after + 1) + " failing";
            SCOPED_TRACE(what);
            const FaultedRun run = qvfaxWithFaults(home, sendLetter(), [&] {
                if (fault.write) {
                    platform::faults::failHostFileWrites(fault.file, 1, after);
                } else {
                    platform::faults::failHostFileReads(fault.file, 1, after);
                }
            });
            if (run.faultsMet == 0) {
                EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
                break;
            }
            ++failingPoints;
            const ProgramResult& sent = run.result;
            const std::string state = portState();
            EXPECT_FALSE(jobAtTheBarePort()) << "the job went to the bare port";
            if (sent.exitCode == 0) {
                EXPECT_NE(sent.out.find(" queued as FS1/FAXQ/"), std::string::npos) << sent.out;
                EXPECT_EQ(sent.err, "");
                EXPECT_EQ(state, "not captured");
            } else {
                EXPECT_EQ(sent.exitCode, 1);
                const std::string named = (home / fault.file).string() + ": cannot be " +
                                          (fault.write ? "written" : "read") +
                                          " (Input/output error)";
                EXPECT_NE(sent.err.find(named), std::string::npos) << sent.err;
                if (state != "not captured") {
                    EXPECT_NE(sent.err.find("is " + state), std::string::npos)
                        << "the port's state is named: " << sent.err;
                }
            }
            succeeds({"capture", "end"});
            std::filesystem::remove_all(home / "ports");
        }
        EXPECT_GT(failingPoints, 0) << fault.file;
    }
}

TEST_F(NetworkFileFaultsTest, AQueueFolderThatCannotTakeTheJobFailsTheSend) {
    std::filesystem::create_directories(home / "queues" / "FS1");
    writeHostFile(home / "queues" / "FS1" / "FAXQ", "a file where the folder belongs");
    const ProgramResult sent = qvfax(sendLetter());
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_EQ(sent.err, "qvfax: the print job could not be delivered: " +
                            (home / "queues" / "FS1" / "FAXQ").string() +
                            ": the job cannot be stored in the queue's folder\n");
    EXPECT_FALSE(jobAtTheBarePort());
    EXPECT_EQ(portState(), "not captured");
}

// LPT1 is captured to another queue of the server before the job; the
// network shell refuses a call of the restore.
TEST_F(NetworkFileFaultsTest, ARestoreThatFailsIsToldWithThePortsState) {
    const std::filesystem::path network = home / "netware.ini";
    std::string description = readHostFile(network);
    description.replace(description.find("Queues=FAXQ\n"), 12, "Queues=FAXQ,OTHER\n");
    writeHostFile(network, description);
    succeeds({"settings", "set", "FaxQueue", "FS1/OTHER"});
    succeeds({"capture", "begin"});
    succeeds({"settings", "set", "FaxQueue", "FS1/FAXQ"});
    ASSERT_EQ(portState(), "captured to FS1/OTHER");

    struct Case {
        nwshell::faults::Call refused; // its second call: the first is the capture's
        const char* state;
    };
    for (const Case& c : {Case{nwshell::faults::Call::EndCapture, "captured to FS1/FAXQ"},
                          Case{nwshell::faults::Call::SetCaptureQueue, "not captured"}}) {
        SCOPED_TRACE(c.state);
        const FaultedRun run =
            qvfaxWithFaults(home, sendLetter(), [&] { nwshell::faults::failCall(c.refused, 1); });
        EXPECT_EQ(run.result.exitCode, 1);
        EXPECT_NE(run.result.out.find("queued as FS1/FAXQ/"), std::string::npos)
            << "the job was printed: " << run.result.out;
        EXPECT_EQ(run.result.err, "qvfax: LPT1 could not be given back its capture: the network "
                                  "shell refused it (see qvfax netware show); it is " +
                                      std::string(c.state) +
                                      " and was captured to FS1/OTHER before the job\n");
        EXPECT_EQ(portState(), c.state);
        succeeds({"settings", "set", "FaxQueue", "FS1/OTHER"});
        succeeds({"capture", "begin"});
        succeeds({"settings", "set", "FaxQueue", "FS1/FAXQ"});
    }
    const ProgramResult sent = qvfax(sendLetter());
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(portState(), "captured to FS1/OTHER") << "a restore that works gives it back";
}

// The captures cannot be told while netware.state cannot be read: capture
// show says so of each port, and fails naming the file (in its JSON, a
// port's "captured" is then null, neither true nor false).
TEST_F(NetworkFileFaultsTest, CapturesThatCannotBeReadAreNotShownAsNone) {
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "text");
        std::vector<std::string> show = {"capture", "show"};
        if (json) {
            show.push_back("--json");
        }
        const FaultedRun run = qvfaxWithFaults(
            home, show, [] { platform::faults::failHostFileReads("netware.state", 1000); });
        ASSERT_GT(run.faultsMet, 0);
        EXPECT_EQ(run.result.exitCode, 1);
        EXPECT_NE(run.result.err.find("qvfax: the captures cannot all be told: " +
                                      (home / "netware.state").string() +
                                      ": cannot be read (Input/output error)"),
                  std::string::npos)
            << run.result.err;
        if (json) {
            const nlohmann::json ports = nlohmann::json::parse(run.result.out);
            ASSERT_EQ(ports.size(), 3U);
            for (const nlohmann::json& port : ports) {
                EXPECT_TRUE(port["captured"].is_null()) << port.dump();
            }
        } else {
            EXPECT_NE(run.result.out.find("LPT1  in a state that cannot be read (netware.state)"),
                      std::string::npos)
                << run.result.out;
        }
    }
    EXPECT_EQ(succeeds({"capture", "show"}).substr(0, 18), "LPT1  not captured");
}

} // namespace
