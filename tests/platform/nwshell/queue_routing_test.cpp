// Jobs printed to a port: to the queue its started capture leads to, with
// the exact bytes and a metadata file, or else to the port folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "nwshell/queue_jobs.h"
#include "nwshell/shell.h"
#include "platform/clock.h"
#include "platform/spool.h"
#include "win/gdi.h"

namespace {

const char jobLiteral[] = "\x1b[NACME\x1b[D5551234\x1b[R%!PS\0\xff\r\n";
const std::string jobBytes(jobLiteral, sizeof jobLiteral - 1);

class QueueRoutingTest : public NetworkTest {
  protected:
    void TearDown() override { platform::clock::useSystemClock(); }

    static void capture(BYTE device, BYTE connection, const char* queue, bool start = true) {
        const DWORD id = objectId(NW_OT_PRINT_QUEUE, queue);
        ASSERT_EQ(NwShellSetCaptureQueue(device, connection, id), NW_SUCCESS);
        if (start) {
            ASSERT_EQ(NwShellStartCapture(device), NW_SUCCESS);
        }
    }
    static void print(const char* port, const char* name, const std::string& bytes) {
        const HPJOB job = OpenJob(port, name, 0);
        ASSERT_GT(job, 0);
        ASSERT_EQ(WriteSpool(job, bytes.data(), static_cast<INT>(bytes.size())),
                  static_cast<INT>(bytes.size()));
        ASSERT_EQ(CloseJob(job), 1);
    }
};

TEST_F(QueueRoutingTest, CapturedPortSendsTheJobToItsQueueWithItsDetails) {
    platform::clock::set(DOSDATE{2026, 12, 24, 4}, DOSTIME{8, 30, 5, 0});
    capture(0, 1, "FAXQ");
    print("LPT1:", "letter.txt", jobBytes);

    EXPECT_EQ(workstation.readFile("queues/FS1/FAXQ/000001.prn"), jobBytes);
    EXPECT_EQ(workstation.readFile("queues/FS1/FAXQ/000001.inf"),
              "[Job]\nName=letter.txt\nUser=ALICE\nTime=2026-12-24 08:30:05\nPort=LPT1\n");
    EXPECT_EQ(platform::spool::lastDeliveredJob(), workstation.path("queues/FS1/FAXQ/000001.prn"));
    EXPECT_FALSE(std::filesystem::exists(workstation.path("ports/LPT1")));

    const auto jobs = nwshell::queueJobs("FS1", "FAXQ");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].number, 1u);
    EXPECT_EQ(jobs[0].file, workstation.path("queues/FS1/FAXQ/000001.prn"));
    EXPECT_EQ(jobs[0].name, "letter.txt");
    EXPECT_EQ(jobs[0].user, "ALICE");
    EXPECT_EQ(jobs[0].time, "2026-12-24 08:30:05");
    EXPECT_EQ(jobs[0].port, "LPT1");
}

TEST_F(QueueRoutingTest, JobsAreNumberedAboveTheHighestAndNamesStayOnOneLine) {
    workstation.writeFile("queues/FS2/FAX2/000041.prn", "old");
    NwShellSetPreferredConnection(2); // FAX2 is a queue of FS2
    capture(1, 2, "FAX2");
    print("LPT2", "two\r\nlines", "new");
    EXPECT_EQ(workstation.readFile("queues/FS2/FAX2/000042.prn"), "new");
    const auto jobs = nwshell::queueJobs("FS2", "FAX2");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].number, 41u);
    EXPECT_EQ(jobs[0].name, ""); // no metadata
    EXPECT_EQ(jobs[1].name, "two??lines");
}

TEST_F(QueueRoutingTest, PortsWithoutAStartedCaptureKeepTheirJobs) {
    struct Case {
        const char* what;
        void (*setUp)();
    };
    const Case cases[] = {
        {"not captured", [] {}},
        {"queue set, capture not started", [] { capture(0, 1, "FAXQ", false); }},
        {"another port captured", [] { capture(1, 1, "FAXQ"); }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        print("LPT1:", "letter.txt", jobBytes);
        char name[32];
        std::snprintf(name, sizeof name, "ports/LPT1/%06d.prn", ++number);
        EXPECT_EQ(workstation.readFile(name), jobBytes);
    }
    EXPECT_TRUE(nwshell::queueJobs("FS1", "FAXQ").empty());
}

TEST_F(QueueRoutingTest, QueueThatLeftTheNetworkLeavesTheJobAtThePort) {
    capture(0, 1, "PRINTQ_FAX");
    std::string text = TwoServerNetwork;
    text.replace(text.find("Queues=FAXQ,PRINTQ_FAX"), 22, "Queues=FAXQ");
    useNetwork(text);
    print("LPT1:", "letter.txt", jobBytes);
    EXPECT_EQ(workstation.readFile("ports/LPT1/000001.prn"), jobBytes);
}

} // namespace
