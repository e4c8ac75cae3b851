// qvfax lab as a person uses it: start brings up the whole lab with both
// modems idle, status tells it (--json too), stop leaves no process of
// it; a machine that cannot run it is told what it lacks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "qvfax/lab/lab_process.h"
#include "qvfax/lab/process_table.h"
#include "qvfax_command_test.h"

namespace {

namespace fs = std::filesystem;

class LabCommandTest : public QvfaxCommandTest {
  protected:
    // The report is read through the command's own JSON output, so these tests see what a script
    // calling the program would see.
    nlohmann::json status() { return nlohmann::json::parse(succeeds({"lab", "status", "--json"})); }

    // Every program the lab's records name.
    std::vector<qvfax::lab::RecordedProcess> recordedPrograms() {
        std::vector<qvfax::lab::RecordedProcess> programs;
        // With the error code given, a missing run folder yields an empty loop instead of an
        // exception, so this also works before a start and after a stop.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(labFolder / "run", error)) {
            if (entry.path().extension() == ".pid") {
                // A record that gives no process is left out, so the count below is of usable
                // records, not of .pid files.
                if (auto process = qvfax::lab::recordedProcess(labFolder / "run",
                                                               entry.path().stem().string())) {
                    programs.push_back(*process);
                }
            }
        }
        return programs;
    }

    const fs::path labFolder = home / "lab";
};

TEST_F(LabCommandTest, AHomeWithoutALabSaysSo) {
    const nlohmann::json report = status();
    EXPECT_EQ(report["folder"], labFolder.string()) << "the lab lives in the home by default";
    EXPECT_EQ(report["running"], false);
    EXPECT_TRUE(report["server"].is_null());
    // Both modems are listed even when there is no lab, with null as the state, so a reader of the
    // report need not handle a missing entry.
    ASSERT_EQ(report["modems"].size(), 2U);
    for (const nlohmann::json& modem : report["modems"]) {
        EXPECT_EQ(modem["running"], false);
        EXPECT_TRUE(modem["state"].is_null());
    }
    EXPECT_EQ(report["received"], nlohmann::json::array());
    // Stopping a lab that does not run is a success with a message, not an error.
    EXPECT_NE(succeeds({"lab", "stop"}).find("was not running"), std::string::npos);
}

// setpriv drops the user, the group and the supplementary groups before it runs the program, so
// the program meets the missing rights itself.
TEST_F(LabCommandTest, WithoutRootNothingStartsAndTheReasonIsGiven) {
    // As the user nobody.
    const ProgramResult result =
        runProgram("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QVFAX_BINARY,
                               "--home", home.string(), "lab", "start"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("must run as root"), std::string::npos) << result.err;
    // The refusal has to come before anything is written: not even the lab's folder may be left
    // behind.
    EXPECT_FALSE(fs::exists(labFolder));
}

TEST_F(LabCommandTest, StartsWithBothModemsIdleAndStopLeavesNoProcess) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the fax lab needs root";
    }
    const std::string started = succeeds({"lab", "start"});
    EXPECT_NE(started.find("The fax lab runs in " + labFolder.string()), std::string::npos)
        << started;
    const nlohmann::json report = status();
    EXPECT_EQ(report["running"], true);
    EXPECT_EQ(report["spool"], (labFolder / "spool").string());
    EXPECT_EQ(report["server"]["host"], "127.0.0.1");
    EXPECT_GT(report["server"]["port"].get<int>(), 0);
    ASSERT_EQ(report["modems"].size(), 2U);
    // The first modem is the one that sends; the second is not used for sending.
    EXPECT_EQ(report["modems"][0]["sends"], true);
    EXPECT_EQ(report["modems"][1]["sends"], false);
    for (const nlohmann::json& modem : report["modems"]) {
        EXPECT_EQ(modem["running"], true) << modem.dump();
        EXPECT_EQ(modem["state"], "Running and idle") << modem.dump();
    }
    EXPECT_EQ(report["received"], nlohmann::json::array());

    // The records are read while the lab runs because stopping removes them; the loop after the
    // stop still needs these ids.
    const std::vector<qvfax::lab::RecordedProcess> programs = recordedPrograms();
    EXPECT_EQ(programs.size(), 6U) << "faxq, hfaxd, two iaxmodems, two faxgettys";
    EXPECT_NE(succeeds({"lab", "start"}).find("runs already"), std::string::npos);
    // The second start must leave the same number of records, so it recognises the running lab
    // instead of adding programs to it.
    EXPECT_EQ(recordedPrograms().size(), programs.size()) << "nothing started twice";

    EXPECT_NE(succeeds({"lab", "stop"}).find("is stopped"), std::string::npos);
    for (const qvfax::lab::RecordedProcess& program : programs) {
        EXPECT_FALSE(program.running()) << program.name;
        // The recorded process id serves as the id of its process group too, so processes that a
        // program forked are looked for as well as the program itself.
        EXPECT_TRUE(qvfax::lab::liveMembersOfGroup(program.process).empty()) << program.name;
    }
    EXPECT_TRUE(recordedPrograms().empty());
    EXPECT_EQ(status()["running"], false);
}

} // namespace
