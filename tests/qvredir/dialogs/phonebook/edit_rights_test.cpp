// The system phonebook for a user outside FAX_ADMIN: none of the editing
// dialogs changes it, even when their commands arrive with the buttons
// disabled, as another program could send them.
#include <cstring>
#include <utility>
#include <vector>

#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "platform/desktop.h"

namespace {

struct Command {
    INT id;
    WORD notification;
};

struct DialogCase {
    LPCSTR templateName;
    LPCSTR procedureName;
    std::vector<std::pair<INT, const char*>> texts; // typed in, by message
    INT selectedLine;                               // -1: none; selected in every list
    std::vector<Command> commands;
    std::vector<INT> disabled; // commands the dialog shows disabled
};

// Puts texts into the dialog's fields, selects a line of each list and
// sends the commands, then lets the dialog be cancelled. Message boxes are
// noted and answered with their default button.
class CommandSender : public platform::ui::Desktop {
  public:
    explicit CommandSender(const DialogCase& c) : case_(c) { platform::ui::installDesktop(this); }
    ~CommandSender() override { platform::ui::installDesktop(nullptr); }

    bool supplyInput(HWND dialog) override {
        if (platform::ui::describeWindow(dialog).isMessageBox) {
            ++messageBoxes;
            platform::ui::pressKey(VK_RETURN, platform::ui::NoModifier, '\r');
            return true;
        }
        if (sent_) {
            return false;
        }
        sent_ = true;
        for (INT id : case_.disabled) {
            disabledSeen += IsWindowEnabled(GetDlgItem(dialog, id)) ? 0 : 1;
        }
        for (const auto& [id, text] : case_.texts) {
            SetDlgItemText(dialog, id, text);
        }
        if (case_.selectedLine >= 0) {
            const auto line = static_cast<WORD>(case_.selectedLine);
            SendDlgItemMessage(dialog, IDC_PERSON_LIST, LB_SETCURSEL, line, 0);
            SendDlgItemMessage(dialog, IDC_AVAILABLE_MEMBERS, LB_SETSEL, TRUE, MAKELONG(line, 0));
        }
        for (const Command& command : case_.commands) {
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(command.id),
                        MAKELONG(GetDlgItem(dialog, command.id), command.notification));
        }
        return true;
    }

    int messageBoxes = 0;
    std::size_t disabledSeen = 0;

  private:
    const DialogCase& case_;
    bool sent_ = false;
};

class EditRightsTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        PhoneBookDialogTest::SetUp();
        adams = addPerson("Adams", "Ann");
        baker = addPerson("Baker", "Bob");
        sales = addGroup("Sales", {adams});
        std::strcpy(Shared.SystemPhoneBookPath, "C:\\WINDOWS\\TEAM.PBF");
        std::strcpy(Shared.UserName, "NOBODY");
    }

    WORD adams = 0, baker = 0, sales = 0;
};

TEST_F(EditRightsTest, NoDialogChangesTheSystemPhoneBookForAnOrdinaryUser) {
    const std::vector<DialogCase> cases = {
        {"PhoneBookDlg",
         "fnPhoneBookDlg",
         {{IDC_LAST_NAME, "Mallory"}, {IDC_FAX_NUMBER, "666"}},
         0,
         {{IDC_EDIT, BN_CLICKED}, {IDC_ADD, BN_CLICKED}},
         {IDC_ADD, IDC_EDIT, IDC_REMOVE_PERSON, IDC_OPEN}},
        {"PhoneBookDlg", "fnPhoneBookDlg", {}, 0, {{IDC_REMOVE_PERSON, BN_CLICKED}}, {}},
        {"AddDlg",
         "fnAddDlg",
         {{IDC_LAST_NAME, "Mallory"}, {IDC_FAX_NUMBER, "666"}},
         -1,
         {{IDOK, BN_CLICKED}},
         {IDOK}},
        {"NewGroupDlg",
         "fnNewGroupDlg",
         {{IDC_NEW_GROUP_NAME, "Mallory"}},
         -1,
         {{IDOK, 0}},
         {IDOK}},
        {"GroupDlg",
         "fnGroupDlg",
         {{IDC_GROUP_NAME, "Mallory"}},
         0,
         {{IDC_GROUP_NAME, CBN_EDITCHANGE},
          {IDC_ADD, BN_CLICKED},
          {IDC_REMOVE_MEMBERS, BN_CLICKED},
          {IDOK, BN_CLICKED}},
         {IDC_ADD, IDC_REMOVE_MEMBERS}},
    };
    HWND faxDialog = standInParent();
    for (const DialogCase& c : cases) {
        CommandSender sender(c);
        DialogBoxParam(library, c.templateName, faxDialog, procedure(c.procedureName), 0);
        EXPECT_EQ(sender.disabledSeen, c.disabled.size()) << c.templateName;
        EXPECT_EQ(sender.messageBoxes, 0) << c.templateName;
        EXPECT_FALSE(Shared.CanEditPhoneBook) << c.templateName;
        EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 2) << c.templateName;
        EXPECT_STREQ(readPerson(adams).LastName, "Adams") << c.templateName;
        EXPECT_EQ(groupNames(), std::vector<std::string>{"Sales"}) << c.templateName;
        EXPECT_EQ(membersOf(sales), std::vector<WORD>{adams}) << c.templateName;
    }
    // Ok of the Group Entry dialog still picks the group the combo box names.
    EXPECT_STREQ(Shared.NewEntryName, "[Mallory]");
}

} // namespace
