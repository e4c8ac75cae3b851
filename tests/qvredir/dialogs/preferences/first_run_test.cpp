// The Preferences and About dialogs as the addressing dialog opens them:
// after the welcome of a first run, and from its system menu; and the
// saved priority that every job follows from the library's start.
#include <string>

#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "platform/clock.h"
#include "scripted_dialog.h"
#include "win/kernel.h"

namespace {

// A network on which the user logged in, ALICE, is no member of FAX_ADMIN.
constexpr const char* OutsideFaxAdmin = "[Shell]\nConnections=FS1\nCurrent=FS1\n[FS1]\n"
                                        "User=ALICE\nUsers=BOB\nGroups=FAX_ADMIN\n"
                                        "FAX_ADMIN=BOB\nQueues=FAXQ\n";

class FirstRunTest : public ScriptedDialogTest {
  protected:
    void SetUp() override {
        ScriptedDialogTest::SetUp();
        platform::clock::set({2026, 3, 14, 6}, {9, 5, 30, 0});
    }
};

TEST_F(FirstRunTest, TheWelcomeLeadsToThePreferencesWhereTheFaxQueueIsChosen) {
    ASSERT_EQ(launchFax(std::string(R"(
expect message "Welcome to the Quovel Vudododava.\nIn order to insure error free operation,\nverify that your preferred fax queue\nis correct." stop ok
expect dialog "Welcome"
answer "OK"
expect dialog "Preferences"
expect checked 209 true
expect items 801 "FS1/FAXQ"
expect text 801 ""
combo 801 "FS1/FAXQ"
click 1
expect dialog "Quovel Vudododava"
)") + FaxToAcme),
              1);
    dispatch();
    EXPECT_EQ(stored("FaxQueue"), "FS1/FAXQ");
    EXPECT_EQ(stored("DefaultCover"), "1");
    // The next job starts without the welcome, its cover page included.
    ASSERT_EQ(launchFax(std::string("expect dialog \"Quovel Vudododava\"\nexpect checked 209 "
                                    "true\nclick 209\n") +
                        FaxToAcme),
              1);
}

TEST_F(FirstRunTest, TheFirstJobFollowsTheCoverPageChoiceTheWelcomesPreferencesLeft) {
    const struct {
        const char* preferences;
        const char* included;
        const char* job;
    } cases[] = {
        {"click 1\n", "true", "\\e[C \r\n\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"},
        {"click 209\nclick 1\n", "false", "\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"},
        // Cancelled, nothing is stored: no cover page by default.
        {"click 2\n", "false", "\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.preferences);
        WritePrivateProfileString(Shared.SettingsSection, nullptr, nullptr, Shared.SettingsFile);
        ASSERT_EQ(launchFax(std::string("answer \"OK\"\nexpect dialog \"Preferences\"\n") +
                            run.preferences +
                            "expect dialog \"Quovel Vudododava\"\nexpect checked 209 " +
                            run.included + "\n" + FaxToAcme),
                  1);
        EXPECT_EQ(dispatch(), commands(run.job));
    }
}

// The first run's Preferences offer High Priority as the rights on the
// phonebook that run makes current allow: a general one of the user's
// own, or a system phonebook configured before the first run.
TEST_F(FirstRunTest, TheFirstRunsPreferencesOfferHighPriorityByTheNewPhoneBooksRights) {
    const struct {
        const char* systemPhoneBook;
        const char* preferences;
        const char* storedPriority;
        const char* job;
    } cases[] = {
        {"", "expect visible 806 true\nexpect checked 806 false\nclick 806\n", "1",
         "\\e[T03/14/126 09:05\\e[P255\\e[NACME\\e[D5550303\\e[R"},
        {"C:\\WINDOWS\\default.pbf", "expect visible 806 false\n", "-",
         "\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.systemPhoneBook);
        WritePrivateProfileString(Shared.SettingsSection, nullptr, nullptr, Shared.SettingsFile);
        WriteSettingText("SysPhoneBook", run.systemPhoneBook);
        // ALICE is no member of FAX_ADMIN.
        restartWith("netware.ini", OutsideFaxAdmin);
        // No phonebook has been current yet, as in a freshly started program.
        Shared.CanEditPhoneBook = 0;
        ASSERT_EQ(launchFax(std::string("answer \"OK\"\nexpect dialog \"Preferences\"\n") +
                            run.preferences + "click 209\nclick 1\n" + FaxToAcme),
                  1);
        EXPECT_EQ(dispatch(), commands(run.job));
        EXPECT_EQ(stored("DefaultPriority"), run.storedPriority);
    }
}

TEST_F(FirstRunTest, ASavedHighPriorityHoldsForEveryJobUntilSwitchedOff) {
    WriteSettingText("PhoneBookPath", "C:\\WINDOWS");
    WriteSettingInt("DefaultPriority", 1);
    FreeLibrary(library);
    library = LoadLibrary("QVREDIR");
    const std::string urgent = commands("\\e[T03/14/126 09:05\\e[P255\\e[NACME\\e[D5550303\\e[R");
    for (int job = 0; job < 2; ++job) {
        ASSERT_EQ(launchFax(FaxToAcme), 1);
        EXPECT_EQ(dispatch(), urgent) << job;
    }
    ASSERT_EQ(launchFax(std::string(R"(
sysmenu 151
expect dialog "About"
click 1
sysmenu 150
expect dialog "Preferences"
expect visible 806 true
expect checked 806 true
click 806
click 1
)") + FaxToAcme),
              1);
    EXPECT_EQ(dispatch(), commands("\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"));
    EXPECT_EQ(stored("DefaultPriority"), "0");
}

TEST_F(FirstRunTest, ASavedHighPriorityWaitsWhileTheUserMayNotChangeThePhoneBook) {
    WriteSettingText("PhoneBookPath", "C:\\WINDOWS");
    WriteSettingText("SysPhoneBook", "C:\\WINDOWS\\default.pbf");
    WriteSettingInt("DefaultPriority", 1);
    restartWith("netware.ini", OutsideFaxAdmin);
    ASSERT_EQ(launchFax(std::string(R"(
expect text 213 "System"
sysmenu 150
expect dialog "Preferences"
expect visible 806 false
click 1
)") + FaxToAcme),
              1);
    EXPECT_EQ(dispatch(), commands("\\e[T03/14/126 09:05\\e[NACME\\e[D5550303\\e[R"));
    EXPECT_EQ(stored("DefaultPriority"), "1");
    // On a phonebook of the user's own the saved priority holds again (the
    // cover page the Preferences' Ok made the default is left out).
    WriteSettingText("PhoneBook", "team.pbf");
    ASSERT_EQ(launchFax(std::string("expect text 213 \"General\"\nclick 209\n") + FaxToAcme), 1);
    EXPECT_EQ(dispatch(), commands("\\e[T03/14/126 09:05\\e[P255\\e[NACME\\e[D5550303\\e[R"));
}

} // namespace
