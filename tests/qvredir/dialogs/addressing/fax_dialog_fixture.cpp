// The addressing dialog's fixture; see fax_dialog_fixture.h.
#include "fax_dialog_fixture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "platform/clock.h"
#include "platform/modules.h"
#include "platform/session.h"
#include "qvredir/qvredir.h"
#include "resources/module_definition.h"
#include "resources/module_resources.h"
#include "win/kernel.h"
#include "win/resource_templates.h"
#include "win/strings.h"
#include "win/user.h"

std::vector<ChildDialogOpening> FaxDialogTest::childDialogs;
std::function<void(const std::string& name)> FaxDialogTest::childStep;

namespace {

constexpr const char* TeamPath = "C:\\WINDOWS\\TEAM.PBF";

struct ChildDialog {
    const char* name; // the template's; also its stand-in's caption
    const char* procedure;
};
const ChildDialog ChildDialogs[] = {
    {"PreferencesDlg", "FNPREFERENCESDLG"},
    {"AboutDlg", "FNABOUTDLG"},
    {"PhoneBookDlg", "FNPHONEBOOKDLG"},
    {"AddDlg", "FNADDDLG"},
    {"NewGroupDlg", "FNNEWGROUPDLG"},
    {"GroupDlg", "FNGROUPDLG"},
    {"CoverDlg", "FNCOVERDLG"},
    {"ScheduleDlg", "FNSCHEDULEDLG"},
};

const DialogItemTemplate StandInItems[] = {
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 8, 40, 12},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 56, 8, 40, 12},
};

BOOL StandInProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        char name[32] = "";
        GetWindowText(dialog, name, sizeof name);
        FaxDialogTest::childDialogs.push_back({name, lParam});
        if (FaxDialogTest::childStep) {
            FaxDialogTest::childStep(name);
        }
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, static_cast<INT>(wParam));
        return TRUE;
    }
    return FALSE;
}

// QVREDIR with the stand-ins in place of its child dialogs, built once:
// a module definition lives as long as the process.
const ModuleDefinition* StandInModule() {
    static std::vector<DialogTemplate> templates;
    static std::vector<ModuleExport> exports(ExportTable, ExportTable + ExportTableCount);
    static std::vector<ModuleResource> resources(ResourceTable, ResourceTable + ResourceTableCount);
    static ModuleDefinition module = QvredirModule;
    if (!templates.empty()) {
        return &module;
    }
    for (const ChildDialog& child : ChildDialogs) {
        templates.push_back({.name = child.name,
                             .caption = child.name,
                             .style = WS_CAPTION | DS_MODALFRAME,
                             .x = 0,
                             .y = 0,
                             .width = 104,
                             .height = 28,
                             .fontSize = 8,
                             .font = "MS Sans Serif",
                             .menu = nullptr,
                             .items = StandInItems,
                             .itemCount = std::size(StandInItems)});
        for (ModuleExport& entry : exports) {
            if (lstrcmpi(entry.name, child.procedure) == 0) {
                entry.procedure = reinterpret_cast<FARPROC>(StandInProc);
            }
        }
        std::erase_if(resources, [&child](const ModuleResource& resource) {
            return resource.type == RT_DIALOG && resource.name != nullptr &&
                   lstrcmpi(resource.name, child.name) == 0;
        });
    }
    for (const DialogTemplate& t : templates) {
        resources.push_back({RT_DIALOG, t.name, 0, &t});
    }
    module.exports = exports.data();
    module.exportCount = exports.size();
    module.resources = resources.data();
    module.resourceCount = resources.size();
    return &module;
}

std::string networkText(bool aliceIsFaxAdministrator) {
    return std::string("[Shell]\nConnections=FS1\nCurrent=FS1\n[FS1]\nUser=ALICE\nUsers=BOB\n"
                       "Groups=FAX_ADMIN\nFAX_ADMIN=") +
           (aliceIsFaxAdministrator ? "ALICE" : "BOB") +
           "\nQueues=FAXQ,PRINTQ_FAX\nVolume.SYS=netware/FS1/SYS\n";
}

} // namespace

