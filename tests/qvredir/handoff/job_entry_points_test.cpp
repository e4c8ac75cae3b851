// The job entry points: registration and pokes by client programs, the
// launch at the start of a job and the dispatch into the job.
#include <cstring>
#include <string>
#include <vector>

#include "handoff/shared_state.h"
#include "library_fixture.h"
#include "message_box_watcher.h"
#include "phonebook/store.h"
#include "platform/desktop.h"
#include "platform/faults.h"
#include "platform/spool.h"
#include "qvredir/qvredir.h"
#include "win/user.h"

namespace {

using JobEntryPointsTest = LibraryTest;

std::vector<char> nameAndNumber(const std::string& name, const std::string& number) {
    std::vector<char> data(PokeNumberOffset + number.size() + 1, '\0');
    std::memcpy(data.data(), name.data(), std::min<std::size_t>(name.size(), PokeNumberOffset - 1));
    std::memcpy(data.data() + PokeNumberOffset, number.data(), number.size());
    return data;
}

TEST_F(JobEntryPointsTest, RegisteredJobGoesOutWithoutADialogInOrder) {
    ASSERT_EQ(REGISTERDISPATCH("letter.txt", "\x1b[TX", nullptr), 1);
    EXPECT_EQ(DDEPOKEDESTINATION(nameAndNumber("ACME", "5551234").data(), PokeNameAndNumber), 1);
    EXPECT_EQ(DDEPOKEDESTINATION("Bob", PokeSender), 0);
    EXPECT_EQ(DDEPOKEDESTINATION("12/24/26 08:00", PokeSchedule), 0);
    EXPECT_EQ(DDEPOKEDESTINATION("Hello", PokeCoverText), 0);
    EXPECT_EQ(DDEPOKEDESTINATION("ignored", 9), 0);

    // The launch shows no dialog and keeps the name the registration gave.
    EXPECT_EQ(FAXDLGLAUNCH("QVPS", nullptr, "launched.txt", 1), LaunchFax);
    EXPECT_STREQ(Shared.JobName, "letter.txt");
    EXPECT_EQ(dispatch(),
              commands("\\e[TX\\e[SBob\\e[T12/24/26 08:00\\e[CHello\\e[NACME\\e[D5551234\\e[R"));
    // Everything was released: the next launch shows the dialog again,
    // which no user answers on this desktop.
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);
    EXPECT_EQ(Shared.PokedCount, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(FAXDLGLAUNCH("QVPS", nullptr, "letter.txt", 1), LaunchCancelled);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Quovel Vudododava"), std::string::npos) << shown;
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);
}

// A name of 31 characters and a number of 29 fill their fields to the
// last byte and go whole; longer ones are cut there. Each poke is read from
// a buffer that ends with the number's NUL, so that under ASan a byte read
// past it stops the test.
TEST_F(JobEntryPointsTest, KindZeroNameAndNumberAreCutToTheirFields) {
    struct Case {
        std::size_t name;
        std::size_t number;
    };
    for (const Case c : {Case{31, 29}, Case{38, 40}, Case{30, 28}}) {
        SCOPED_TRACE(std::to_string(c.name) + " and " + std::to_string(c.number));
        const std::vector<char> poke =
            nameAndNumber(std::string(c.name, 'n'), std::string(c.number, '9'));
        ASSERT_EQ(DDEPOKEDESTINATION(poke.data(), PokeNameAndNumber), 1);
        EXPECT_EQ(dispatch(),
                  commands("\\e[N" + std::string(std::min<std::size_t>(c.name, 31), 'n') + "\\e[D" +
                           std::string(std::min<std::size_t>(c.number, 29), '9') + "\\e[R"));
    }
}

TEST_F(JobEntryPointsTest, BothSpoolChannelsCarryTheSameBytes) {
    for (const char* caller : {"QVPS", "qvps", "QVUNIFAX"}) {
        SCOPED_TRACE(caller);
        ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", nullptr), 1);
        EXPECT_EQ(dispatchAs(caller, "job"), commands("\\e[SBob"));
        EXPECT_EQ(Shared.SpoolTarget == SpoolThroughUnidrv, std::strcmp(caller, "QVUNIFAX") == 0);
    }
}

