// The addressing dialog's phonebooks: the kind box (General, Personal,
// System), the system phonebook that only members of FAX_ADMIN may change,
// what typing over an entry may do there, and the Open dialog that picks a
// phonebook file.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "fax_dialog_fixture.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "platform/modules.h"
#include "qvredir/string_ids.h"
#include "resources/module_definition.h"
#include "resources/module_resources.h"
#include "win/kernel.h"

namespace {

constexpr const char* SystemPath = "F:\\SYSTEM.PBF";

class PhoneBookKindTest : public FaxDialogTest {
  protected:
    void SetUp() override {
        FaxDialogTest::SetUp();
        PhoneBookHandle* system = CreatePhoneBook(SystemPath);
        ASSERT_NE(system, nullptr);
        PersonRecord zulu = person("Zed", "Zulu", "", "5559999");
        ASSERT_EQ(WritePerson(system, &zulu), 0);
        zed = zulu.Id;
        ClosePhoneBook(system);
        openTeamPhoneBook();
        adams = addPerson("Adams", "Ann", "", "5550101");
        closeTeamPhoneBook();
    }

    WORD zed = 0, adams = 0;
};

const char* const ToSystemAndBack = R"(
expect text 213 "General"
combo 213 "System"
expect text 213 "System"
expect items 206 "Zulu, Zed"
expect text 205 "SYSTEM.PBF"
expect enabled 301 false
# General again asks for the file, as Open does.
combo 213 "General"
expect dialog "Open"
type 1152 "C:\\WINDOWS\\TEAM.PBF"
click 1
expect text 213 "General"
expect items 206 "Adams, Ann"
expect text 205 "team.pbf"
expect enabled 301 true
expect enabled 207 true
)";

TEST_F(PhoneBookKindTest, AConfiguredSystemPhoneBookIsChosenInTheKindBox) {
    setSetting("SysPhoneBook", SystemPath);
    EXPECT_EQ(launch(std::string(ToSystemAndBack) + R"(
combo 213 "System"
expect enabled 207 true
# Choosing the current kind again asks for a file; cancelled, nothing changes.
combo 213 "System"
expect dialog "Open"
click 2
expect text 213 "System"
expect items 206 "Zulu, Zed"
click 2
)"),
              LaunchCancelled);
    EXPECT_EQ(setting("PhoneBookPath"), "F:");
    EXPECT_EQ(setting("PhoneBook"), "SYSTEM.PBF");
}

TEST_F(PhoneBookKindTest, OutsideFaxAdminTheSystemPhoneBookCannotBeChanged) {
    useNetwork(false);
    setSetting("SysPhoneBook", SystemPath);
    setSetting("PhoneBookPath", "F:");
    setSetting("PhoneBook", "SYSTEM.PBF");
    EXPECT_EQ(launch(R"(
expect text 213 "System"
expect enabled 207 false
select 206 "Zulu, Zed"
type 202 "Mallory"
expect caption 208 "&Update"
# Without the right Edit acts as with nothing typed: it opens the editor.
click 208
expect dialog "PhoneBookDlg"
click 2
expect items 206 "Zulu, Zed"
expect caption 208 "&Edit"
# Nor are the entries made a group: no question, the group list opens.
click 406
expect dialog "GroupDlg"
click 2
click 2
)"),
              LaunchCancelled);
    PhoneBookHandle* system = OpenPhoneBook(SystemPath, OF_READ);
    ASSERT_NE(system, nullptr);
    PersonRecord stored{};
    stored.Id = zed;
    ASSERT_EQ(ReadPerson(system, FALSE, &stored, nullptr), 0);
    ClosePhoneBook(system);
    EXPECT_STREQ(stored.LastName, "Zulu");
}

TEST_F(PhoneBookKindTest, AMemberWithoutASystemPhoneBookIsAskedToChooseOne) {
    EXPECT_EQ(launch(R"(
combo 213 "System"
expect message "A system phone directory was not installed for user, please select a System phone directory." exclamation ok
answer "OK"
expect dialog "Open"
click 2
expect text 213 "General"
combo 213 "System"
answer "OK"
type 1152 "F:\\SYSTEM.PBF"
click 1
expect text 213 "System"
expect items 206 "Zulu, Zed"
click 2
)"),
              LaunchCancelled);
    EXPECT_EQ(setting("SysPhoneBook"), "f:\\system.pbf");
}

