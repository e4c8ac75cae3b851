// Faxes that really go out: qvfax server on the fax lab of the home (its
// private HylaFAX and two software modems that fax each other), the tier
// that takes a minute a fax. A job of a cover page and two pages to two
// recipients arrives twice, each page of the letter as Ghostscript draws the job's
// PostScript here (as HylaFAX does before it sends) below HylaFAX's header
// line; a receiver that does not answer ends the fax failed with
// HylaFAX's reason; `send --wait` on a home without FaxServer sends its
// own job through the lab, and only that one.
#include <algorithm>
#include <csignal>
#include <tiffio.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "qvfax/job/job_decoder.h"
#include "qvfax_command_test.h"
#include "run_program.h"
#include "server_process.h"

namespace {

// The rows of HylaFAX's header line at the top of a sent page (at 196
// lines an inch), which the comparison leaves out.
constexpr std::size_t HeaderRows = 48;

// The pages of a TIFF as rows of dots, true for black.
using Page = std::vector<std::vector<bool>>;

std::vector<Page> tiffPages(const std::filesystem::path& file) {
    std::vector<Page> pages;
    TIFF* tiff = TIFFOpen(file.c_str(), "r");
    if (tiff == nullptr) {
        ADD_FAILURE() << "cannot open " << file;
        return pages;
    }
    do {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        std::vector<std::uint32_t> raster(std::size_t(width) * height);
        if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) ==
            0) {
            ADD_FAILURE() << "cannot read a page of " << file;
            break;
        }
        Page page(height, std::vector<bool>(width));
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                page[y][x] = TIFFGetR(raster[std::size_t(y) * width + x]) < 128;
            }
        }
        pages.push_back(std::move(page));
    } while (TIFFReadDirectory(tiff) != 0);
    TIFFClose(tiff);
    return pages;
}

// The received page equals the one drawn here below the header line; a
// page HylaFAX sent shorter (it cuts the white end of the last page) lost
// white rows only.
void expectSamePage(const Page& received, const Page& drawn, int number) {
    SCOPED_TRACE("page " + std::to_string(number));
    ASSERT_GE(drawn.size(), received.size());
    ASSERT_GT(received.size(), HeaderRows);
    std::size_t differing = 0;
    for (std::size_t row = HeaderRows; row < received.size(); ++row) {
        differing += received[row] != drawn[row];
    }
    EXPECT_EQ(differing, 0u);
    for (std::size_t row = received.size(); row < drawn.size(); ++row) {
        ASSERT_EQ(std::count(drawn[row].begin(), drawn[row].end(), true), 0) << "row " << row;
    }
}

class FaxLabTest : public QvfaxCommandTest {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "the fax lab needs root";
        }
        const ProgramResult started = qvfax({"lab", "start"});
        ASSERT_EQ(started.exitCode, 0) << started.err;
        labStarted = true;
        // Two pages of text, to go behind a cover page.
        letter =
            file("letter.txt", "Dear Müller,\n\nthe parts ship today.\n\fKind regards,\nBob\n");
    }
    void TearDown() override {
        if (labStarted) {
            const ProgramResult stopped = qvfax({"lab", "stop"});
            EXPECT_EQ(stopped.exitCode, 0) << stopped.err;
        }
    }

    std::unique_ptr<ChildProcess> startServer() { return startQvfaxServer(home, "0.5"); }
    std::string serverLog() const { return qvfaxServerLog(home); }

    nlohmann::json finishedJobs() {
        return nlohmann::json::parse(succeeds({"queue", "list", "--done", "--json"}))
            .at(0)
            .at("done");
    }

    bool labStarted = false;
    std::string letter;
};