TEST_F(JobEntryPointsTest, PokedRecordsGrowPastEachStepAndGoOutInPokeOrder) {
    std::string expected;
    for (int i = 1; i <= 300; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_EQ(DDEPOKEDESTINATION(nameAndNumber("P", number).data(), PokeNameAndNumber), 1);
        expected += "\\e[NP\\e[D" + number + "\\e[R";
    }
    EXPECT_EQ(Shared.PokedCount, 300);
    EXPECT_EQ(dispatch(), commands(expected));
}

TEST_F(JobEntryPointsTest, GrowthAtThe129thPokeKeepsEarlierRecords) {
    const int before = platform::observe::liveGlobalBlocks();
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(DDEPOKEDESTINATION(nameAndNumber("A", "1").data(), PokeNameAndNumber), 1);
    }
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), before + 1);
    // The re-allocation fails: the poke is refused, nothing is lost.
    platform::faults::failNextAllocations(1);
    EXPECT_EQ(DDEPOKEDESTINATION(nameAndNumber("B", "2").data(), PokeNameAndNumber), 0);
    EXPECT_EQ(Shared.PokedCount, 128);
    ASSERT_EQ(DDEPOKEDESTINATION(nameAndNumber("C", "3").data(), PokeNameAndNumber), 1);
    EXPECT_EQ(Shared.PokedCount, 129);
    EXPECT_STREQ(Shared.PokedDestinations[0].Company, "A");
    EXPECT_STREQ(Shared.PokedDestinations[127].Company, "A");
    EXPECT_STREQ(Shared.PokedDestinations[128].Company, "C");
    FreeJobBuffers();
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), before);
}

TEST_F(JobEntryPointsTest, The32767thPokeIsTheLastOne) {
    const auto data = nameAndNumber("P", "1");
    for (int i = 0; i < 0x7FFF; ++i) {
        ASSERT_EQ(DDEPOKEDESTINATION(data.data(), PokeNameAndNumber), 1) << i;
    }
    EXPECT_EQ(Shared.PokedCount, 0x7FFF);
    testing::internal::CaptureStderr(); // the allocation error's message box
    EXPECT_EQ(DDEPOKEDESTINATION(data.data(), PokeNameAndNumber), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Shared.PokedCount, 0x7FFF);
    FreeJobBuffers();
}

TEST_F(JobEntryPointsTest, ChangedJobNameBeepsOnceAndTheJobGoesOut) {
    ASSERT_EQ(REGISTERDISPATCH("first", "\x1b[SBob", nullptr), 1);
    const int beeps = platform::observe::beepCount();
    EXPECT_EQ(dispatchAs("QVPS", "second"), commands("\\e[SBob"));
    EXPECT_EQ(platform::observe::beepCount(), beeps + 1);
    EXPECT_STREQ(Shared.JobName, "second");

    ASSERT_EQ(REGISTERDISPATCH("same", "\x1b[SBob", nullptr), 1);
    dispatchAs("QVPS", "same");
    EXPECT_EQ(platform::observe::beepCount(), beeps + 1);

    // A launch that shows the dialog records its job name too (no user
    // answers it here, so nothing waits for the dispatch).
    testing::internal::CaptureStderr();
    EXPECT_EQ(FAXDLGLAUNCH("QVPS", nullptr, "launched", 1), LaunchCancelled);
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(Shared.JobName, "launched");
    EXPECT_EQ(dispatchAs("QVPS", "dispatched"), "");
    EXPECT_EQ(platform::observe::beepCount(), beeps + 2);
}

TEST_F(JobEntryPointsTest, JobNameKeepsAtMost159Characters) {
    const std::string longName(300, 'j');
    ASSERT_EQ(REGISTERDISPATCH(longName.c_str(), "", nullptr), 1);
    EXPECT_EQ(std::string(Shared.JobName), std::string(159, 'j'));
    // The same long name at dispatch is the same job: no beep.
    const int beeps = platform::observe::beepCount();
    dispatchAs("QVPS", longName.c_str());
    EXPECT_EQ(platform::observe::beepCount(), beeps);
}

