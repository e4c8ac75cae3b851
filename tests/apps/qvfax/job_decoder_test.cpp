// The fax server's reading of a job's command stream.
#include <gtest/gtest.h>

#include "qvfax/job/job_decoder.h"

namespace {

using qvfax::decodeJob;
using qvfax::JobItem;

TEST(JobDecoderTest, ReadsCommandsRecipientsAndTheDocumentBehindThem) {
    const std::string job = "\x1b[CHi\r\n\x1b[T12/24/26 08:00\x1b[SBob\x1b[P255"
                            "\x1b[NACME\x1b[BB-1\x1b[D5551234\x1b[R\x1b[D99\x1b[R%!PS-Adobe";
    const qvfax::DecodedJob decoded = decodeJob(job);
    ASSERT_EQ(decoded.items.size(), 6u);
    EXPECT_EQ(decoded.items[0].kind, JobItem::Kind::CoverText);
    EXPECT_EQ(decoded.items[0].text, "Hi\r\n");
    EXPECT_EQ(decoded.items[1].text, "12/24/26 08:00");
    EXPECT_EQ(decoded.items[2].kind, JobItem::Kind::Sender);
    EXPECT_EQ(decoded.items[3].kind, JobItem::Kind::Priority);
    EXPECT_EQ(decoded.items[3].text, "255");
    const qvfax::JobRecipient& first = decoded.items[4].recipient;
    EXPECT_EQ(first.name, "ACME");
    EXPECT_EQ(first.billingCode, "B-1");
    EXPECT_EQ(first.dialString, "5551234");
    EXPECT_TRUE(first.ended);
    const qvfax::JobRecipient& second = decoded.items[5].recipient;
    EXPECT_FALSE(second.hasName);
    EXPECT_EQ(second.dialString, "99");
    EXPECT_EQ(decoded.documentBytes, 10u);
    EXPECT_TRUE(decoded.problems.empty());
}

TEST(JobDecoderTest, BrokenStreamsAreReportedWithTheirOffset) {
    struct Case {
        std::string job;
        std::string problem;
        std::size_t documentBytes;
    };
    const Case cases[] = {
        {"\x1b[NACME\x1b[D1\x1b[R\x1b", "truncated command at byte 14", 1},
        {"\x1b[NACME\x1b[D1\x1b[R\x1b[", "truncated command at byte 14", 2},
        {"\x1b[NACME\x1b[D1", "recipient not ended at byte 0", 0},
        {"\x1b[R", "end of recipient without a recipient at byte 0", 0},
        {"\x1b[SBob\x1b[x", "unknown command ESC [x at byte 6", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const qvfax::DecodedJob decoded = decodeJob(c.job);
        ASSERT_EQ(decoded.problems.size(), 1u);
        EXPECT_EQ(decoded.problems[0], c.problem);
        EXPECT_EQ(decoded.documentBytes, c.documentBytes);
    }
}

TEST(JobDecoderTest, AJobWithoutCommandsIsAllDocument) {
    const qvfax::DecodedJob decoded = decodeJob("\x1b"
                                                "E plain PCL");
    EXPECT_TRUE(decoded.items.empty());
    EXPECT_EQ(decoded.documentBytes, 12u);
    EXPECT_TRUE(decoded.problems.empty());
}

} // namespace
