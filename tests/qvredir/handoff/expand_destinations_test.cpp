// Phonebook recipients written into a job at dispatch: persons and group
// members in list order, LastDestination, lists registered by another
// program, and groups larger than the list's capacity.
#include <cstring>
#include <filesystem>
#include <vector>

#include "handoff/expand_destinations.h"
#include "handoff/global_block.h"
#include "handoff/shared_state.h"
#include "library_fixture.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "platform/faults.h"
#include "qvredir/qvredir.h"
#include "win/kernel.h"

namespace {

constexpr const char* BookPath = "C:\\FAX\\BOOK.PBF";

class ExpandDestinationsTest : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        std::filesystem::create_directories(workstation.path("drive_c/FAX"));
        setSetting("PhoneBookPath", "C:\\FAX");
        setSetting("PhoneBook", "BOOK.PBF");
        book = CreatePhoneBook(BookPath);
        ASSERT_NE(book, nullptr);
        smith = addPerson("John", "Smith", "111");
        jones = addPerson("Ann", "Jones", "222");
        brown = addPerson("Bob", "Brown", "333");
        white = addPerson("Eve", "White", "444");
        GroupRecord group = {};
        std::strcpy(group.GroupName, "Sales");
        ASSERT_EQ(WriteGroup(book, &group), 0);
        sales = group.Id;
        const WORD members[] = {jones, brown, white};
        ASSERT_EQ(AddGroupMembers(book, sales, 3, members), 3);
        ClosePhoneBook(book);
        book = nullptr;
    }

    void setSetting(const char* key, const char* value) {
        WritePrivateProfileString(Shared.SettingsSection, key, value, Shared.SettingsFile);
    }
    int lastDestination() {
        return GetPrivateProfileInt(Shared.SettingsSection, "LastDestination", -7,
                                    Shared.SettingsFile);
    }
    WORD addPerson(const char* first, const char* last, const char* fax) {
        PersonRecord record = person(first, last, "", fax);
        EXPECT_EQ(WritePerson(book, &record), 0);
        return record.Id;
    }

    // A list as another program registers it: capacity, then (ID, group).
    static std::vector<DWORD> list(WORD capacity, std::vector<std::pair<WORD, bool>> entries) {
        std::vector<DWORD> words = {
            static_cast<DWORD>(MAKELONG(static_cast<WORD>(entries.size()), capacity))};
        for (auto [id, group] : entries) {
            words.push_back(static_cast<DWORD>(MAKELONG(id, group ? 1 : 0)));
        }
        return words;
    }

    PhoneBookHandle* book = nullptr;
    WORD smith = 0, jones = 0, brown = 0, white = 0, sales = 0;
};

const std::string Smith = "\\e[NJohn Smith\\e[D111\\e[R";
const std::string SalesMembers =
    "\\e[NAnn Jones\\e[D222\\e[R\\e[NBob Brown\\e[D333\\e[R\\e[NEve White\\e[D444\\e[R";

TEST_F(ExpandDestinationsTest, ARegisteredListIsWrittenFromTheCurrentPhoneBook) {
    auto ids = list(10, {{smith, false}, {sales, true}});
    ASSERT_EQ(REGISTERDISPATCH("job", nullptr, ids.data()), 1);
    EXPECT_EQ(dispatchAs("QVPS", "job"), commands(Smith + SalesMembers));
    EXPECT_EQ(lastDestination(), smith);
    EXPECT_EQ(Shared.DestinationList, nullptr);
    EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
    EXPECT_EQ(platform::observe::openFiles(), 0);
}

TEST_F(ExpandDestinationsTest, AGroupFirstIsRememberedAndAPersonTwiceIsWrittenTwice) {
    auto ids = list(10, {{sales, true}, {jones, false}});
    ASSERT_EQ(REGISTERDISPATCH("job", nullptr, ids.data()), 1);
    EXPECT_EQ(dispatchAs("QVPS", "job"), commands(SalesMembers + "\\e[NAnn Jones\\e[D222\\e[R"));
    EXPECT_EQ(lastDestination(), sales);
}

TEST_F(ExpandDestinationsTest, EveryMemberIsWrittenWhateverTheCapacity) {
    for (WORD capacity : {WORD{0}, WORD{1}, WORD{0xFFFF}}) {
        SCOPED_TRACE(capacity);
        auto ids = list(capacity, {{sales, true}});
        ASSERT_EQ(REGISTERDISPATCH("job", nullptr, ids.data()), 1);
        EXPECT_EQ(dispatchAs("QVPS", "job"), commands(SalesMembers));
    }
}

TEST_F(ExpandDestinationsTest, ANegativeCountMeansNoEntries) {
    // Only the count word: entries behind it must not be read.
    Shared.DestinationList = static_cast<DWORD*>(AllocateBlock(SharedBlockFlags, sizeof(DWORD)));
    ASSERT_NE(Shared.DestinationList, nullptr);
    Shared.DestinationList[0] = MAKELONG(0xFFFF, 10);
    Shared.CurrentPhoneBook = OpenPhoneBook(BookPath, OF_READWRITE);
    ASSERT_NE(Shared.CurrentPhoneBook, nullptr);
    setSetting("LastDestination", "42");
    const int beeps = platform::observe::beepCount();
    ExpandDestinations();
    EXPECT_EQ(platform::observe::beepCount(), beeps);
    EXPECT_EQ(lastDestination(), 42);
    ClosePhoneBook(Shared.CurrentPhoneBook);
    Shared.CurrentPhoneBook = nullptr;
    ReleaseBlock(Shared.DestinationList);
}