TEST_F(JobEntryPointsTest, RegistrationCases) {
    // Both pointers null: nothing registered, result 0, and the open
    // phonebook is closed.
    Shared.CurrentPhoneBook = CreatePhoneBook("C:\\BOOK.PBF");
    ASSERT_NE(Shared.CurrentPhoneBook, nullptr);
    ASSERT_EQ(DDEPOKEDESTINATION(nameAndNumber("A", "1").data(), PokeNameAndNumber), 1);
    EXPECT_EQ(REGISTERDISPATCH("job", nullptr, nullptr), 0);
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);
    EXPECT_EQ(Shared.DestinationList, nullptr);
    EXPECT_EQ(Shared.PokedCount, 0);
    EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
    EXPECT_EQ(platform::observe::openFiles(), 0);

    // A list whose count is 0 is registered and writes nothing.
    const DWORD emptyList[] = {0};
    EXPECT_EQ(REGISTERDISPATCH("job", nullptr, emptyList), 1);
    ASSERT_NE(Shared.DestinationList, nullptr);
    EXPECT_EQ(FAXDLGLAUNCH("QVPS", nullptr, "job", 1), LaunchFax);
    EXPECT_EQ(dispatchAs("QVPS", "job"), "");
    EXPECT_EQ(Shared.DestinationList, nullptr);

    // A negative count also means no entries: only the count word is read.
    const DWORD negativeList[] = {MAKELONG(0xFFFF, 8)};
    EXPECT_EQ(REGISTERDISPATCH("job", nullptr, negativeList), 1);
    ASSERT_NE(Shared.DestinationList, nullptr);
    EXPECT_EQ(Shared.DestinationList[0], negativeList[0]);
    EXPECT_EQ(dispatchAs("QVPS", "job"), "");

    // Command text that does not fit the buffer is refused whole.
    const std::string tooLong(EmbedBufferSize, 'x');
    EXPECT_EQ(REGISTERDISPATCH("job", tooLong.c_str(), nullptr), 0);
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);
    const std::string fits(EmbedBufferSize - 1, 'x');
    EXPECT_EQ(REGISTERDISPATCH("job", fits.c_str(), nullptr), 1);
    EXPECT_EQ(std::strlen(Shared.EmbedBuffer), fits.size());

    // A list too long for one block is refused; the longest one fits.
    std::vector<DWORD> huge(MostRegisteredIds + 2, 0);
    huge[0] = MostRegisteredIds + 1;
    EXPECT_EQ(REGISTERDISPATCH("job", nullptr, huge.data()), 0);
    EXPECT_EQ(Shared.DestinationList, nullptr);
    huge[0] = MostRegisteredIds;
    EXPECT_EQ(REGISTERDISPATCH("job", nullptr, huge.data()), 1);
    EXPECT_EQ(Shared.DestinationList[0], MostRegisteredIds);
    FreeJobBuffers();
}

TEST_F(JobEntryPointsTest, ALaunchWithoutItsBuffersDoesNotFaxAndLeaksNothing) {
    // EmbedBuffer, then CoverTextBuffer cannot be had.
    const int before = platform::observe::liveGlobalBlocks();
    for (int failAt = 0; failAt < 2; ++failAt) {
        SCOPED_TRACE(failAt);
        platform::faults::failNextAllocations(1, failAt);
        EXPECT_EQ(FAXDLGLAUNCH("QVPS", nullptr, "job", 1), LaunchCancelled);
        EXPECT_EQ(Shared.EmbedBuffer, nullptr);
        EXPECT_EQ(Shared.CoverTextBuffer, nullptr);
        EXPECT_EQ(platform::observe::liveGlobalBlocks(), before);
        platform::faults::clear();
    }
}

TEST_F(JobEntryPointsTest, RegistrationKeepsThePartsThatCouldBeHad) {
    // The list is registered first, then the text; a failure of either
    // makes the result 0 and leaves JobName alone, the other part stays.
    struct Case {
        const char* what;
        int allocationsBeforeTheFailure;
        bool listKept;
        bool textKept;
    };
    const Case cases[] = {
        {"the list fails", 0, false, true},
        {"the text fails", 1, true, false},
    };
    const DWORD list[] = {MAKELONG(1, 4), 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(REGISTERDISPATCH("earlier", nullptr, nullptr), 0);
        std::strcpy(Shared.JobName, "earlier");
        platform::faults::failNextAllocations(1, c.allocationsBeforeTheFailure);
        EXPECT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", list), 0);
        platform::faults::clear();
        EXPECT_EQ(Shared.DestinationList != nullptr, c.listKept);
        EXPECT_EQ(Shared.EmbedBuffer != nullptr, c.textKept);
        if (c.listKept) {
            EXPECT_EQ(Shared.DestinationList[0], list[0]);
            EXPECT_EQ(Shared.DestinationList[1], list[1]);
        }
        if (c.textKept) {
            EXPECT_STREQ(Shared.EmbedBuffer, "\x1b[SBob");
        }
        EXPECT_STREQ(Shared.JobName, "earlier");
    }
    FreeJobBuffers();
}

