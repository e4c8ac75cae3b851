// GDI print jobs: ports and files, handles, the bytes of a job in its port
// file, the numbering of port files, the job router, a failed delivery and
// the end of the session.
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos_namespace.h"
#include "platform/session.h"
#include "platform/spool.h"
#include "temp_workstation.h"
#include "win/gdi.h"

namespace {

class PrintJobsTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::spool::setJobRouter(nullptr); }
    std::optional<TempWorkstation> workstation{std::in_place};

    const TempWorkstation& home() const { return *workstation; }

    // A job printed whole: opened, written in the given pieces, closed.
    INT print(LPCSTR port, const std::vector<std::string>& pieces) {
        const HPJOB job = OpenJob(port, "letter.txt", 0);
        EXPECT_GT(job, 0);
        for (const auto& piece : pieces) {
            EXPECT_EQ(WriteSpool(job, piece.data(), static_cast<INT>(piece.size())),
                      static_cast<INT>(piece.size()));
        }
        return CloseJob(job);
    }
};

const std::string commands = "\x1b[SBob\x1b[NACME\x1b[D5551234\x1b[R";
const std::string binaryData("%!PS\0\x1b\xff\r\n", 9);

TEST_F(PrintJobsTest, ClosedJobLandsInItsPortFolderByteForByte) {
    EXPECT_EQ(print("LPT1:", {commands, binaryData}), 1);
    EXPECT_EQ(home().readFile("ports/LPT1/000001.prn"), commands + binaryData);
    EXPECT_EQ(platform::spool::lastDeliveredJob(), home().path("ports/LPT1/000001.prn"));

    EXPECT_EQ(print("LPT1", {"second"}), 1);
    EXPECT_EQ(home().readFile("ports/LPT1/000002.prn"), "second");
    EXPECT_EQ(print("lpt3:", {}), 1);
    EXPECT_EQ(home().readFile("ports/LPT3/000001.prn"), "");
    EXPECT_EQ(platform::spool::lastDeliveredJob(), home().path("ports/LPT3/000001.prn"));
}

TEST_F(PrintJobsTest, NewJobFileIsNumberedAboveTheHighestPresent) {
    home().writeFile("ports/LPT2/000007.prn", "old");
    home().writeFile("ports/LPT2/notes.txt", "not a job");
    EXPECT_EQ(print("LPT2:", {"new"}), 1);
    EXPECT_EQ(home().readFile("ports/LPT2/000008.prn"), "new");
    EXPECT_EQ(home().readFile("ports/LPT2/000007.prn"), "old");
}

TEST_F(PrintJobsTest, RefusesUnknownPortsAndHandles) {
    for (LPCSTR port : {"LPT4:", "LPT0", "COM1:", "com2", "LPT1::", ""}) {
        EXPECT_EQ(OpenJob(port, "doc", 0), SP_ERROR) << port;
    }
    EXPECT_EQ(OpenJob(nullptr, "doc", 0), SP_ERROR);
    EXPECT_EQ(WriteSpool(1, "x", 1), SP_ERROR);
    EXPECT_EQ(CloseJob(1), SP_ERROR);
    EXPECT_EQ(DeleteJob(1, 0), SP_ERROR);

    const HPJOB job = OpenJob("LPT1:", "doc", 0);
    ASSERT_GT(job, 0);
    EXPECT_EQ(WriteSpool(job, "x", -1), SP_ERROR);
    EXPECT_EQ(WriteSpool(job, nullptr, 1), SP_ERROR);
    EXPECT_EQ(WriteSpool(job, nullptr, 0), 0);
    EXPECT_EQ(CloseJob(job), 1);
    EXPECT_EQ(WriteSpool(job, "x", 1), SP_ERROR) << "closed";
    EXPECT_EQ(CloseJob(job), SP_ERROR);
}