TEST_F(FaxLabTest, ACoverPageAndTwoPagesToTwoRecipientsArriveTwice) {
    // The lab named as the fax server: qvfax server sends, send --wait
    // follows the job to its end and says so by its exit status.
    const nlohmann::json started = nlohmann::json::parse(succeeds({"lab", "status", "--json"}));
    succeeds({"settings", "set", "FaxServer",
              "127.0.0.1:" + std::to_string(started["server"]["port"].get<int>())});
    const auto server = startServer();
    const ProgramResult sent =
        qvfax({"send", "--to", "Anna Müller=5551234", "--to", "Büro=5556789", "--sender", "Bob",
               "--cover", "Two pages follow.", "--wait", letter});
    ASSERT_EQ(sent.exitCode, 0) << sent.err << serverLog();
    EXPECT_NE(sent.err.find("done: 3 pages"), std::string::npos) << sent.err;
    EXPECT_NE(serverLog().find("FS1/FAXQ/1 finished: done"), std::string::npos) << serverLog();

    const nlohmann::json done = finishedJobs();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["state"], "done");
    for (const nlohmann::json& recipient : done[0]["recipients"]) {
        EXPECT_EQ(recipient["state"], "done") << recipient.dump();
        EXPECT_EQ(recipient["pages"], 3) << recipient.dump();
    }
    const nlohmann::json lab = nlohmann::json::parse(succeeds({"lab", "status", "--json"}));
    ASSERT_EQ(lab["received"].size(), 2u) << lab.dump();

    // The letter's pages as HylaFAX makes them of the job's PostScript: an
    // A4 page at 1728 dots across and 196 lines an inch.
    const std::string job = file("job.prn", "");
    succeeds({"send", "--to", "5551234", "--out", job, letter});
    const std::string bytes = readHostFile(job);
    writeHostFile(home / "letter.ps", bytes.substr(qvfax::decodeJob(bytes).documentOffset));
    const ProgramResult drawn =
        runProgram("/usr/bin/gs", {"-q", "-sDEVICE=tiffg3", "-dNOPAUSE", "-dBATCH", "-dSAFER",
                                   "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-r209.10x196",
                                   "-sOutputFile=" + (home / "letter.tif").string(),
                                   (home / "letter.ps").string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const std::vector<Page> letterPages = tiffPages(home / "letter.tif");
    ASSERT_EQ(letterPages.size(), 2u);
    for (const nlohmann::json& fax : lab["received"]) {
        EXPECT_EQ(fax["pages"], 3) << fax.dump();
        const std::vector<Page> pages = tiffPages(fax["tiff"].get<std::string>());
        ASSERT_EQ(pages.size(), 3u);
        // The cover page first, then the letter.
        expectSamePage(pages[1], letterPages[0], 2);
        expectSamePage(pages[2], letterPages[1], 3);
    }
}

TEST_F(FaxLabTest, AReceiverThatDoesNotAnswerEndsTheFaxFailedWithHylafaxsReason) {
    succeeds({"settings", "set", "FaxTries", "1"});
    succeeds({"settings", "set", "FaxDials", "1"});
    succeeds({"send", "--to", "Silent=5550000", letter});
    // The receiving modem rings, but its faxgetty is held and never answers.
    std::ifstream record(home / "lab/run/faxgetty-B.pid");
    pid_t receiver = 0;
    ASSERT_TRUE(record >> receiver);
    ASSERT_EQ(::kill(receiver, SIGSTOP), 0);
    const ProgramResult once = qvfax({"server", "--once"});
    ::kill(receiver, SIGCONT);
    EXPECT_EQ(once.exitCode, 1) << once.err;
    EXPECT_NE(once.err.find("not every fax was sent"), std::string::npos) << once.err;
    const nlohmann::json done = finishedJobs();
    ASSERT_EQ(done.size(), 1u) << once.out;
    EXPECT_EQ(done[0]["recipients"][0]["state"], "failed");
    EXPECT_NE(done[0]["recipients"][0]["reason"].get<std::string>().find("No answer from remote"),
              std::string::npos)
        << done.dump();
}

TEST_F(FaxLabTest, SendWaitWithoutAFaxServerSendsItsOwnJobThroughTheLabAndNoOther) {
    const std::string note = file("note.txt", "A short note.\n");
    succeeds({"send", "--to", "Earlier=5550001", note});
    const ProgramResult sent = qvfax({"send", "--to", "ACME=5551234", "--wait", note});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    // The lab ran already.
    EXPECT_EQ(sent.err.find("starting the fax lab"), std::string::npos) << sent.err;

    const nlohmann::json lab = nlohmann::json::parse(succeeds({"lab", "status", "--json"}));
    ASSERT_EQ(lab["received"].size(), 1u) << lab.dump();
    EXPECT_EQ(lab["received"][0]["pages"], 1) << lab.dump();
    EXPECT_NE(sent.out.find("The fax arrived at the fax lab: " +
                            lab["received"][0]["tiff"].get<std::string>()),
              std::string::npos)
        << sent.out;
    EXPECT_NE(sent.out.find(lab["received"][0]["pictures"][0].get<std::string>()),
              std::string::npos)
        << sent.out;
    const nlohmann::json done = finishedJobs();
    ASSERT_EQ(done.size(), 1u) << done.dump();
    EXPECT_EQ(done[0]["job"], "FS1/FAXQ/2") << done.dump();
    // The job queued before waits for a fax server, untouched.
    const nlohmann::json queued =
        nlohmann::json::parse(succeeds({"queue", "list", "--json"})).at(0).at("jobs");
    ASSERT_EQ(queued.size(), 1u) << queued.dump();
    EXPECT_EQ(queued[0]["job"], "FS1/FAXQ/1") << queued.dump();
    EXPECT_EQ(queued[0]["recipients"][0]["hylafaxJob"], nullptr) << queued.dump();
    EXPECT_FALSE(std::filesystem::exists(home / "queues/FS1/FAXQ/000001.fax"));
}

} // namespace
