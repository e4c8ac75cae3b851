// The phonebook dialog fixture; see phonebook_dialog_fixture.h.
#include "phonebook_dialog_fixture.h"

#include <cstring>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "platform/desktop.h"
#include "qvredir/qvredir.h"
#include "win/kernel.h"

namespace {

// Gives each test a new phonebook, opens the library's dialogs with a script in the user's place,
// and writes and reads records through the store to set up and check the outcome. run and launch
// both pass through underScript, which installs the noting desktop for the length of one call. The
// helpers work on whatever Shared.CurrentPhoneBook points to, so one has to be open before they
// are called.
constexpr LPCSTR TeamPath = "C:\\WINDOWS\\TEAM.PBF";

} // namespace

void PhoneBookDialogTest::SetUp() {
    LibraryTest::SetUp();
    // Folder and file name are stored apart and together give TeamPath, so a path built from the
    // settings leads to the phonebook opened here.
    WriteSettingText("PhoneBookPath", "C:\\WINDOWS");
    WriteSettingText("PhoneBook", "TEAM.PBF");
    Shared.CurrentPhoneBook = CreatePhoneBook(TeamPath);
    ASSERT_NE(Shared.CurrentPhoneBook, nullptr);
    Shared.CanEditPhoneBook = TRUE;
}

void PhoneBookDialogTest::TearDown() {
    // The installed desktop is a member of this fixture and must be out before the fixture object
    // is destroyed.
    platform::ui::installDesktop(nullptr);
    if (parent_ != 0) {
        DestroyWindow(parent_);
    }
    LibraryTest::TearDown();
}

// A script that does not load is noted as a failure, but the body still runs. The screen text and
// the owners are emptied first, so they tell of the last run alone.
INT PhoneBookDialogTest::underScript(const std::string& script, const std::function<INT()>& body) {
    std::string error;
    EXPECT_TRUE(desktop.load(script, error)) << error;
    screen_.str("");
    desktop.setOutput(&screen_);
    owners_.seen.clear();
    platform::ui::installDesktop(&owners_);
    const INT result = body();
    EXPECT_TRUE(desktop.finish()) << desktop.error();
    platform::ui::installDesktop(nullptr);
    return result;
}

bool PhoneBookDialogTest::OwnerNotingDesktop::supplyInput(HWND dialog) {
    if (beforeInput) {
        // The step is taken out before it is called, so input asked for while it runs cannot start
        // it a second time.
        auto step = std::move(beforeInput);
        beforeInput = nullptr;
        step();
    }
    // One box may ask for input several times and is noted once, by its handle. A dialog that is
    // no box resets the handle, so a later box that gets the same one is noted again.
    if (!platform::ui::describeWindow(dialog).isMessageBox) {
        lastBox_ = 0;
    } else if (dialog != lastBox_) {
        lastBox_ = dialog;
        char caption[64] = "";
        HWND owner = GetParent(dialog);
        GetWindowText(owner, caption, sizeof caption);
        seen.emplace_back(owner != 0 ? caption : "none");
    }
    return script_.supplyInput(dialog);
}

INT PhoneBookDialogTest::run(LPCSTR templateName, LPCSTR procedureName, const std::string& script,
                             LPARAM param, HWND owner) {
    return underScript(script, [&] {
        return DialogBoxParam(library, templateName, owner, procedure(procedureName), param);
    });
}

INT PhoneBookDialogTest::launch(const std::string& script) {
    return underScript(script, [] { return FAXDLGLAUNCH("QVPS", nullptr, "letter.txt", 1); });
}

void PhoneBookDialogTest::reopenPhoneBook() {
    if (Shared.CurrentPhoneBook != nullptr) {
        ClosePhoneBook(Shared.CurrentPhoneBook);
    }
    Shared.CurrentPhoneBook = OpenPhoneBook(TeamPath, OF_READWRITE);
    ASSERT_NE(Shared.CurrentPhoneBook, nullptr);
}