TEST_F(PhoneBookKindTest, APersonalPhoneBookIsChosenOnceAndIsCurrentFromThenOn) {
    const char* const choose = R"(
combo 213 "Personal"
expect message "Select a Personal phone directory." exclamation ok
answer "OK"
expect dialog "Open"
type 1152 "C:\\WINDOWS\\MINE.PBF"
click 1
expect text 213 "Personal"
expect items 206
expect text 205 "mine.pbf"
expect enabled 301 false
expect enabled 207 true
click 2
)";
    EXPECT_EQ(launch(choose), LaunchCancelled);
    EXPECT_EQ(setting("PerPhoneBook"), "c:\\windows\\mine.pbf");
    EXPECT_TRUE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/mine.pbf")));
    // The next job starts on it, and General goes back by the Open dialog.
    EXPECT_EQ(launch(R"(
expect text 213 "Personal"
expect enabled 301 false
combo 213 "General"
type 1152 "C:\\WINDOWS\\TEAM.PBF"
click 1
expect text 213 "General"
expect items 206 "Adams, Ann"
combo 213 "Personal"
expect text 213 "Personal"
expect items 206
click 2
)"),
              LaunchCancelled);
}

TEST_F(PhoneBookKindTest, ThePhoneBookTheEditorMakesCurrentIsShownWithItsKindAndRights) {
    useNetwork(false);
    setSetting("SysPhoneBook", SystemPath);
    setSetting("PerPhoneBook", "C:\\WINDOWS\\TEAM.PBF");
    // What the editor's Open leaves: the phonebook it made current (or the
    // one it kept) in the settings, and its kind.
    const struct {
        const char* startKind;
        const char* directory;
        const char* name;
        const char* kind;
        WORD kindIndex;
        const char* entry;
        const char* openEnabled;
        const char* addEnabled;
    } cases[] = {
        {"General", "F:", "SYSTEM.PBF", "System", 2, "Zulu, Zed", "false", "false"},
        {"System", "C:\\WINDOWS", "TEAM.PBF", "Personal", 1, "Adams, Ann", "false", "true"},
        {"Personal", "C:\\WINDOWS", "TEAM.PBF", "Personal", 1, "Adams, Ann", "false", "true"},
        {"Personal", "C:\\WINDOWS", "OTHER.PBF", "General", 0, "", "true", "true"},
    };
    setSetting("PhoneBook", "OTHER.PBF");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.startKind) + " to " + c.name);
        childStep = [&c](const std::string& name) {
            if (name == "PhoneBookDlg") {
                WritePrivateProfileString(Shared.SettingsSection, "PhoneBookPath", c.directory,
                                          Shared.SettingsFile);
                WritePrivateProfileString(Shared.SettingsSection, "PhoneBook", c.name,
                                          Shared.SettingsFile);
                Shared.PhoneBookKind = c.kindIndex;
            }
        };
        const std::string items = c.entry[0] != '\0' ? std::string(" \"") + c.entry + "\"" : "";
        EXPECT_EQ(launch(std::string("expect text 213 \"") + c.startKind +
                         "\"\nclick 208\nexpect dialog \"PhoneBookDlg\"\nclick 1\n"
                         "expect items 206" +
                         items + "\nexpect text 213 \"" + c.kind + "\"\nexpect enabled 301 " +
                         c.openEnabled + "\nexpect enabled 207 " + c.addEnabled + "\nclick 2\n"),
                  LaunchCancelled);
    }
}

