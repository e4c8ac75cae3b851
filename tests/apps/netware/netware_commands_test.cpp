// qvfax send through the fax queue capture, and the capture, queue,
// settings and netware commands, run as a user runs them on a fresh home.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "nwshell/network.h"
#include "qvfax_command_test.h"

namespace {

const std::string letter = "Dear ACME,\n";
const std::string faxJob = "\x1b[NACME\x1b[D5551234\x1b[R" + letter;

class NetwareCommandsTest : public QvfaxCommandTest {
  protected:
    ProgramResult sendLetter(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {"send", "--raw", "--to", "ACME=5551234"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back(letterFile.string());
        return qvfax(arguments);
    }

    void SetUp() override {
        setenv("USER", "tester", 1);
        QvfaxCommandTest::SetUp();
        letterFile = file("letter.txt", letter);
    }

    std::filesystem::path letterFile;
};

TEST_F(NetwareCommandsTest, SendGoesToThePreferredFaxQueueAndGivesThePortBack) {
    // A new home's settings choose the network's fax queue.
    const ProgramResult sent = sendLetter();
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    const auto job = home / "queues/FS1/FAXQ/000001.prn";
    EXPECT_EQ(readHostFile(job), faxJob);
    EXPECT_EQ(sent.out, "Fax job \"letter.txt\" queued as FS1/FAXQ/1 (" + job.string() + ")\n");
    EXPECT_FALSE(std::filesystem::exists(home / "ports/LPT1"));
    EXPECT_EQ(qvfax({"settings", "get", "FaxQueue"}).out, "FS1/FAXQ\n");

    const ProgramResult shown = qvfax({"capture", "show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "LPT1  not captured\nLPT2  not captured\nLPT3  not captured\n");
}

TEST_F(NetwareCommandsTest, SendsAtOnceEachReachTheFaxQueueAndLeaveThePortAsItWas) {
    succeeds({"capture", "show"}); // the home made before the runs race for it
    constexpr int Runs = 8;
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int run = 0; run < Runs; ++run) {
        runs.push_back(std::make_unique<ChildProcess>(
            [this](const ChildProcess::Step&) { return sendLetter().exitCode; }));
    }
    for (auto& run : runs) {
        EXPECT_EQ(run->finish().status, 0);
    }
    for (int job = 1; job <= Runs; ++job) {
        char name[32];
        std::snprintf(name, sizeof name, "queues/FS1/FAXQ/%06d.prn", job);
        EXPECT_EQ(readHostFile(home / name), faxJob) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(home / "ports/LPT1")) << "a job missed the capture";
    EXPECT_EQ(succeeds({"capture", "show"}),
              "LPT1  not captured\nLPT2  not captured\nLPT3  not captured\n");
}

TEST_F(NetwareCommandsTest, RedirectOffOrNoCaptureLeavesTheJobAtThePort) {
    succeeds({"settings", "set", "FaxQueue", "FS1/FAXQ"});
    succeeds({"settings", "set", "RedirectOff", "1"});
    ProgramResult sent = sendLetter();
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(home / "ports/LPT1/000001.prn"), faxJob);

    succeeds({"settings", "set", "redirectoff", "0"});
    sent = sendLetter({"--no-capture"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(home / "ports/LPT1/000002.prn"), faxJob);
    EXPECT_FALSE(std::filesystem::exists(home / "queues/FS1/FAXQ/000001.prn"));
}

TEST_F(NetwareCommandsTest, SendWithoutAFaxQueueShowsTheMessageAndPrintsToThePort) {
    succeeds({"settings", "set", "FaxQueue", ""});
    const ProgramResult sent = sendLetter({"--port", "LPT2"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    // With no user, the message box is printed as "caption: text" and answered.
    EXPECT_NE(sent.err.find("Error: Couldn't locate preferred fax queue\r\n"
                            "Check the [FaxQueue] section of Quovel.ini\n"),
              std::string::npos)
        << sent.err;
    EXPECT_NE(sent.err.find("qvfax: warning: the job does not reach the fax queue: FaxQueue is "
                            "not set"),
              std::string::npos)
        << sent.err;
    EXPECT_EQ(readHostFile(home / "ports/LPT2/000001.prn"), faxJob);
}

TEST_F(NetwareCommandsTest, CaptureBeginSaysWhyAPortWasNotCaptured) {
    struct Case {
        const char* faxQueue;
        const char* reason;
    };
    const Case cases[] = {
        {"", "FaxQueue is not set"},
        {"FS1", "FaxQueue \"FS1\" is not SERVER/QUEUE"},
        {"FS9/FAXQ", "the server \"FS9\" of FaxQueue is not attached"},
        {"fs1/NOPE", "the server FS1 has no print queue \"NOPE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        succeeds({"settings", "set", "FaxQueue", c.faxQueue});
        const ProgramResult begun = qvfax({"capture", "begin"});
        EXPECT_EQ(begun.exitCode, 1);
        EXPECT_NE(begun.err.find("qvfax: LPT1 was not captured to the fax queue: " +
                                 std::string(c.reason)),
                  std::string::npos)
            << begun.err;
        EXPECT_NE(begun.err.find("; it is not captured\n"), std::string::npos) << begun.err;
    }
}

TEST_F(NetwareCommandsTest, CaptureBegunByOneRunHoldsForTheNext) {
    succeeds({"settings", "set", "FaxQueue", "fs1/FAXQ"});
    ProgramResult begun = qvfax({"capture", "begin", "Lpt2"});
    ASSERT_EQ(begun.exitCode, 0) << begun.err;
    EXPECT_EQ(begun.out, "LPT2 captured to FS1/FAXQ\n");

    // Another program prints to the captured port without capturing.
    ASSERT_EQ(sendLetter({"--port", "LPT2", "--no-capture"}).exitCode, 0);
    EXPECT_EQ(readHostFile(home / "queues/FS1/FAXQ/000001.prn"), faxJob);

    // The previous capture lived in the library of the first run only.
    const ProgramResult restored = qvfax({"capture", "restore", "LPT2"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_NE(restored.out.find("nothing to restore"), std::string::npos) << restored.out;
    EXPECT_NE(restored.out.find("qvfax capture end LPT2"), std::string::npos) << restored.out;
    EXPECT_EQ(qvfax({"capture", "show"}).out,
              "LPT1  not captured\nLPT2  captured to FS1/FAXQ\nLPT3  not captured\n");

    // The shell ends it, whoever began it; the port prints to its folder again.
    const ProgramResult ended = qvfax({"capture", "end", "lpt2:"});
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(ended.out, "LPT2 not captured\n");
    ASSERT_EQ(sendLetter({"--port", "LPT2", "--no-capture"}).exitCode, 0);
    EXPECT_EQ(readHostFile(home / "ports/LPT2/000001.prn"), faxJob);

    for (const char* port : {"LPT4", "LPT", "COM1"}) {
        EXPECT_EQ(qvfax({"capture", "begin", port}).exitCode, 2) << port;
    }
}

TEST_F(NetwareCommandsTest, CaptureToQueueWithLongNamesIsShown) {
    const std::string server(47, 'S');
    const std::string queue(47, 'Q');
    writeHostFile(home / "netware.ini", "[Shell]\nConnections=" + server + "\n[" + server +
                                            "]\nUser=TESTER\nQueues=" + queue + "\n");
    nwshell::Server described;
    described.name = server;
    char id[9];
    std::snprintf(
        id, sizeof id, "%08X",
        static_cast<unsigned>(nwshell::objectIdOf(described, nwshell::ObjectKind::PrintQueue, 0)));
    writeHostFile(home / "netware.state",
                  std::string("[LPT3]\nConnection=1\nQueue=") + id + "\nStarted=1\n");
    const ProgramResult shown = qvfax({"capture", "show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "LPT1  not captured\nLPT2  not captured\nLPT3  captured to " + server +
                             "/" + queue + "\n");
}

TEST_F(NetwareCommandsTest, QueueListShowAndRemove) {
    ASSERT_EQ(sendLetter({"--sender", "Zoë"}).exitCode, 0);
    ASSERT_EQ(sendLetter().exitCode, 0);
    ASSERT_EQ(sendLetter().exitCode, 0);
    // A job file removed by hand leaves nothing behind in the list.
    std::filesystem::remove(home / "queues/FS1/FAXQ/000003.prn");
    ProgramResult listed = qvfax({"queue", "list"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.rfind("FS1/FAXQ: 2 jobs\n  FS1/FAXQ/1  ", 0), 0u) << listed.out;
    const std::string bytes = std::to_string(faxJob.size());
    EXPECT_NE(listed.out.find("  TESTER  " + std::to_string(faxJob.size() + 6) +
                              " bytes  \"letter.txt\"\n    to \"ACME\" 5551234\n"
                              "    from \"Zoë\"\n"
                              "    state pending (0 of 1 recipients ended)\n"
                              "    #1 \"ACME\" \"5551234\": pending: waiting for the fax server\n"
                              "  FS1/FAXQ/2  "),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("  TESTER  " + bytes +
                              " bytes  \"letter.txt\"\n    to \"ACME\" "
                              "5551234\n"),
              std::string::npos)
        << listed.out;
    EXPECT_EQ(listed.out.find("FS1/FAXQ/3"), std::string::npos) << listed.out;
    EXPECT_EQ(qvfax({"queue", "list", "fs1/faxq"}).out, listed.out);

    const nlohmann::json report = nlohmann::json::parse(succeeds({"queue", "list", "--json"}));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]["queue"], "FS1/FAXQ");
    ASSERT_EQ(report[0]["jobs"].size(), 2u);
    const nlohmann::json& first = report[0]["jobs"][0];
    EXPECT_EQ(first["job"], "FS1/FAXQ/1");
    EXPECT_EQ(first["user"], "TESTER");
    EXPECT_EQ(first["name"], "letter.txt");
    EXPECT_EQ(first["port"], "LPT1");
    EXPECT_EQ(first["bytes"], faxJob.size() + 6);
    EXPECT_EQ(first["senders"], nlohmann::json::array({"Zoë"}));
    EXPECT_EQ(first["recipients"][0]["name"], "ACME");
    EXPECT_EQ(first["recipients"][0]["dial"], "5551234");
    // No fax server took the job yet.
    EXPECT_EQ(first["state"], "pending");
    EXPECT_EQ(first["recipients"][0]["state"], "pending");
    EXPECT_EQ(first["recipients"][0]["reason"], "waiting for the fax server");
    EXPECT_FALSE(first["time"].get<std::string>().empty());

    const ProgramResult shown = qvfax({"queue", "show", "FS1/FAXQ/2"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out.rfind("job FS1/FAXQ/2\nname \"letter.txt\"\nuser TESTER\ntime ", 0), 0u)
        << shown.out;
    // Bytes sent as they are tell no page count.
    EXPECT_NE(shown.out.find("port LPT1\npages -\nrecipient name \"ACME\" dial \"5551234\"\n"
                             "document 11 bytes\n"),
              std::string::npos)
        << shown.out;

    EXPECT_EQ(succeeds({"queue", "rm", "FS1/FAXQ/000001"}), "removed FS1/FAXQ/1\n");
    EXPECT_FALSE(std::filesystem::exists(home / "queues/FS1/FAXQ/000001.prn"));
    EXPECT_FALSE(std::filesystem::exists(home / "queues/FS1/FAXQ/000001.inf"));
    EXPECT_EQ(qvfax({"queue", "list"}).out.rfind("FS1/FAXQ: 1 job\n  FS1/FAXQ/2  ", 0), 0u);

    struct Refusal {
        std::vector<std::string> arguments;
        int exitCode;
    };
    for (const Refusal& wrong : {Refusal{{"queue", "show", "FS1/FAXQ/1"}, 1},
                                 {{"queue", "rm", "FS1/FAXQ/1"}, 1},
                                 {{"queue", "rm", "FAXQ"}, 2},
                                 {{"queue", "show", "FS9/FAXQ/1"}, 1},
                                 {{"queue", "show", "FS1/../../x/1"}, 1},
                                 {{"queue", "show", "000001"}, 1},
                                 {{"queue", "list", "FS1/NOPE"}, 1}}) {
        const ProgramResult refused = qvfax(wrong.arguments);
        EXPECT_EQ(refused.exitCode, wrong.exitCode) << wrong.arguments.back();
        EXPECT_FALSE(refused.err.empty());
    }

    // A job file removed by hand leaves its metadata, which no list shows:
    // rm takes it too.
    std::filesystem::remove(home / "queues/FS1/FAXQ/000002.prn");
    EXPECT_EQ(succeeds({"queue", "rm", "FS1/FAXQ/2"}),
              "removed what was left of FS1/FAXQ/2 (its metadata; the job file was gone)\n");
    EXPECT_FALSE(std::filesystem::exists(home / "queues/FS1/FAXQ/000002.inf"));
    EXPECT_EQ(qvfax({"queue", "rm", "FS1/FAXQ/2"}).exitCode, 1);
}

// A job is named by its number where one queue holds it; rm takes several,
// and removes none when one names no job.
TEST_F(NetwareCommandsTest, JobsAreNamedByTheirNumberAndRemovedSeveralAtOnce) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(sendLetter().exitCode, 0);
    }
    EXPECT_EQ(succeeds({"queue", "show", "2"}).rfind("job FS1/FAXQ/2\n", 0), 0u);
    const ProgramResult queueOnly = qvfax({"queue", "show", "FS1/FAXQ"});
    EXPECT_EQ(queueOnly.exitCode, 2);
    EXPECT_EQ(queueOnly.err, "qvfax: a job number is missing: FS1/FAXQ is a queue (its jobs are "
                             "FS1/FAXQ/NUMBER, as qvfax queue list names them)\n"
                             "See 'qvfax queue show --help'.\n");
    const ProgramResult missing = qvfax({"queue", "rm", "2", "FS1/FAXQ/9"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "qvfax: no job 9 in FS1/FAXQ (see qvfax queue list)\n");
    EXPECT_EQ(missing.out, "");
    EXPECT_TRUE(std::filesystem::exists(home / "queues/FS1/FAXQ/000002.prn")) << "none removed";
    EXPECT_EQ(succeeds({"queue", "rm", "1", "FS1/FAXQ/3", "1"}),
              "removed FS1/FAXQ/1\nremoved FS1/FAXQ/3\n");
    EXPECT_EQ(qvfax({"queue", "show", "1"}).err,
              "qvfax: no job 1 in any queue (see qvfax queue list)\n");

    // A second queue with a job 2 of its own: the number names two jobs.
    std::string network = readHostFile(home / "netware.ini");
    network.replace(network.find("Queues=FAXQ"), 11, "Queues=FAXQ,FAXQ2");
    writeHostFile(home / "netware.ini", network);
    succeeds({"settings", "set", "FaxQueue", "FS1/FAXQ2"});
    ASSERT_EQ(sendLetter().exitCode, 0);
    ASSERT_EQ(sendLetter().exitCode, 0);
    EXPECT_EQ(qvfax({"queue", "show", "2"}).err,
              "qvfax: job 2 is in 2 queues: FS1/FAXQ/2, FS1/FAXQ2/2; give the one you mean\n");
    EXPECT_EQ(succeeds({"queue", "show", "FS1/FAXQ2/2"}).rfind("job FS1/FAXQ2/2\n", 0), 0u);
}

TEST_F(NetwareCommandsTest, SettingsOfTheLibrary) {
    // A fax queue that the network does not have is written with a warning.
    const ProgramResult unknown = qvfax({"settings", "set", "FaxQueue", "FS1/NOPE"});
    EXPECT_EQ(unknown.exitCode, 0);
    EXPECT_EQ(unknown.err, "qvfax: warning: the server FS1 has no print queue \"NOPE\" (see "
                           "qvfax netware show)\n");
    EXPECT_EQ(qvfax({"settings", "get", "FaxQueue"}).out, "FS1/NOPE\n");
    const ProgramResult tooLong =
        qvfax({"settings", "set", "FaxQueue", "FS1/" + std::string(60, 'Q')});
    EXPECT_NE(tooLong.err.find("longer than the 63 characters"), std::string::npos) << tooLong.err;
    const ProgramResult known = qvfax({"settings", "set", "faxqueue", "FS1/FAXQ"});
    EXPECT_EQ(known.exitCode, 0);
    EXPECT_EQ(known.err, "");
    succeeds({"settings", "set", "AutoSave", "7"});
    EXPECT_EQ(qvfax({"settings", "get", "FAXQUEUE"}).out, "FS1/FAXQ\n");
    const std::string ini = readHostFile(home / "drive_c/WINDOWS/quovel.ini");
    EXPECT_NE(ini.find("FaxQueue=FS1/FAXQ\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("AutoSave=7\r\n"), std::string::npos) << ini;

    const ProgramResult listed = qvfax({"settings", "list"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.rfind("RedirectOff (not set)", 0), 0u) << listed.out;
    EXPECT_NE(listed.out.find("\nFaxQueue=FS1/FAXQ "), std::string::npos) << listed.out;

    EXPECT_EQ(qvfax({"settings", "get", "RedirectOff"}).exitCode, 1);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"settings", "set", "AutoSave", "seven"},
          {"settings", "set", "AutoSave", "70000"},
          {"settings", "set", "NoSuchKey", "1"},
          {"settings", "get", "NoSuchKey"}}) {
        const ProgramResult refused = qvfax(wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong[2];
        EXPECT_FALSE(refused.err.empty());
    }
    EXPECT_EQ(qvfax({"settings", "get", "AutoSave"}).out, "7\n");
}

TEST_F(NetwareCommandsTest, SettingsListShowsEveryKeyOfALargeFileAndRefusesOneThatIsNoFile) {
    succeeds({"settings", "list"}); // the home and its settings file
    std::string ini = "[QVRedir]\r\nFaxQueue=FS1/FAXQ\r\n";
    for (int key = 0; key < 5000; ++key) {
        ini += "Extra" + std::to_string(key) + "=" + std::to_string(key) + "\r\n";
    }
    const std::filesystem::path settings = home / "drive_c/WINDOWS/quovel.ini";
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << ini;
    const std::string listed = succeeds({"settings", "list"});
    EXPECT_NE(listed.find("\nFaxQueue=FS1/FAXQ "), std::string::npos);
    EXPECT_NE(listed.find("\nExtra0=0 "), std::string::npos);
    EXPECT_NE(listed.find("\nExtra4999=4999 "), std::string::npos) << "nothing left out";

    std::filesystem::remove(settings);
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    const ProgramResult refused = qvfax({"settings", "list"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("not a regular file"), std::string::npos) << refused.err;
}

TEST_F(NetwareCommandsTest, NetwareShowDescribesTheDefaultNetwork) {
    const ProgramResult shown = qvfax({"netware", "show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "Servers:\n"
                         "  connection 1: FS1 (current)\n"
                         "    logged in as TESTER\n"
                         "    users: TESTER\n"
                         "    group FAX_ADMIN: TESTER\n"
                         "    folder of its volumes and queues: " +
                             home.string() +
                             "\n"
                             "    print queues: FAXQ\n"
                             "    volume SYS: " +
                             (home / "netware/FS1/SYS").string() +
                             "\n"
                             "Captures:\n"
                             "  LPT1  not captured\n"
                             "  LPT2  not captured\n"
                             "  LPT3  not captured\n");

    writeHostFile(home / "netware.ini", "[Shell]\nConnections=FS1,A/B\n[FS1]\nUser=TESTER\n");
    const ProgramResult broken = qvfax({"netware", "show"});
    ASSERT_EQ(broken.exitCode, 0) << broken.err;
    EXPECT_NE(broken.out.find("Problems of the network (netware.ini, netware.state):\n"
                              "  not a valid server name: \"A/B\"\n"),
              std::string::npos)
        << broken.out;
}

} // namespace