HWND PhoneBookDialogTest::standInParent() {
    parent_ = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 255, 202, 0, 0, 0, nullptr);
    for (INT id : {IDC_LAST_NAME, IDC_FIRST_NAME, IDC_COMPANY, IDC_FAX_COUNTRY, IDC_FAX_AREA,
                   IDC_FAX_NUMBER}) {
        CreateWindow("EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 80, 12, parent_,
                     static_cast<HMENU>(id), 0, nullptr);
    }
    CreateWindow("STATIC", "TEAM.PBF", WS_CHILD, 0, 0, 60, 8, parent_,
                 static_cast<HMENU>(IDC_PHONEBOOK_NAME), 0, nullptr);
    HWND destinations =
        CreateWindow("LISTBOX", "", WS_CHILD | LBS_STANDARD | LBS_EXTENDEDSEL, 0, 0, 100, 100,
                     parent_, static_cast<HMENU>(IDC_DESTINATIONS), 0, nullptr);
    FillPersonList(destinations, TRUE);
    FillGroupList(destinations, FALSE, TRUE);
    return parent_;
}

DLGPROC PhoneBookDialogTest::procedure(LPCSTR name) const {
    const auto found = reinterpret_cast<DLGPROC>(GetProcAddress(library, name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::string PhoneBookDialogTest::fixture(const std::string& name) {
    return readHostFile(std::string(PHONEBOOK_DIALOG_FIXTURES) + "/" + name);
}

// The arguments change places on the way: last name first here, first name first in person().
WORD PhoneBookDialogTest::addPerson(const char* last, const char* first, const char* company,
                                    const char* fax) {
    PersonRecord record = person(first, last, company, fax);
    EXPECT_EQ(WritePerson(Shared.CurrentPhoneBook, &record), 0);
    return record.Id;
}

WORD PhoneBookDialogTest::addGroup(const char* name, std::initializer_list<WORD> members) {
    GroupRecord group{};
    std::strcpy(group.GroupName, name);
    // The group has to be stored first, as the links below need the ID that the store gives it.
    EXPECT_EQ(WriteGroup(Shared.CurrentPhoneBook, &group), 0);
    if (members.size() > 0) {
        const std::vector<WORD> ids(members);
        EXPECT_EQ(AddGroupMembers(Shared.CurrentPhoneBook, group.Id, static_cast<WORD>(ids.size()),
                                  ids.data()),
                  ids.size());
    }
    return group.Id;
}

PersonRecord PhoneBookDialogTest::readPerson(WORD id) const {
    PersonRecord record{};
    record.Id = id;
    EXPECT_EQ(ReadPerson(Shared.CurrentPhoneBook, FALSE, &record, nullptr), 0) << id;
    return record;
}

std::vector<WORD> PhoneBookDialogTest::membersOf(WORD groupId) const {
    // The first call has no buffer and yields the count that sizes the vector; the second fills
    // it.
    std::vector<WORD> ids(ListGroupMembers(Shared.CurrentPhoneBook, groupId, 0, 0xFFFF, nullptr));
    ListGroupMembers(Shared.CurrentPhoneBook, groupId, 0, static_cast<WORD>(ids.size()),
                     ids.data());
    return ids;
}

std::vector<std::string> PhoneBookDialogTest::groupNames() const {
    std::vector<std::string> names;
    for (WORD ordinal = 0; ordinal < Shared.CurrentPhoneBook->GroupCount; ++ordinal) {
        GroupRecord group{};
        // With TRUE the Id field carries an ordinal, from 0 to GroupCount - 1, not an ID. A group
        // that cannot be read is left out, so the list can be shorter than GroupCount.
        group.Id = ordinal;
        if (ReadGroup(Shared.CurrentPhoneBook, TRUE, &group, nullptr) == 0) {
            names.emplace_back(group.GroupName);
        }
    }
    return names;
}
