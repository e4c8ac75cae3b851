// The Preferences and About dialogs driven by scripts, on the network of
// two file servers: the stored preferences shown and written back, the
// queue list of every attached server, and the library-wide flags.
#include <string>

#include "dialogs/preferences/fax_queue_list.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "network_fixture.h"
#include "nwshell/shell.h"
#include "scripted_dialog.h"

namespace {

constexpr const char* AllQueues = R"("FS1/FAXQ" "FS1/PRINTQ_FAX" "FS2/LASER" "FS2/FAX2")";

class PreferencesDialogTest : public ScriptedDialogTest {
  protected:
    void SetUp() override {
        ScriptedDialogTest::SetUp();
        restartWith("netware.ini", TwoServerNetwork);
        Shared.CanEditPhoneBook = 1;
        Shared.HighPriority = 0;
        Shared.UsePersonName = 0;
    }
    INT run(const std::string& script) {
        return runDialog("PreferencesDlg", FNPREFERENCESDLG, script);
    }

    static void store(const char* key, const char* value) { WriteSettingText(key, value); }
};

TEST_F(PreferencesDialogTest, AFirstUseShowsTheDefaultsAndOkWritesThem) {
    EXPECT_EQ(run(std::string(R"(
expect dialog "Preferences"
expect focus 800
expect checked 800 false
expect enabled 801 true
expect checked 209 true
expect checked 802 true
expect checked 803 false
expect checked 806 false
expect visible 806 true
expect items 801 )") +
                  AllQueues + R"(
expect text 801 ""
dump
click 1
)"),
              IDOK);
    EXPECT_EQ(dumped(), fixture("preferences_dialog.dump"));
    EXPECT_EQ(stored("RedirectOff"), "0");
    EXPECT_EQ(stored("DefaultCover"), "1");
    EXPECT_EQ(stored("AutoSave"), "1");
    EXPECT_EQ(stored("SendToPerson"), "0");
    EXPECT_EQ(stored("DefaultPriority"), "0");
    // No queue was picked, so none is stored.
    EXPECT_EQ(stored("FaxQueue"), "-");
    EXPECT_EQ(Shared.HelpContext, 258U);
}

TEST_F(PreferencesDialogTest, TheQueuesOfBothServersAreListedAndTheSecondStaysPreferred) {
    NwShellSetPreferredConnection(1);
    run(std::string("expect items 801 ") + AllQueues + "\nclick 2\n");
    EXPECT_EQ(NwShellPreferredConnection(), 2);
}

TEST_F(PreferencesDialogTest, TheUsersChoicesAreWrittenOnOkAndIntoTheLibrarysFlags) {
    EXPECT_EQ(run(R"(
combo 801 "FS2/LASER"
click 209
click 802
click 803
click 806
# Force Connection switches the queue box off and on again at once.
click 800
expect enabled 801 false
click 800
expect enabled 801 true
click 800
expect enabled 801 false
click 1
)"),
              IDOK);
    EXPECT_EQ(stored("RedirectOff"), "1");
    EXPECT_EQ(stored("DefaultCover"), "0");
    EXPECT_EQ(stored("AutoSave"), "0");
    EXPECT_EQ(stored("SendToPerson"), "1");
    EXPECT_EQ(stored("DefaultPriority"), "1");
    EXPECT_EQ(stored("FaxQueue"), "FS2/LASER");
    EXPECT_EQ(Shared.UsePersonName, 1);
    EXPECT_EQ(Shared.HighPriority, 1);
}

TEST_F(PreferencesDialogTest, TheStoredPreferencesAreShownAndLoadedAndCancelWritesNothing) {
    store("RedirectOff", "1");
    store("DefaultCover", "0");
    store("AutoSave", "7");
    store("SendToPerson", "1");
    store("DefaultPriority", "1");
    store("FaxQueue", "fs2/fax2");
    EXPECT_EQ(run(R"(
expect checked 800 true
expect enabled 801 false
expect checked 209 false
expect checked 802 true
expect checked 803 true
expect checked 806 true
expect text 801 "FS2/FAX2"
click 800
combo 801 "FS1/FAXQ"
click 2
)"),
              IDCANCEL);
    EXPECT_EQ(stored("RedirectOff"), "1");
    EXPECT_EQ(stored("FaxQueue"), "fs2/fax2");
    EXPECT_EQ(Shared.AutoSaveCounter, 7);
    EXPECT_EQ(Shared.UsePersonName, 1);
    EXPECT_EQ(Shared.HighPriority, 1);
}

TEST_F(PreferencesDialogTest, TheNumberOfTheNextSavedCoverTextIsKept) {
    store("AutoSave", "7");
    run("click 1\n");
    EXPECT_EQ(stored("AutoSave"), "7");
    run("click 802\nexpect checked 802 false\nclick 1\n");
    EXPECT_EQ(stored("AutoSave"), "0");
    run("expect checked 802 false\nclick 802\nclick 1\n");
    EXPECT_EQ(stored("AutoSave"), "1");
}

TEST_F(PreferencesDialogTest, HighPriorityIsHiddenFromAUserWhoMayNotEditThePhoneBook) {
    Shared.CanEditPhoneBook = 0;
    Shared.HighPriority = 1;
    store("DefaultPriority", "1");
    run("expect visible 806 false\nclick 1\n");
    // What the user was not shown is not changed.
    EXPECT_EQ(stored("DefaultPriority"), "1");
    EXPECT_EQ(Shared.HighPriority, 1);
}

TEST_F(PreferencesDialogTest, AStoredQueueOfAServerNotAttachedIsKept) {
    store("FaxQueue", "FS9/GONE");
    run("expect text 801 \"\"\nclick 1\n");
    EXPECT_EQ(stored("FaxQueue"), "FS9/GONE");

    restartWith("netware.ini", "[Shell]\nConnections=\n");
    run("expect items 801\nclick 1\n");
    EXPECT_EQ(stored("FaxQueue"), "FS9/GONE");
}

// The attached servers list each queue once, in capitals; a list that held
// the stored queue more than once, in any case, shows the last of them.
TEST_F(PreferencesDialogTest, OfQueuesEqualButForCaseTheLastIsSelected) {
    const struct {
        const char* stored;
        LRESULT selected;
    } cases[] = {{"fs1/FAXQ", 3}, {"FS1/PRINTQ", 1}, {"FS1/FAX", CB_ERR}, {"", CB_ERR}};
    for (const auto& c : cases) {
        HWND queues =
            CreateWindow("COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 80, 40, 0, 0, 0, nullptr);
        for (const char* queue : {"FS1/FAXQ", "FS1/PRINTQ", "fs1/faxq", "Fs1/FaxQ", "FS2/FAXQ"}) {
            SendMessage(queues, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(queue));
        }
        SelectFaxQueue(queues, c.stored);
        EXPECT_EQ(SendMessage(queues, CB_GETCURSEL, 0, 0), c.selected) << c.stored;
        DestroyWindow(queues);
    }
}

TEST_F(PreferencesDialogTest, TheAboutBoxEndsWithTwoEitherWay) {
    Shared.HelpContext = 259;
    EXPECT_EQ(runDialog("AboutDlg", FNABOUTDLG, "expect dialog \"About\"\ndump\nclick 1\n"),
              IDCANCEL);
    EXPECT_EQ(runDialog("AboutDlg", FNABOUTDLG, "key Esc\n"), IDCANCEL);
    EXPECT_EQ(Shared.HelpContext, 259U);
    EXPECT_EQ(dumped(), fixture("about_dialog.dump"));
}

} // namespace