TEST_F(JobEntryPointsTest, APokeThatCannotBeStoredShowsTheAllocationError) {
    // Each poke that needs memory it cannot have: a recipient without its
    // array, and a command without EmbedBuffer.
    const std::vector<char> recipient = nameAndNumber("A", "1");
    PersonRecord record = person("John", "Smith", "", "1");
    struct Case {
        const char* what;
        const void* data;
        WORD kind;
    };
    const Case cases[] = {
        {"kind 0", recipient.data(), PokeNameAndNumber},
        {"kind 1", &record, PokePersonRecord},
        {"sender", "Bob", PokeSender},
        {"schedule", "12/24/26 08:00", PokeSchedule},
        {"cover text", "Hello", PokeCoverText},
    };
    const int before = platform::observe::liveGlobalBlocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxWatcher boxes;
        const IconImage* stopIcon = boxes.iconOfStyle(MB_ICONSTOP);
        platform::faults::failNextAllocations(1);
        EXPECT_EQ(DDEPOKEDESTINATION(c.data, c.kind), 0);
        platform::faults::clear();
        ASSERT_EQ(boxes.shown.size(), 1u);
        const MessageBoxWatcher::Seen& box = boxes.shown.front();
        EXPECT_EQ(box.caption, "Error") << "no caption of its own";
        EXPECT_EQ(box.text, "DDEPoke allocation error");
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(box.icon, stopIcon);
        EXPECT_NE(box.icon, nullptr);
        EXPECT_EQ(box.owner, 0);
        EXPECT_EQ(Shared.PokedCount, 0);
        EXPECT_EQ(Shared.PokedDestinations, nullptr);
        EXPECT_EQ(Shared.EmbedBuffer, nullptr);
        EXPECT_EQ(platform::observe::liveGlobalBlocks(), before);
    }
}

TEST_F(JobEntryPointsTest, ADispatchWithoutFormattingSpaceWritesNothingAndKeepsTheRest) {
    ASSERT_EQ(DDEPOKEDESTINATION(nameAndNumber("ACME", "1").data(), PokeNameAndNumber), 1);
    ASSERT_EQ(Shared.EmbedBuffer, nullptr);
    platform::faults::failNextAllocations(1);
    EXPECT_EQ(dispatch(), "");
    platform::faults::clear();
    EXPECT_EQ(Shared.PokedCount, 1) << "the poked record waits for the next dispatch";
    EXPECT_EQ(dispatch(), commands("\\e[NACME\\e[D1\\e[R"));
    EXPECT_EQ(Shared.PokedDestinations, nullptr);
}

TEST_F(JobEntryPointsTest, NullArgumentsAreHarmless) {
    EXPECT_EQ(DDEPOKEDESTINATION(nullptr, PokeNameAndNumber), 0);
    EXPECT_EQ(DDEPOKEDESTINATION(nullptr, PokeSender), 0);
    EXPECT_EQ(Shared.PokedCount, 0);
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);

    ASSERT_EQ(REGISTERDISPATCH(nullptr, "\x1b[SBob", nullptr), 1);
    EXPECT_STREQ(Shared.JobName, "");
    EXPECT_EQ(FAXDLGLAUNCH(nullptr, nullptr, nullptr, 0), LaunchFax);
    // No caller name and no device record: the Universal Printer Driver
    // channel, which refuses a missing device; the waiting text is used up.
    EXPECT_EQ(FAXDISPATCH(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(Shared.SpoolTarget, SpoolThroughUnidrv);
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);
    ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", nullptr), 1);
    EXPECT_EQ(FAXDISPATCH("QVPS", nullptr, "job", 0), 1);
    EXPECT_EQ(Shared.SpoolTarget, SpoolThroughUnidrv) << "no device record to read a job from";
}

TEST_F(JobEntryPointsTest, RegistrationClosesThePreviousJob) {
    ASSERT_EQ(DDEPOKEDESTINATION(nameAndNumber("A", "1").data(), PokeNameAndNumber), 1);
    ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", nullptr), 1);
    EXPECT_EQ(Shared.PokedCount, 0);
    EXPECT_EQ(dispatchAs("QVPS", "job"), commands("\\e[SBob"));
}

} // namespace