TEST_F(PhoneBookKindTest, AnUnconfiguredKindLeavesTheCurrentPhoneBookAndItsRights) {
    useNetwork(false);
    setSetting("SysPhoneBook", SystemPath);
    setSetting("PhoneBookPath", "F:");
    setSetting("PhoneBook", "SYSTEM.PBF");
    EXPECT_EQ(launch(R"(
combo 213 "Personal"
expect message "Select a Personal phone directory." exclamation ok
expect dialog "Personal"
answer "OK"
click 2
expect text 213 "System"
# Still on the system phonebook without the right to change it.
select 206 "Zulu, Zed"
type 202 "Mallory"
click 208
expect dialog "PhoneBookDlg"
click 2
expect items 206 "Zulu, Zed"
click 2
)"),
              LaunchCancelled);
    EXPECT_EQ(Shared.CanEditPhoneBook, 0);
}

TEST_F(PhoneBookKindTest, ANonMemberWithoutASystemPhoneBookIsToldToAskTheAdministrator) {
    useNetwork(false);
    openTeamPhoneBook();
    closeTeamPhoneBook();
    EXPECT_EQ(launch(R"(
combo 213 "System"
expect message "A system phone directory was not installed for user, exit Vudododava and retry or report to System Administrator." exclamation ok
answer "OK"
expect text 213 "General"
expect items 206 "Adams, Ann"
# The general phonebook stays the user's to change.
expect enabled 207 true
select 206 "Adams, Ann"
type 202 "Young"
click 208
expect items 206 "Young, Ann"
click 2
)"),
              LaunchCancelled);
}

TEST_F(PhoneBookKindTest, OpenStartsInThePhoneBookFolderAndListsPhoneBookFilesOnly) {
    ClosePhoneBook(CreatePhoneBook("C:\\OLD.PBF"));
    workstation.writeFile("drive_c/notes.txt", "not a phonebook\n");
    workstation.writeFile("drive_c/WINDOWS/notes.txt", "not a phonebook\n");
    struct Case {
        bool pathRemoved; // by another program, once the dialog is open
        const char* folder;
        const char* chosen;
    };
    const Case cases[] = {
        {false, "c:\\\\windows", "team"},
        {true, "c:\\\\", "old"},
    };
    for (const Case& c : cases) {
        openTeamPhoneBook();
        closeTeamPhoneBook();
        std::function<void()> removePath;
        if (c.pathRemoved) {
            removePath = [this] { setSetting("PhoneBookPath", nullptr); };
        }
        const std::string chosen = c.chosen;
        // One type, from the string whose last character separates its parts.
        const std::string script = std::string(R"s(
click 301
expect dialog "Open"
expect text 1088 ")s") + c.folder + R"s("
expect items 1136 "Phonebook Files(*.PBF)"
expect text 1136 "Phonebook Files(*.PBF)"
expect items 1120 ")s" + chosen + R"s(.pbf"
type 1152 ")s" + chosen + R"s("
key Enter
expect text 205 ")s" + chosen + R"s(.pbf"
click 2
)s";
        EXPECT_EQ(launch(script, "letter.txt", 1, removePath), LaunchCancelled) << c.folder;
        EXPECT_EQ(setting("PhoneBookPath"), c.pathRemoved ? "c:" : "c:\\windows");
        EXPECT_EQ(setting("PhoneBook"), chosen + ".pbf");
    }
}

