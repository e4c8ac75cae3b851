// qvfax server against a real HylaFAX (faxq and hfaxd on a private spool,
// no modems: a submitted fax waits in the spool's sendq/): what reaches
// HylaFAX's job files for each mapping row, a server killed at any moment
// and started again, two servers on one queue, queue rm, and the states
// the queue commands show.
#include <chrono>
#include <csignal>
#include <map>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "nwshell/queue_jobs.h"
#include "private_hylafax_server.h"
#include "qvfax/server/fax_status.h"
#include "qvfax/server/hfaxd_client.h"
#include "qvfax_command_test.h"
#include "server_process.h"

namespace {

using namespace std::chrono_literals;
using qvfax::lab::HylafaxJobFile;

constexpr const char* Document = "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
                                 "72 700 moveto (A letter) show showpage\n";

class FaxServerTest : public QvfaxCommandsOn<PrivateHylafaxTest> {
  protected:
    void SetUp() override {
        PrivateHylafaxTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        succeeds({"settings", "set", "FaxServer", "127.0.0.1:" + std::to_string(server().port())});
        document = file("letter.ps", Document);
    }

    std::unique_ptr<ChildProcess> startServer() { return startQvfaxServer(home, "0.1"); }
    std::string serverLog() const { return qvfaxServerLog(home); }

    // The status files of the queue's jobs.
    std::vector<qvfax::server::JobStatus> statuses() {
        std::vector<qvfax::server::JobStatus> found;
        for (const auto& entry : std::filesystem::directory_iterator(home / "queues/FS1/FAXQ")) {
            if (entry.path().extension() == ".prn") {
                if (auto status = qvfax::server::readJobStatus(entry.path())) {
                    found.push_back(*status);
                }
            }
        }
        return found;
    }

    // Whether every recipient of `jobs` queued jobs is at HylaFAX or has
    // ended, as their status files say.
    bool everyRecipientHandedOn(std::size_t jobs) {
        const std::vector<qvfax::server::JobStatus> found = statuses();
        return found.size() == jobs &&
               std::all_of(found.begin(), found.end(), [](const qvfax::server::JobStatus& s) {
                   return std::all_of(s.recipients.begin(), s.recipients.end(), [](const auto& r) {
                       return qvfax::server::hasEnded(r.state) || (r.hylafaxJob && !r.submitting);
                   });
               });
    }

    bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return condition();
    }

    // HylaFAX's jobs of both queues by the qvfax tag at the end of their
    // job tag; each tag must name one job only. (faxq rewrites a job file
    // as it works on it, so a reading may miss one for a moment: counts
    // are waited for.)
    std::map<std::string, HylafaxJobFile> hylafaxJobsByTag() {
        std::map<std::string, HylafaxJobFile> byTag;
        std::vector<HylafaxJobFile> jobs = server().spool().queuedJobs();
        for (const HylafaxJobFile& done : server().spool().doneJobs()) {
            jobs.push_back(done);
        }
        for (const HylafaxJobFile& job : jobs) {
            const std::string jobTag = job.value("jobtag");
            const std::string tag = jobTag.substr(jobTag.find_last_of(' ') + 1);
            EXPECT_TRUE(byTag.emplace(tag, job).second) << "submitted twice: " << tag;
        }
        return byTag;
    }

    nlohmann::json queueListJson() {
        return nlohmann::json::parse(succeeds({"queue", "list", "FS1/FAXQ", "--json"}))
            .at(0)
            .at("jobs");
    }

    std::string document;
};

