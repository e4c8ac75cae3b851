// The job status file and the states HylaFAX's word gives a recipient.
#include <gtest/gtest.h>

#include "qvfax/server/fax_progress.h"
#include "qvfax/server/fax_status.h"
#include "qvfax/server/fax_status_text.h"
#include "scratch_folder.h"

namespace {

using qvfax::server::FaxState;
using qvfax::server::HylafaxJobStatus;
using qvfax::server::JobStatus;
using qvfax::server::RecipientStatus;

RecipientStatus recipient(FaxState state) {
    RecipientStatus r;
    r.place = 1;
    r.state = state;
    return r;
}

TEST(FaxStatusTest, AStatusFileBelongsToItsJobFileOnly) {
    const ScratchFolder scratch("status");
    const std::filesystem::path jobFile = scratch.path() / "000007.prn";
    writeHostFile(jobFile, "job bytes");

    JobStatus status;
    status.job = "FS1/FAXQ/7";
    status.claim = "abc";
    // The identity comes from the job file on disk, so the file has to be written first. It lets
    // readJobStatus tell this file from a later one at the same path.
    status.jobFile = *qvfax::server::jobFileIdentity(jobFile);
    status.name = "Brief an Müller \"Q\"\n";
    RecipientStatus sent = recipient(FaxState::Sending);
    sent.hylafaxJob = 12;
    sent.pages = 1;
    sent.totalPages = 3;
    sent.nextTry = 1799056800;
    // The second recipient has no HylaFAX job, pages or next try set, so the round trip covers
    // unset fields as well as set ones.
    status.recipients = {sent, recipient(FaxState::Failed)};
    std::string error;
    ASSERT_TRUE(qvfax::server::writeStatusFile(qvfax::server::statusFileOf(jobFile), status, error))
        << error;

    const std::optional<JobStatus> read = qvfax::server::readJobStatus(jobFile);
    ASSERT_TRUE(read);
    EXPECT_EQ(qvfax::server::statusJson(*read), qvfax::server::statusJson(status));

    // The queue gave the number to a later job: the old status is not its.
    std::filesystem::remove(jobFile);
    writeHostFile(jobFile, "another job");
    EXPECT_FALSE(qvfax::server::readJobStatus(jobFile));
    // A damaged status file is no status.
    writeHostFile(qvfax::server::statusFileOf(jobFile), "{\"job\": 1");
    // readStatusFile is called directly because readJobStatus already returns nothing for the
    // replaced job file, which would hide whether the damage was noticed.
    EXPECT_FALSE(qvfax::server::readStatusFile(qvfax::server::statusFileOf(jobFile)));
}

TEST(FaxStatusTest, TheJobsStateSumsUpItsRecipients) {
    // A recipient still under way outweighs one that has ended: Done with Waiting gives Waiting.
    // Among those under way, Sending comes before Retrying, and Retrying before Pending. Once all
    // have ended, one failure makes the job Failed, and a job without recipients counts as Failed
    // too.
    const struct {
        std::vector<FaxState> states;
        FaxState summary;
    } cases[] = {
        {{FaxState::Done, FaxState::Done}, FaxState::Done},
        {{FaxState::Done, FaxState::Failed}, FaxState::Failed},
        {{FaxState::Done, FaxState::Waiting}, FaxState::Waiting},
        {{FaxState::Pending, FaxState::Sending, FaxState::Retrying}, FaxState::Sending},
        {{FaxState::Pending, FaxState::Retrying, FaxState::Failed}, FaxState::Retrying},
        {{}, FaxState::Failed},
    };
    for (const auto& c : cases) {
        JobStatus status;
        for (const FaxState state : c.states) {
            status.recipients.push_back(recipient(state));
        }
        EXPECT_EQ(status.summary(), c.summary) << status.recipients.size();
    }
}

TEST(FaxProgressTest, HylafaxsJobStatesBecomeTheSixStatesOfARecipient) {
    // S stands in two rows: tries 0 gives Pending, tries 1 gives Retrying with the status text as
    // the reason.
    const struct {
        char symbol;
        int tries;
        std::string status;
        FaxState state;
        std::string text;
    } cases[] = {
        {'P', 0, "", FaxState::Pending, "pending until "},
        {'S', 0, "", FaxState::Pending, "pending until "},
        {'S', 1, "Busy signal detected", FaxState::Retrying,
         "retrying (Busy signal detected), next try at "},
        {'W', 0, "", FaxState::Waiting, "waiting for a modem"},
        {'B', 0, "", FaxState::Waiting, "waiting for a modem"},
        {'T', 0, "", FaxState::Waiting, "waiting for a modem"},
        {'R', 1, "", FaxState::Sending, "sending page 2 of 3"},
        {'D', 1, "", FaxState::Done, "done: 1 page in 25 s"},
        {'F', 3, "No carrier detected", FaxState::Failed, "failed: No carrier detected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Starting from Waiting means the W, B and T rows keep their state, yet the first call
        // must return true: a change in other fields counts too.
        RecipientStatus r = recipient(FaxState::Waiting);
        r.hylafaxJob = 5;
        // 1799056800 - 1799056775 = 25, the "in 25 s" of the D row.
        r.submitted = 1799056775;
        HylafaxJobStatus job;
        job.id = 5;
        job.state = c.symbol;
        job.tries = c.tries;
        job.status = c.status;
        // One page sent of three reads as "sending page 2 of 3" in the R row, the page under way,
        // but as "1 page" once done.
        job.pagesSent = 1;
        job.totalPages = 3;
        job.scheduled = 1799056800;
        EXPECT_EQ(qvfax::server::applyHylafaxStatus(r, job, 1799056800), true);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(qvfax::server::recipientStateText(r).substr(0, c.text.size()), c.text);
        // The same word again changes nothing a user sees.
        EXPECT_FALSE(qvfax::server::applyHylafaxStatus(r, job, 1799056801));
    }
}

} // namespace
