// Reading HylaFAX's job files as faxq writes them.
#include <gtest/gtest.h>

#include "qvfax/lab/hylafax_job_file.h"
#include "scratch_folder.h"

namespace {

TEST(HylafaxJobFile, KeepsEveryLineInOrderWithColonsInValues) {
    const ScratchFolder scratch("jobfile");
    // A line splits at its first colon: "usrkey:letter.txt:2" gives the key usrkey and the value
    // "letter.txt:2". A line with nothing behind the colon is kept with an empty value.
    writeHostFile(scratch.path() / "q12", "jobid:12\n"
                                          "external:5551234\n"
                                          "usrkey:letter.txt:2\n"
                                          "comments:\n"
                                          "postscript:0::docq/doc3.ps.12\n"
                                          "!pdf:0::docq/doc4.pdf.12\n"
                                          "postscript:0::docq/doc5.ps.12\n");
    const qvfax::lab::HylafaxJobFile job = qvfax::lab::readJobFile(scratch.path() / "q12");
    EXPECT_EQ(job.jobId, 12);
    EXPECT_EQ(job.value("external"), "5551234");
    EXPECT_EQ(job.value("usrkey"), "letter.txt:2");
    EXPECT_EQ(job.value("comments"), "");
    EXPECT_EQ(job.value("regarding"), "") << "a key the file lacks";
    // The key must match exactly: the "!pdf" line between the two postscript lines is passed over,
    // and the values come in file order.
    EXPECT_EQ(job.values("postscript"),
              (std::vector<std::string>{"0::docq/doc3.ps.12", "0::docq/doc5.ps.12"}));
    ASSERT_EQ(job.lines.size(), 7U);
    EXPECT_EQ(job.lines[5], (std::pair<std::string, std::string>{"!pdf", "0::docq/doc4.pdf.12"}));
}

TEST(HylafaxJobFile, AQueueListsItsJobFilesByNumberAndNothingElse) {
    const ScratchFolder scratch("jobqueue");
    // None of these files has a jobid line, so the ids found below can come only from the file
    // names. As text q10 would sort before q9; the expected order is by number.
    for (const char* name : {"q10", "q9", "seqf", "q", "qx1", "q3.tmp"}) {
        writeHostFile(scratch.path() / name, "state:3\n");
    }
    std::vector<int> ids;
    for (const qvfax::lab::HylafaxJobFile& job : qvfax::lab::readJobFiles(scratch.path())) {
        ids.push_back(job.jobId);
    }
    EXPECT_EQ(ids, (std::vector<int>{9, 10}));
    // A missing folder counts as an empty queue, while a missing job file is an error.
    EXPECT_TRUE(qvfax::lab::readJobFiles(scratch.path() / "missing").empty());
    EXPECT_THROW(qvfax::lab::readJobFile(scratch.path() / "q77"), qvfax::lab::LabError);
}

} // namespace