TEST_F(FaxServerTest, EveryMappingRowReachesHylafaxsJobFiles) {
    succeeds({"settings", "set", "FaxKillTime", "30"});
    succeeds({"settings", "set", "FaxTries", "2"});
    succeeds({"settings", "set", "FaxDials", "5"});
    succeeds({"phonebook", "add-person", "--last", "Smith", "--first", "Jo", "--billing", "B-17",
              "--fax", "5551234"});
    // Tomorrow at noon, local time.
    const std::time_t tomorrow = std::time(nullptr) + 24 * 60 * 60;
    std::tm noon{};
    localtime_r(&tomorrow, &noon);
    noon.tm_hour = 12;
    noon.tm_min = 0;
    noon.tm_sec = 0;
    noon.tm_isdst = -1;
    const std::time_t sendAt = std::mktime(&noon);
    char at[32];
    std::strftime(at, sizeof at, "%Y-%m-%d %H:%M", &noon);
    succeeds({"send", "--id", "Smith", "--to", "ACME=5550000", "--to", "Nobody=", "--force",
              "--sender", "Bob Müller", "--cover", "Two\nlines", "--at", at, "--commands",
              "\\e[P255", "--job", "Angebot \"Q\"", document});
    const auto running = startServer();
    ASSERT_TRUE(waitUntil([&] { return everyRecipientHandedOn(1); })) << serverLog();

    const qvfax::server::JobStatus status = statuses().at(0);
    // The recipient without a number is not sent.
    ASSERT_TRUE(waitUntil([&] { return hylafaxJobsByTag().size() == 2; }, 5s));
    std::map<std::string, HylafaxJobFile> jobs = hylafaxJobsByTag();
    std::vector<HylafaxJobFile> sent;
    for (const qvfax::server::RecipientStatus& recipient : status.recipients) {
        if (jobs.count(recipient.tag) != 0) {
            sent.push_back(jobs.at(recipient.tag));
        }
    }
    ASSERT_EQ(sent.size(), 2u);
    // The phonebook person first (its billing code in its own tag only),
    // then the recipient typed by hand.
    EXPECT_EQ(sent[0].value("receiver"), "Jo Smith");
    EXPECT_EQ(sent[0].value("number"), "5551234");
    EXPECT_EQ(sent[0].value("jobtag"), "B-17 " + status.recipients[0].tag);
    EXPECT_EQ(sent[1].value("receiver"), "ACME");
    EXPECT_EQ(sent[1].value("jobtag"), status.recipients[1].tag);
    for (const HylafaxJobFile& job : sent) {
        EXPECT_EQ(job.value("sender"), "Bob Müller");
        EXPECT_EQ(job.value("regarding"), "Angebot \"Q\"");
        EXPECT_EQ(job.value("schedpri"), "63");
        EXPECT_EQ(job.value("maxtries"), "2");
        EXPECT_EQ(job.value("maxdials"), "5");
        EXPECT_EQ(job.value("notify"), "none");
        EXPECT_EQ(job.value("resolution"), "196");
        EXPECT_EQ(job.value("pagelength"), "297");
        EXPECT_EQ(std::stoll(job.value("tts")), static_cast<long long>(sendAt));
        EXPECT_EQ(std::stoll(job.value("killtime")) - sendAt, 30 * 60);
    }

    // The queue shows it: both pending until their time once HylaFAX has
    // scheduled them, the third failed.
    nlohmann::json recipients;
    EXPECT_TRUE(waitUntil([&] {
        recipients = queueListJson().at(0).at("recipients");
        return recipients.size() == 3 && recipients[0]["state"] == "pending" &&
               recipients[1]["state"] == "pending";
    })) << recipients.dump()
        << serverLog();
    ASSERT_EQ(recipients.size(), 3u);
    EXPECT_EQ(recipients[2]["state"], "failed");
    EXPECT_EQ(recipients[2]["reason"], "no fax number (the recipient's dial string is empty)");
}

TEST_F(FaxServerTest, AServerKilledAtAnyMomentAndStartedAgainSubmitsNothingTwice) {
    for (int job = 0; job < 4; ++job) {
        succeeds({"send", "--to", "A=555000" + std::to_string(job), "--to",
                  "B=555100" + std::to_string(job), document});
    }
    // Killed after ever longer runs, the last one lets it finish.
    for (const auto run : {0ms, 30ms, 60ms, 90ms, 120ms, 200ms, 300ms}) {
        const auto running = startServer();
        std::this_thread::sleep_for(run);
    }
    const auto running = startServer();
    ASSERT_TRUE(waitUntil([&] { return everyRecipientHandedOn(4); }));
    EXPECT_TRUE(waitUntil([&] { return hylafaxJobsByTag().size() == 8; }, 5s));
}