TEST_F(ExpandDestinationsTest, UnreadableEntriesBeepAndLeaveLastDestination) {
    setSetting("LastDestination", "42");
    const int beeps = platform::observe::beepCount();
    auto ids = list(10, {{999, false}, {998, true}, {sales, false}});
    ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", ids.data()), 1);
    EXPECT_EQ(dispatchAs("QVPS", "job"), commands("\\e[SBob"));
    // The unknown person and the group's ID read as a person beep; the
    // unknown group writes nothing, quietly.
    EXPECT_EQ(platform::observe::beepCount(), beeps + 2);
    EXPECT_EQ(lastDestination(), 42);
}

TEST_F(ExpandDestinationsTest, AListOfNoEntriesNeedsNoPhoneBook) {
    WritePrivateProfileString(Shared.SettingsSection, "PhoneBookPath", nullptr,
                              Shared.SettingsFile);
    for (WORD count : {WORD{0}, WORD{0xFFFF}}) {
        const DWORD empty[] = {static_cast<DWORD>(MAKELONG(count, 10))};
        ASSERT_EQ(REGISTERDISPATCH("job", nullptr, empty), 1);
        const int beeps = platform::observe::beepCount();
        EXPECT_EQ(dispatchAs("QVPS", "job"), "");
        EXPECT_EQ(platform::observe::beepCount(), beeps) << count;
        EXPECT_EQ(Shared.DestinationList, nullptr);
        EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
    }
    char path[16] = "";
    GetPrivateProfileString(Shared.SettingsSection, "PhoneBookPath", "(none)", path, sizeof path,
                            Shared.SettingsFile);
    EXPECT_STREQ(path, "(none)") << "nothing looked for the phonebook";
}

TEST_F(ExpandDestinationsTest, ARecipientLostToAFailedReadIsAlwaysBeepedFor) {
    const std::string whole = commands(Smith + SalesMembers);
    int failedReads = 0;
    for (int after = 0;; ++after) {
        ASSERT_LT(after, 1000);
        auto ids = list(10, {{smith, false}, {sales, true}});
        ASSERT_EQ(REGISTERDISPATCH("job", nullptr, ids.data()), 1);
        const int beeps = platform::observe::beepCount();
        platform::faults::failNextReads(1, after);
        const std::string job = dispatchAs("QVPS", "job");
        platform::faults::clear();
        const bool lostOne = platform::observe::beepCount() != beeps;
        EXPECT_EQ(job != whole, lostOne) << "read " << after + 1 << " failing: " << job;
        if (job == whole && !lostOne) {
            break;
        }
        ++failedReads;
    }
    EXPECT_GT(failedReads, 3);
}

TEST_F(ExpandDestinationsTest, AnOpenPhoneBookIsUsedAndClosed) {
    auto ids = list(10, {{white, false}});
    ASSERT_EQ(REGISTERDISPATCH("job", nullptr, ids.data()), 1);
    // As the addressing dialog leaves it: some other phonebook is current.
    std::filesystem::create_directories(workstation.path("drive_c/OTHER"));
    Shared.CurrentPhoneBook = CreatePhoneBook("C:\\OTHER\\B.PBF");
    ASSERT_NE(Shared.CurrentPhoneBook, nullptr);
    const int beeps = platform::observe::beepCount();
    EXPECT_EQ(dispatchAs("QVPS", "job"), "");
    EXPECT_EQ(platform::observe::beepCount(), beeps + 1) << "not in the open phonebook";
    EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
    EXPECT_EQ(platform::observe::openFiles(), 0);
}

TEST_F(ExpandDestinationsTest, NoPhoneBookToOpenReleasesTheListWithABeep) {
    setSetting("PhoneBook", "MISSING.PBF");
    auto ids = list(10, {{smith, false}});
    ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", ids.data()), 1);
    const int beeps = platform::observe::beepCount();
    EXPECT_EQ(dispatchAs("QVPS", "job"), commands("\\e[SBob"));
    EXPECT_EQ(platform::observe::beepCount(), beeps + 1);
    EXPECT_EQ(Shared.DestinationList, nullptr);
    EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/FAX/MISSING.pbf")));
}

TEST_F(ExpandDestinationsTest, AMemberBufferThatCannotBeHadSkipsOnlyTheGroup) {
    auto ids = list(10, {{sales, true}, {smith, false}});
    ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", ids.data()), 1);
    const int blocks = platform::observe::liveGlobalBlocks();
    platform::faults::failAllocationsAbove(16);
    testing::internal::CaptureStderr();
    const std::string job = dispatchAs("QVPS", "job");
    const std::string shown = testing::internal::GetCapturedStderr();
    platform::faults::failAllocationsAbove(0);
    EXPECT_EQ(job, commands("\\e[SBob" + Smith));
    EXPECT_NE(shown.find("Alloc error on group transmission"), std::string::npos) << shown;
    EXPECT_LE(platform::observe::liveGlobalBlocks(), blocks);
}

} // namespace