// The script desktop, with a step of the test's own before the first input.
class FaxDialogTest::StagedDesktop final : public platform::ui::Desktop {
  public:
    desktops::ScriptDesktop script;
    std::function<void()> beforeInput;

    bool supplyInput(HWND dialog) override {
        if (beforeInput) {
            auto step = std::move(beforeInput);
            beforeInput = nullptr;
            step();
        }
        return script.supplyInput(dialog);
    }
};

void FaxDialogTest::SetUp() {
    childDialogs.clear();
    childStep = nullptr;
    platform::clock::set({2026, 3, 14, 0}, {9, 5, 30, 0});
    useNetwork(true);
}

void FaxDialogTest::TearDown() {
    closeTeamPhoneBook();
    platform::ui::installDesktop(nullptr);
    childStep = nullptr;
    LibraryTest::TearDown();
    platform::modules::registerBuiltin(&QvredirModule);
}

void FaxDialogTest::useNetwork(bool aliceIsFaxAdministrator) {
    closeTeamPhoneBook();
    workstation.writeFile("netware.ini", networkText(aliceIsFaxAdministrator));
    // The session's end unloads the library; it is loaded again in the new one.
    platform::endSession();
    std::string error;
    ASSERT_TRUE(platform::startSession(workstation.home(), error)) << error;
    platform::modules::registerBuiltin(StandInModule());
    library = LoadLibrary("QVREDIR");
    ASSERT_GE(library, 32);
}

INT FaxDialogTest::launch(const std::string& script, const char* jobName, WORD port,
                          const std::function<void()>& beforeInput) {
    closeTeamPhoneBook();
    StagedDesktop desktop;
    std::string error;
    EXPECT_TRUE(desktop.script.load(script, error)) << error;
    desktop.script.setOutput(&dumped);
    desktop.beforeInput = beforeInput;
    platform::ui::installDesktop(&desktop);
    const INT result = FAXDLGLAUNCH("QVPS", nullptr, jobName, port);
    EXPECT_TRUE(desktop.script.finish()) << desktop.script.error();
    platform::ui::installDesktop(nullptr);
    return result;
}

void FaxDialogTest::openTeamPhoneBook() {
    setSetting("PhoneBookPath", "C:\\WINDOWS");
    setSetting("PhoneBook", "TEAM.PBF");
    team_ = OpenPhoneBook(TeamPath, OF_READWRITE);
    if (team_ == nullptr) {
        team_ = CreatePhoneBook(TeamPath);
    }
    ASSERT_NE(team_, nullptr);
}

void FaxDialogTest::closeTeamPhoneBook() {
    if (team_ != nullptr) {
        ClosePhoneBook(team_);
        team_ = nullptr;
    }
}

WORD FaxDialogTest::addPerson(const char* last, const char* first, const char* company,
                              const char* fax, const char* area, const char* country) {
    PersonRecord record = person(first, last, company, fax, area, country);
    EXPECT_EQ(WritePerson(team_, &record), 0);
    return record.Id;
}

WORD FaxDialogTest::addGroup(const char* name, std::initializer_list<WORD> members) {
    GroupRecord group{};
    std::strcpy(group.GroupName, name);
    EXPECT_EQ(WriteGroup(team_, &group), 0);
    const std::vector<WORD> ids(members);
    EXPECT_EQ(AddGroupMembers(team_, group.Id, static_cast<WORD>(ids.size()), ids.data()),
              ids.size());
    return group.Id;
}

PersonRecord FaxDialogTest::readPerson(WORD id) {
    PhoneBookHandle* book = OpenPhoneBook(TeamPath, OF_READ);
    PersonRecord record{};
    record.Id = id;
    EXPECT_NE(book, nullptr);
    if (book != nullptr) {
        EXPECT_EQ(ReadPerson(book, FALSE, &record, nullptr), 0);
        ClosePhoneBook(book);
    }
    return record;
}

void FaxDialogTest::setSetting(const char* key, const char* value) {
    WritePrivateProfileString(Shared.SettingsSection, key, value, Shared.SettingsFile);
}

std::string FaxDialogTest::setting(const char* key) {
    char value[256] = "";
    GetPrivateProfileString(Shared.SettingsSection, key, "<missing>", value, sizeof value,
                            Shared.SettingsFile);
    return value;
}
