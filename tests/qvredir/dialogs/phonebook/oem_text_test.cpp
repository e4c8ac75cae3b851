// A character that the OEM character set of the phonebook lacks ("€" in
// OEM 437) in a field the phonebook keeps: each editing dialog says which
// character cannot be kept, stays open with the field as typed and the
// focus in it, and writes nothing.
#include <cstring>
#include <string>

#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "scripted_dialog.h"

namespace {

class OemTextTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        PhoneBookDialogTest::SetUp();
        adams = addPerson("Adams", "Ann");
        addGroup("Board", {adams});
    }

    WORD adams = 0;
};

TEST_F(OemTextTest, EachEditingDialogRefusesACharacterThePhoneBookCannotKeep) {
    struct Case {
        const char* templateName;
        const char* procedure;
        const char* caption;
        const char* typing; // the script lines up to the command that writes
        INT field;          // the field that holds the character
        const char* text;   // as typed, and as the field keeps it
    };
    const Case cases[] = {
        {"AddDlg", "fnAddDlg", "Add Entry", "type 309 \"555\"\ntype 304 \"Costs 5€\"\nclick 1\n",
         304, "Costs 5€"},
        {"PhoneBookDlg", "fnPhoneBookDlg", "Edit PhoneBook Information",
         "type 202 \"€uro\"\ntype 309 \"555\"\nclick 207\n", 202, "€uro"},
        {"PhoneBookDlg", "fnPhoneBookDlg", "Edit PhoneBook Information",
         "select 302 \"Adams, Ann\"\ntype 303 \"B€\"\nclick 208\n", 303, "B€"},
        {"NewGroupDlg", "fnNewGroupDlg", "New Group", "type 403 \"Team €\"\nclick 1\n", 403,
         "Team €"},
        {"GroupDlg", "fnGroupDlg", "Group Entry", "type 406 \"Team €\"\nclick 1\n", 406, "Team €"},
    };
    const PersonRecord adamsBefore = readPerson(adams);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + ": " + c.text);
        const std::string field = std::to_string(c.field);
        run(c.templateName, c.procedure,
            std::string(c.typing) + expectCharacterNotKept("€") +
                "answer \"OK\"\nexpect dialog \"" + c.caption + "\"\nexpect text " + field + " \"" +
                c.text + "\"\nexpect focus " + field + "\nkey Esc\n",
            0, standInParent());
        EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 1);
        EXPECT_EQ(groupNames(), std::vector<std::string>{"Board"});
        const PersonRecord adamsAfter = readPerson(adams);
        EXPECT_EQ(std::memcmp(&adamsAfter, &adamsBefore, sizeof adamsBefore), 0);
    }
}

} // namespace
