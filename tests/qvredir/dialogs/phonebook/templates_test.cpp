// Each editing dialog as the user sees it on opening: its template (caption,
// controls, groups, no system menu) and what the dialog puts into it.
#include <cstring>

#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "phonebook_dialog_fixture.h"

namespace {

class PhoneBookTemplatesTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        PhoneBookDialogTest::SetUp();
        const WORD adams = addPerson("Adams", "Ann", "ACME");
        const WORD baker = addPerson("Baker", "Bob");
        addPerson("Young", "Yves");
        addGroup("Sales", {adams, baker});
        addGroup("Board");
    }
};

TEST_F(PhoneBookTemplatesTest, EachDialogLooksAsDesigned) {
    HWND faxDialog = standInParent();
    SetDlgItemText(faxDialog, IDC_LAST_NAME, "Smith");
    SetDlgItemText(faxDialog, IDC_FIRST_NAME, "John");
    SetDlgItemText(faxDialog, IDC_FAX_NUMBER, "5551234");
    struct Case {
        LPCSTR templateName;
        LPCSTR procedureName;
        const char* script;
        const char* fixtureName;
    };
    const Case cases[] = {
        {"PhoneBookDlg", "fnPhoneBookDlg", "select 302 \"Adams, Ann\"\ndump\nkey Esc\n",
         "phonebook_dlg.dump"},
        {"AddDlg", "fnAddDlg", "dump\nkey Esc\n", "add_dlg.dump"},
        {"NewGroupDlg", "fnNewGroupDlg", "type 403 \"Drivers\"\ndump\nkey Esc\n",
         "new_group_dlg.dump"},
        {"GroupDlg", "fnGroupDlg", "combo 406 \"Sales\"\ndump\nkey Esc\n", "group_dlg.dump"},
    };
    for (const Case& c : cases) {
        run(c.templateName, c.procedureName, c.script, 0, faxDialog);
        EXPECT_EQ(screen(), fixture(c.fixtureName)) << c.templateName << "\n" << screen();
    }
}

} // namespace