TEST_F(PrintJobsTest, OpenJobsKeepTheirOwnBytes) {
    const HPJOB first = OpenJob("LPT1:", "one", 0);
    const HPJOB second = OpenJob("LPT1:", "two", 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    WriteSpool(first, "1a", 2);
    WriteSpool(second, "2a", 2);
    WriteSpool(first, "1b", 2);
    EXPECT_EQ(CloseJob(second), 1);
    EXPECT_EQ(CloseJob(first), 1);
    EXPECT_EQ(home().readFile("ports/LPT1/000001.prn"), "2a");
    EXPECT_EQ(home().readFile("ports/LPT1/000002.prn"), "1a1b");
}

TEST_F(PrintJobsTest, DeletedJobLeavesNoFile) {
    const HPJOB job = OpenJob("LPT1:", "doc", 0);
    WriteSpool(job, "gone", 4);
    EXPECT_GT(DeleteJob(job, 0), 0);
    EXPECT_EQ(WriteSpool(job, "x", 1), SP_ERROR);
    EXPECT_FALSE(std::filesystem::exists(home().path("ports/LPT1/000001.prn")));
    EXPECT_EQ(platform::spool::lastDeliveredJob(), std::nullopt);
}

TEST_F(PrintJobsTest, RouterTakesTheJobsItWantsAndLeavesTheRestToThePort) {
    std::vector<platform::spool::FinishedJob> routed;
    const auto queueFile = home().path("queues/FS1/FAXQ/job1");
    platform::spool::setJobRouter(
        [&](const platform::spool::FinishedJob& job) -> std::optional<std::filesystem::path> {
            if (job.port != "LPT2") {
                return std::nullopt;
            }
            routed.push_back(job);
            return queueFile;
        });

    EXPECT_EQ(print("lpt2:", {commands, binaryData}), 1);
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].port, "LPT2");
    EXPECT_EQ(routed[0].documentName, "letter.txt");
    EXPECT_EQ(std::string(routed[0].bytes.begin(), routed[0].bytes.end()), commands + binaryData);
    EXPECT_EQ(platform::spool::lastDeliveredJob(), queueFile);
    EXPECT_FALSE(std::filesystem::exists(home().path("ports/LPT2")));

    EXPECT_EQ(print("LPT1:", {"plain"}), 1);
    EXPECT_EQ(routed.size(), 1u);
    EXPECT_EQ(home().readFile("ports/LPT1/000001.prn"), "plain");
}

TEST_F(PrintJobsTest, JobThatCannotBeStoredStaysOpen) {
    home().writeFile("ports/LPT1", "a file where the port folder belongs");
    const HPJOB job = OpenJob("LPT1:", "doc", 0);
    WriteSpool(job, "kept", 4);
    EXPECT_EQ(CloseJob(job), SP_ERROR);
    EXPECT_EQ(platform::spool::lastDeliveredJob(), std::nullopt);

    std::filesystem::remove(home().path("ports/LPT1"));
    EXPECT_EQ(WriteSpool(job, "!", 1), 1);
    EXPECT_EQ(CloseJob(job), 1);
    EXPECT_EQ(home().readFile("ports/LPT1/000001.prn"), "kept!");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home().path("ports/LPT1"))) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"000001.prn", ".last-job"}))
        << "the job file and the last number given, no temporary file";
}

TEST_F(PrintJobsTest, EndOfSessionDiscardsOpenJobs) {
    const HPJOB job = OpenJob("LPT1:", "doc", 0);
    WriteSpool(job, "unfinished", 10);
    workstation.reset();
    EXPECT_EQ(OpenJob("LPT1:", "doc", 0), SP_ERROR) << "no session";

    workstation.emplace();
    EXPECT_EQ(WriteSpool(job, "x", 1), SP_ERROR) << "the job did not outlive its session";
    EXPECT_EQ(CloseJob(job), SP_ERROR);
    EXPECT_FALSE(std::filesystem::exists(home().path("ports/LPT1")));
}

TEST_F(PrintJobsTest, JobPrintedToAFileReplacesThatFile) {
    home().writeFile("drive_c/OUT/job.prn", "an older, longer job");
    const auto dosFolder = platform::dosPathFor(home().path("drive_c/OUT"));
    ASSERT_TRUE(dosFolder);
    for (const std::string& output : {std::string("C:\\OUT\\JOB.PRN"), *dosFolder + "\\job.prn"}) {
        EXPECT_EQ(print(output.c_str(), {commands, binaryData}), 1) << output;
        EXPECT_EQ(home().readFile("drive_c/OUT/job.prn"), commands + binaryData) << output;
        EXPECT_EQ(platform::spool::lastDeliveredJob(), home().path("drive_c/OUT/job.prn"));
    }
    EXPECT_EQ(print("c:\\out\\new.prn", {"new"}), 1);
    EXPECT_EQ(home().readFile("drive_c/OUT/new.prn"), "new") << "a new file keeps the case given";
    EXPECT_FALSE(std::filesystem::exists(home().path("ports")));
}

TEST_F(PrintJobsTest, RefusesAFileThatCannotBeCreated) {
    for (LPCSTR output : {"C:\\MISSING\\JOB.PRN", "Q:\\JOB.PRN", "C:\\WINDOWS", "C:\\A*.PRN"}) {
        EXPECT_EQ(OpenJob(output, "doc", 0), SP_ERROR) << output;
    }
}

TEST(PortDelivery, RefusesPortNamesThatAreNoPorts) {
    TempWorkstation workstation;
    for (const char* port : {"LPT1/../..", "..", "LPT9", ""}) {
        EXPECT_EQ(platform::spool::deliverToPort({port, "doc", {'x'}}), std::filesystem::path())
            << port;
    }
    EXPECT_EQ(platform::spool::deliverToPort({"LPT2", "doc", {'x'}}),
              workstation.path("ports/LPT2/000001.prn"));
}

} // namespace