TEST_F(FaxServerTest, TwoServersOnOneQueueNeverSendAJobTwice) {
    for (int job = 0; job < 6; ++job) {
        succeeds({"send", "--to", "555200" + std::to_string(job), document});
    }
    const auto one = startServer();
    const auto other = startServer();
    ASSERT_TRUE(waitUntil([&] { return everyRecipientHandedOn(6); }))
        << queueListJson().dump() << serverLog();
    EXPECT_TRUE(waitUntil([&] { return hylafaxJobsByTag().size() == 6; }, 5s))
        << queueListJson().dump() << serverLog();
}

TEST_F(FaxServerTest, QueueRmKillsTheJobsFaxesAndAKilledFaxShowsHylafaxsReason) {
    succeeds({"send", "--to", "A=5553001", document});
    succeeds({"send", "--to", "B=5553002", document});
    const auto running = startServer();
    ASSERT_TRUE(waitUntil([&] { return everyRecipientHandedOn(2); }));
    const std::vector<qvfax::server::JobStatus> before = statuses();
    const nlohmann::json listed = queueListJson();
    ASSERT_EQ(listed.size(), 2u);
    for (const nlohmann::json& job : listed) {
        EXPECT_TRUE(job["recipients"][0]["state"] == "waiting" ||
                    job["recipients"][0]["state"] == "pending")
            << job.dump();
    }

    // The first job is removed: its fax is killed at HylaFAX.
    succeeds({"queue", "rm", "FS1/FAXQ/1"});
    const std::string firstTag =
        before[0].job == "FS1/FAXQ/1" ? before[0].recipients[0].tag : before[1].recipients[0].tag;
    ASSERT_TRUE(waitUntil([&] {
        const auto jobs = hylafaxJobsByTag();
        return jobs.count(firstTag) != 0 && jobs.at(firstTag).value("state") == "8";
    }));

    // The second one's fax is killed at HylaFAX by someone else: the job
    // ends failed with HylaFAX's reason and leaves the queue for the record.
    const auto second = std::find_if(before.begin(), before.end(),
                                     [](const auto& status) { return status.job == "FS1/FAXQ/2"; });
    ASSERT_NE(second, before.end());
    qvfax::server::HfaxdClient client({"127.0.0.1", std::to_string(server().port())}, 5s);
    client.login("qvfax");
    ASSERT_TRUE(client.killJob(*second->recipients[0].hylafaxJob));
    ASSERT_TRUE(
        waitUntil([&] { return !std::filesystem::exists(home / "queues/FS1/FAXQ/000002.prn"); }));
    const nlohmann::json done =
        nlohmann::json::parse(succeeds({"queue", "list", "--done", "--json"})).at(0).at("done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["job"], "FS1/FAXQ/2");
    EXPECT_EQ(done[0]["state"], "failed");
    EXPECT_EQ(done[0]["recipients"][0]["reason"], "Job aborted by request");
    EXPECT_TRUE(queueListJson().empty());
}

TEST_F(FaxServerTest, ARefusedSubmissionFailsThatRecipientWithHylafaxsReason) {
    // HylaFAX's scheduler takes no time as far off as 2099.
    succeeds({"send", "--to", "Far=5555000", "--to", "Near=5555001", "--at", "2099-06-01 12:00",
              document});
    const ProgramResult once = qvfax({"server", "--once", "--json"});
    EXPECT_EQ(once.exitCode, 1);
    const nlohmann::json done =
        nlohmann::json::parse(succeeds({"queue", "list", "--done", "--json"})).at(0).at("done");
    ASSERT_EQ(done.size(), 1u);
    for (const nlohmann::json& recipient : done[0]["recipients"]) {
        EXPECT_EQ(recipient["state"], "failed");
        EXPECT_NE(recipient["reason"].get<std::string>().find("scheduler NAK'd request"),
                  std::string::npos)
            << recipient.dump();
    }
    EXPECT_NE(once.out.find("\"event\":\"not-sent\""), std::string::npos) << once.out;
}

TEST_F(FaxServerTest, BadJobsFailWithTheirReasonAndTheOthersGoOn) {
    // Jobs as a workstation might leave them in the queue, each beside a
    // sound one; every text of a job is outside input to the server.
    const struct {
        std::string job;
        std::string reason; // of the job, or of its first recipient
    } cases[] = {
        {"\x1b[NACME\x1b[D555", "the job's command stream is broken"},
        {"\x1b[NACME\x1b[D5551234\x1b[R\x1b", "the job's command stream is broken"},
        {"\x1b[SBob" + std::string(Document), "the job has no recipient"},
        {"\x1b[NACME\x1b[D\x1b[R" + std::string(Document), "no fax number"},
        {"\x1b[NACME\x1b[D555\r\nJKILL 1\x1b[R" + std::string(Document),
         "the dial string holds a control character"},
        {"\x1b[NACME\x1b[D5551234\x1b[R", "the job has no document behind its commands"},
        {"\x1b[NACME\x1b[D5551234\x1b[R" + std::string("\x7f\x01\x00\x02garbage", 11),
         "the document is not text, PDF, PostScript, TIFF or a picture"},
    };
    const std::filesystem::path queue = home / "queues/FS1/FAXQ";
    std::filesystem::create_directories(queue);
    int number = 0;
    for (const auto& c : cases) {
        char name[16];
        std::snprintf(name, sizeof name, "%06d", ++number);
        writeHostFile(queue / (std::string(name) + ".inf"),
                      "[Job]\nName=bad\nUser=ROOT\nTime=2027-01-04 10:00:00\nPort=LPT1\n");
        writeHostFile(queue / (std::string(name) + ".prn"), c.job);
    }
    // A sound job whose texts try to end the protocol's lines: it goes
    // out with them as spaces.
    succeeds({"send", "--to", "ACME \"x\"=5559000", "--sender", "Bob\\", "--cover", "one\nJKILL 1",
              document});
    const auto running = startServer();
    ASSERT_TRUE(waitUntil([&] { return everyRecipientHandedOn(1); })) << serverLog();
    EXPECT_TRUE(waitUntil([&] { return hylafaxJobsByTag().size() == 1; }, 5s)) << serverLog();
    const HylafaxJobFile sent = hylafaxJobsByTag().begin()->second;
    EXPECT_EQ(sent.value("receiver"), "ACME \"x\"");
    EXPECT_EQ(sent.value("sender"), "Bob\\");

    // The bad jobs have left the queue for the record, failed.
    nlohmann::json done;
    ASSERT_TRUE(waitUntil([&] {
        done =
            nlohmann::json::parse(succeeds({"queue", "list", "--done", "--json"})).at(0).at("done");
        return done.size() == std::size(cases);
    })) << done.dump()
        << serverLog();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].reason);
        const nlohmann::json& job = done[i];
        EXPECT_EQ(job["state"], "failed");
        const std::string reason = job["failure"].is_null()
                                       ? job["recipients"][0]["reason"].get<std::string>()
                                       : job["failure"].get<std::string>();
        EXPECT_NE(reason.find(cases[i].reason), std::string::npos) << job.dump();
    }
}

TEST_F(FaxServerTest, AnUnreachableServerLeavesTheJobsQueuedSayingWhy) {
    succeeds({"settings", "set", "FaxServer", "127.0.0.1:1"});
    succeeds({"send", "--to", "5554000", document});
    const ProgramResult once = qvfax({"server", "--once"});
    EXPECT_EQ(once.exitCode, 1);
    EXPECT_NE(once.err.find("the fax server cannot be reached"), std::string::npos) << once.err;
    const nlohmann::json recipient = queueListJson().at(0).at("recipients").at(0);
    EXPECT_EQ(recipient["state"], "pending");
    EXPECT_NE(recipient["reason"].get<std::string>().find("cannot reach the fax server at "
                                                          "127.0.0.1:1"),
              std::string::npos)
        << recipient.dump();
}

} // namespace