// A phonebook that does not open, chosen by Open or by General in the kind
// box, or the configured system or personal one chosen in the kind box,
// leaves the phonebook the dialog shows current: in the settings, open, and
// with its kind and rights; the entry selected in it still goes with the
// fax.
TEST_F(PhoneBookKindTest, APhoneBookThatDoesNotOpenLeavesTheShownPhoneBookCurrent) {
    useNetwork(false);
    workstation.writeFile("drive_c/WINDOWS/BROKEN.PBF", "not a phonebook");
    setSetting("PerPhoneBook", "C:\\WINDOWS\\BROKEN.PBF");
    struct Case {
        bool fromSystem; // else from the general TEAM.PBF
        const char* command;
        const char* chosen; // in the Open dialog; null: none is shown
    };
    const Case cases[] = {
        {false, "click 301", "C:\\\\NOWHERE\\\\OTHER.PBF"},
        {false, "click 301", "broken"},
        {false, "combo 213 \"General\"", "broken"},
        {true, "combo 213 \"General\"", "C:\\\\WINDOWS\\\\BROKEN.PBF"},
        {false, "combo 213 \"System\"", nullptr},
        {false, "combo 213 \"Personal\"", nullptr},
        {true, "combo 213 \"Personal\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + (c.chosen != nullptr ? c.chosen : ""));
        // From the general phonebook, the system one is the broken file.
        setSetting("SysPhoneBook", c.fromSystem ? SystemPath : "C:\\WINDOWS\\BROKEN.PBF");
        if (c.fromSystem) {
            setSetting("PhoneBookPath", "F:");
            setSetting("PhoneBook", "SYSTEM.PBF");
        } else {
            openTeamPhoneBook();
            closeTeamPhoneBook();
        }
        const std::string entry = c.fromSystem ? "Zulu, Zed" : "Adams, Ann";
        const std::string rights = c.fromSystem ? "false" : "true";
        std::string script = "select 206 \"" + entry + "\"\n" + c.command + "\n";
        if (c.chosen != nullptr) {
            script +=
                std::string("expect dialog \"Open\"\ntype 1152 \"") + c.chosen + "\"\nkey Enter\n";
        }
        script += "expect message \"Can't open phonebook!\\nCheck the [QVRedir] section of "
                  "Quovel.ini!\\nPath=SERVER/VOLUME:PATH\" stop ok\nanswer \"OK\"\n";
        script += "expect dialog \"Quovel Vudododava\"\nexpect items 206 \"" + entry + "\"\n";
        script += "expect selected 206 \"" + entry + "\"\n";
        script +=
            std::string("expect text 205 \"") + (c.fromSystem ? "SYSTEM.PBF" : "TEAM.PBF") + "\"\n";
        script +=
            std::string("expect text 213 \"") + (c.fromSystem ? "System" : "General") + "\"\n";
        script += "expect enabled 301 " + rights + "\nexpect enabled 207 " + rights + "\nclick 1\n";
        EXPECT_EQ(launch(script), LaunchFax);
        EXPECT_NE(Shared.CurrentPhoneBook, nullptr);
        EXPECT_EQ(setting("PhoneBookPath"), c.fromSystem ? "F:" : "C:\\WINDOWS");
        EXPECT_EQ(setting("PhoneBook"), c.fromSystem ? "SYSTEM.PBF" : "TEAM.PBF");
        EXPECT_EQ(Shared.CanEditPhoneBook, c.fromSystem ? 0 : 1);
        EXPECT_EQ(Shared.PhoneBookKind, c.fromSystem ? PhoneBookSystem : PhoneBookGeneral);
        // The person is read from the phonebook kept open.
        EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) +
                                       (c.fromSystem ? "\\e[NZed Zulu\\e[D5559999\\e[R"
                                                     : "\\e[NAnn Adams\\e[D5550101\\e[R")));
    }
}

// The library as loaded from a module whose string table lacks the Open
// dialog's file types.
const ModuleDefinition* ModuleWithoutTheFilterString() {
    static std::vector<ModuleResource> resources(ResourceTable, ResourceTable + ResourceTableCount);
    static ModuleDefinition module = QvredirModule;
    std::erase_if(resources, [](const ModuleResource& resource) {
        return resource.type == RT_STRING && resource.id == IDS_PHONEBOOK_FILTER;
    });
    module.resources = resources.data();
    module.resourceCount = resources.size();
    return &module;
}

TEST_F(PhoneBookKindTest, WithoutItsFileTypesOpenShowsNoDialogAndChangesNothing) {
    FreeLibrary(library);
    platform::modules::registerBuiltin(ModuleWithoutTheFilterString());
    library = LoadLibrary("QVREDIR");
    ASSERT_GE(library, 32);
    openTeamPhoneBook();
    closeTeamPhoneBook();
    EXPECT_EQ(launch(R"(
click 301
expect dialog "Quovel Vudododava"
expect text 205 "TEAM.PBF"
expect items 206 "Adams, Ann"
expect enabled 301 true
click 2
)"),
              LaunchCancelled);
    EXPECT_EQ(setting("PhoneBookPath"), "C:\\WINDOWS");
    EXPECT_EQ(setting("PhoneBook"), "TEAM.PBF");
}

} // namespace
