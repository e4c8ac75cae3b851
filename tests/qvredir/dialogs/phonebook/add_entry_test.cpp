// The Add Entry dialog over a stand-in for the addressing dialog: the
// typed recipient carried over, completed and written as a new person
// whose line joins the destination list, and the refusals.
#include <cstring>

#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "platform/faults.h"

namespace {

class AddEntryTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        PhoneBookDialogTest::SetUp();
        addPerson("Adams", "Ann");
        faxDialog = standInParent();
        std::strcpy(Shared.NewEntryName, "before");
    }

    INT add(const std::string& script) { return run("AddDlg", "fnAddDlg", script, 0, faxDialog); }

    void typeIntoFaxDialog(INT id, const char* text) { SetDlgItemText(faxDialog, id, text); }

    std::vector<std::string> destinations() const {
        std::vector<std::string> lines;
        HWND list = GetDlgItem(faxDialog, IDC_DESTINATIONS);
        for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = "";
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines.emplace_back(text);
        }
        return lines;
    }

    DWORD idOfDestination(const char* text) const {
        HWND list = GetDlgItem(faxDialog, IDC_DESTINATIONS);
        const LRESULT line = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
        return static_cast<DWORD>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
    }

    HWND faxDialog = 0;
};

TEST_F(AddEntryTest, TheTypedRecipientBecomesAPersonWithALineInTheDestinationList) {
    typeIntoFaxDialog(IDC_LAST_NAME, "Lastnamenineteen-19");
    typeIntoFaxDialog(IDC_FIRST_NAME, "Firstname16chars");
    typeIntoFaxDialog(IDC_COMPANY, "Company name of 31 characters..");
    typeIntoFaxDialog(IDC_FAX_COUNTRY, "00049");
    typeIntoFaxDialog(IDC_FAX_AREA, "06221");
    typeIntoFaxDialog(IDC_FAX_NUMBER, "5551234567890");
    const INT result = add(R"(
expect dialog "Add Entry"
expect text 202 "Lastnamenineteen-19"
expect text 201 "Firstname16chars"
expect text 203 "Company name of 31 characters.."
expect text 312 "00049"
expect text 313 "06221"
expect text 309 "5551234567890"
expect text 303 ""
expect text 304 ""
expect text 316 ""
expect checked 311 false
type 303 "Billing-code-21-charsX"
type 304 "Notes that run to 31 charactersX"
type 316 "9876543210123X"
expect text 304 "Notes that run to 31 characters"
key Enter
)");
    EXPECT_EQ(result, 1);
    const char* line = "Lastnamenineteen-19, Firstname16chars";
    EXPECT_EQ(destinations(), (std::vector<std::string>{"Adams, Ann", line}));
    EXPECT_STREQ(Shared.NewEntryName, line);
    EXPECT_EQ(Shared.NewEntryId, idOfDestination(line));
    const PersonRecord added = readPerson(Shared.NewEntryId);
    EXPECT_STREQ(added.LastName, "Lastnamenineteen-19");
    EXPECT_STREQ(added.FirstName, "Firstname16chars");
    EXPECT_STREQ(added.Company, "Company name of 31 characters..");
    EXPECT_STREQ(added.BillingCode, "Billing-code-21-chars");
    EXPECT_STREQ(added.Notes, "Notes that run to 31 characters");
    EXPECT_STREQ(added.FaxNumber, "5551234567890");
    EXPECT_STREQ(added.VoiceNumber, "9876543210123");
    EXPECT_EQ(DWORD{added.PersonFlags}, 0U);
}

TEST_F(AddEntryTest, AFaxNumberAloneMakesAPersonWithAnEmptyLine) {
    typeIntoFaxDialog(IDC_FAX_NUMBER, "555");
    EXPECT_EQ(add("click 311\nclick 1\n"), 1);
    EXPECT_EQ(destinations(), (std::vector<std::string>{"", "Adams, Ann"}));
    EXPECT_STREQ(Shared.NewEntryName, "");
    EXPECT_EQ(DWORD{readPerson(static_cast<WORD>(idOfDestination(""))).PersonFlags},
              UseCompanyName);
}

TEST_F(AddEntryTest, WithoutAFaxNumberOkNeverCloses) {
    const INT result = add(R"(
expect text 202 ""
type 202 "Baker"
click 1
expect message "Needs a fax number in order to be defined." exclamation ok
answer "OK"
expect dialog "Add Entry"
expect text 202 "Baker"
click 2
)");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(messageOwners(), std::vector<std::string>{"Add Entry"});
    EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 1);
    EXPECT_EQ(destinations().size(), 1U);
    EXPECT_STREQ(Shared.NewEntryName, "before");
}

TEST_F(AddEntryTest, AWriteThatFailsIsToldAndTheDialogKeepsWhatWasTyped) {
    typeIntoFaxDialog(IDC_FAX_NUMBER, "555");
    platform::faults::failNextWrites(1);
    const INT result = add(R"(
type 202 "Baker"
click 1
expect message "pb write failed miserably!\r\n" stop ok
answer "OK"
expect dialog "Add Entry"
expect text 202 "Baker"
expect text 309 "555"
key Esc
)");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(messageOwners(), std::vector<std::string>{"Add Entry"});
    EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 1);
    EXPECT_EQ(destinations(), std::vector<std::string>{"Adams, Ann"});
    EXPECT_STREQ(Shared.NewEntryName, "before");
}

} // namespace
