// What a queued job becomes at HylaFAX: each row of the mapping from the
// job's commands to the parameters of one HylaFAX job per recipient.
#include <cstdlib>
#include <ctime>
#include <map>

#include <gtest/gtest.h>

#include "qvfax/job/job_decoder.h"
#include "qvfax/server/fax_mapping.h"
#include "temp_workstation.h"

namespace {

using qvfax::server::FaxPlan;
using qvfax::server::RecipientFax;

// The parameters of one recipient's job by key (each is sent once).
std::map<std::string, std::string> parameters(const RecipientFax& fax) {
    std::map<std::string, std::string> byKey;
    for (const qvfax::server::FaxParameter& parameter : fax.parameters) {
        EXPECT_TRUE(byKey.emplace(parameter.key, parameter.value).second) << parameter.key;
    }
    return byKey;
}

// Local time is Berlin's in these tests, so that local and UTC differ.
class FaxMappingTest : public ::testing::Test {
  protected:
    FaxMappingTest() {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    ~FaxMappingTest() override {
        unsetenv("TZ");
        tzset();
    }

    FaxPlan plan(const std::string& job, std::time_t now = January2027) {
        return qvfax::server::planFaxes(qvfax::decodeJob(job), Identity, Limits, now);
    }

    // 2027-01-04 10:00 UTC.
    static constexpr std::time_t January2027 = 1799056800;
    const qvfax::server::QueuedJobIdentity Identity{"FS1/FAXQ/7", "letter.ps", "c1a1m"};
    const qvfax::server::FaxOptions Limits{90, 4, 7};
    const TempWorkstation workstation;
};

TEST_F(FaxMappingTest, EachRecipientIsAJobOfItsOwnWithTheJobWideCommands) {
    // Cover text, schedule, sender and priority as the addressing dialog
    // writes them, then three recipients; the sender is in OEM 437
    // ("M\x81ller" is Müller).
    const FaxPlan faxes = plan("\x1b[CLine one\r\r\nline two\r\n\x1b[T01/05/127 09:30"
                               "\x1b[SBob M\x81ller\x1b[P255"
                               "\x1b[NACME\x1b[BB-17\x1b[D5551234\x1b[R"
                               "\x1b[D030999\x1b[R"
                               "\x1b[NNobody\x1b[D\x1b[R%!PS\n");
    ASSERT_EQ(faxes.failure, "");
    ASSERT_EQ(faxes.recipients.size(), 3u);

    const std::map<std::string, std::string> first = parameters(faxes.recipients[0]);
    const std::map<std::string, std::string> expected = {
        {"TOUSER", "ACME"},
        {"DIALSTRING", "5551234"},
        {"USRKEY", "B-17 qvfax:FS1/FAXQ/7:1:c1a1m"},
        {"FROMUSER", "Bob Müller"},
        {"REGARDING", "letter.ps"},
        {"SENDTIME", "202701050830"}, // 09:30 in Berlin is 08:30 UTC
        {"LASTTIME", "000130"},       // 90 minutes
        {"MAXDIALS", "7"},
        {"MAXTRIES", "4"},
        {"NOTIFY", "none"},
        {"VRES", "196"},
        {"PAGEWIDTH", "209"},
        {"PAGELENGTH", "297"},
        {"SCHEDPRI", "63"},
    };
    EXPECT_EQ(first, expected);
    ASSERT_TRUE(faxes.recipients[0].cover);
    EXPECT_EQ(faxes.recipients[0].cover->to, "ACME");
    EXPECT_EQ(faxes.recipients[0].cover->from, "Bob Müller");
    EXPECT_EQ(faxes.recipients[0].cover->regarding, "letter.ps");
    EXPECT_EQ(faxes.recipients[0].cover->comments, "Line one\nline two");

    // The billing code is the first recipient's only; no name, no TOUSER.
    const std::map<std::string, std::string> second = parameters(faxes.recipients[1]);
    EXPECT_EQ(second.at("USRKEY"), "qvfax:FS1/FAXQ/7:2:c1a1m");
    EXPECT_EQ(second.count("TOUSER"), 0u);
    EXPECT_EQ(second.at("DIALSTRING"), "030999");
    EXPECT_EQ(faxes.recipients[1].failure, "");

    // No dial string: not sent, with the reason.
    EXPECT_EQ(faxes.recipients[2].failure, "no fax number (the recipient's dial string is empty)");
    EXPECT_EQ(faxes.recipients[2].tag, "qvfax:FS1/FAXQ/7:3:c1a1m");
}

TEST_F(FaxMappingTest, NoCoverCommandMeansNoCoverPageAndNormalPriority) {
    const FaxPlan faxes = plan("\x1b[SBob\x1b[P1\x1b[D5551234\x1b[R%!PS\n");
    ASSERT_EQ(faxes.recipients.size(), 1u);
    EXPECT_FALSE(faxes.recipients[0].cover);
    // Only 255 is high; no value ever goes to HylaFAX as it stands.
    EXPECT_EQ(parameters(faxes.recipients[0]).at("SCHEDPRI"), "127");
    EXPECT_EQ(parameters(faxes.recipients[0]).at("SENDTIME"), "NOW");

    // "Include" with no text typed: a cover page without comments.
    const FaxPlan empty = plan("\x1b[C \r\n\x1b[D5551234\x1b[R");
    ASSERT_TRUE(empty.recipients[0].cover);
    EXPECT_EQ(empty.recipients[0].cover->comments, "");
}

TEST_F(FaxMappingTest, TheScheduleIsLocalTimeSentInUtcAndNowWhenPastOrUnreadable) {
    const struct {
        std::string schedule;
        std::string sendTime;
    } cases[] = {
        {"01/05/127 09:30", "202701050830"}, // winter: UTC+1
        {"07/01/127 12:00", "202707011000"}, // summer: UTC+2
        {"12/31/99 23:59", "NOW"},           // 1999: past
        {"01/04/127 10:59", "NOW"},          // 09:59 UTC, before now
        {"02/30/127 10:00", "NOW"},          // no such day
        {"01/05/127 25:00", "NOW"},          {"tomorrow", "NOW"}, {"", "NOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedule);
        EXPECT_EQ(qvfax::server::sendTime(c.schedule, January2027), c.sendTime);
    }
}

TEST_F(FaxMappingTest, JobsThatCannotBeSentAtAllSayWhy) {
    EXPECT_EQ(plan("\x1b[SBob%!PS\n").failure, "the job has no recipient");
    EXPECT_EQ(plan("\x1b[NACME\x1b[D555").failure,
              "the job's command stream is broken: recipient not ended at byte 0");
    // A dial string with a control character in it is not dialled.
    EXPECT_EQ(plan("\x1b[D555\r\n123\x1b[R").recipients.at(0).failure,
              "the dial string holds a control character");
}

TEST(FaxTagTest, TheTagIsTheLastWordOfHylafaxsJobTag) {
    const std::string tag = "qvfax:FS1/FAXQ/7:2:abc";
    EXPECT_TRUE(qvfax::server::jobTagNames(tag, tag));
    EXPECT_TRUE(qvfax::server::jobTagNames("B 17 " + tag, tag));
    EXPECT_FALSE(qvfax::server::jobTagNames("qvfax:FS1/FAXQ/7:2:abd", tag));
    EXPECT_FALSE(qvfax::server::jobTagNames(tag + " x", tag));
    EXPECT_FALSE(qvfax::server::jobTagNames("", tag));
}

} // namespace
