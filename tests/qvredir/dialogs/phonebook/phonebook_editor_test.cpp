// The phonebook editor driven by scripts: the person shown first (by ID),
// the selection and the Edit button's two captions, Add, Edit and Remove
// through the store, the results and NewEntryName, Open (and a file that
// does not open), a person that cannot be read (and an Edit after it), and
// the rights on the system phonebook.
#include <cstring>

#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "platform/faults.h"

namespace {

// Runs the phonebook editor on a phonebook of three persons and checks it from two sides: what the
// controls show while the script runs, and what the result, the store, the settings and Shared
// hold afterwards. In these tests the result is 1 once a person was stored or removed or another
// phonebook was opened, and 2 otherwise, whichever way the dialog is left. Tests that make a read
// or a write fail arm the fault for one operation and clear it after the run.
class PhoneBookEditorTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        PhoneBookDialogTest::SetUp();
        // The default fax number "555" matters: the editor refuses to store a person without one.
        // Adams alone has a company, which shows when one person's fields end up with another.
        adams = addPerson("Adams", "Ann", "ACME");
        baker = addPerson("Baker", "Bob");
        young = addPerson("Young", "Yves");
    }

    // The scripts name controls by number. 302 is the person list, 207 Add, 208 Edit, 307 Remove,
    // 301 Open and 1 Close; 202, 201 and 203 are last name, first name and company, 304 the notes,
    // 303 the billing code, 309 the fax number, 311 the check box and 205 the phonebook label.
    // firstPerson is the ID of the person to show at the start, 0 for nobody.
    INT edit(const std::string& script, WORD firstPerson = 0) {
        return run("PhoneBookDlg", "fnPhoneBookDlg", script, firstPerson);
    }

    WORD adams = 0, baker = 0, young = 0;
};

TEST_F(PhoneBookEditorTest, OpensOnThePersonWhoseIdItIsGiven) {
    // Young is on the last line, so an editor that started on the first line whatever the ID would
    // fail here.
    const INT result = edit(R"(
expect dialog "Edit PhoneBook Information"
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
expect selected 302 "Young, Yves"
expect text 202 "Young"
expect text 201 "Yves"
expect caption 208 "E&dit"
expect text 205 "TEAM.PBF"
expect help none
key F1
key Esc
)",
                            young);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Shared.HelpContext, 261U);
}

TEST_F(PhoneBookEditorTest, OpensOnNobodyForIdZeroOrAnUnknownId) {
    // Zero, an ID that none of the three persons has, and the highest WORD. An "expect selected"
    // without names means that no line is selected.
    for (const WORD id : {WORD{0}, WORD{0x7777}, WORD{0xFFFF}}) {
        edit(R"(
expect selected 302
expect text 202 ""
expect text 309 ""
key Esc
)",
             id);
    }
}

TEST_F(PhoneBookEditorTest, ClickingTheShownPersonAgainClearsTheFields) {
    // The second click on Adams empties the fields and leaves the tick. The third reads the record
    // again, where the tick was never stored, so the box is clear and the caption is back to
    // "E&dit".
    edit(R"(
select 302 "Adams, Ann"
expect text 203 "ACME"
expect text 309 "555"
click 311
expect caption 208 "Up&date"
select 302 "Adams, Ann"
expect selected 302
expect text 202 ""
expect text 203 ""
expect text 309 ""
# The check box keeps its state.
expect checked 311 true
select 302 "Adams, Ann"
expect text 202 "Adams"
expect checked 311 false
expect caption 208 "E&dit"
key Esc
)");
}

TEST_F(PhoneBookEditorTest, TypingMarksTheShownPersonForUpdateOnly) {
    // Typed text alone does not change the caption while nobody is shown. Selecting Baker shows a
    // fresh record and resets it, and typing in 316 then marks him as changed.
    edit(R"(
type 202 "Nobody"
expect caption 208 "E&dit"
# The check box asks for "Up&date" with or without a person.
click 311
expect caption 208 "Up&date"
select 302 "Baker, Bob"
expect caption 208 "E&dit"
type 316 "1"
expect caption 208 "Up&date"
key Esc
)");
}

TEST_F(PhoneBookEditorTest, EditMovesTheLineToItsSortedPlace) {
    // Adams goes from the first line to the third as "Zed", and Baker moves up to the first. If
    // the editor still took the first line for the person shown, the click on Baker would count as
    // a second click and empty the fields.
    const INT result = edit(R"(
select 302 "Adams, Ann"
type 202 "Zed"
type 303 "B-77"
click 208
expect items 302 "Baker, Bob" "Young, Yves" "Zed, Ann"
expect selected 302 "Zed, Ann"
expect caption 208 "E&dit"
# Baker's line is where Adams's was; a click on it shows Baker.
select 302 "Baker, Bob"
expect text 202 "Baker"
select 302 "Zed, Ann"
expect text 202 "Zed"
click 1
)");
    EXPECT_EQ(result, 1);
    // Closing with 1 leaves the text of the selected line here, in the list's form "Last, First".
    EXPECT_STREQ(Shared.NewEntryName, "Zed, Ann");
    const PersonRecord changed = readPerson(adams);
    EXPECT_STREQ(changed.LastName, "Zed");
    // The company was not typed over and has to survive the write; the count of 3 below shows that
    // the record was replaced, not added.
    EXPECT_STREQ(changed.Company, "ACME");
    EXPECT_STREQ(changed.BillingCode, "B-77");
    EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 3);
}

TEST_F(PhoneBookEditorTest, AddStoresEveryFieldWholeUpToItsLimit) {
    // Each text is one character longer than its field admits.
    const INT result = edit(R"(
type 202 "Lastnamenineteen-19X"
type 201 "Firstname16charsX"
type 203 "Company name of 31 characters..X"
type 304 "Notes that run to 31 charactersX"
type 303 "Billing-code-21-charsX"
type 312 "00049X"
type 313 "06221X"
type 309 "5551234567890X"
type 315 "00044X"
type 314 "01234X"
type 316 "9876543210123X"
expect text 202 "Lastnamenineteen-19"
click 311
click 207
expect selected 302 "Company name of 31 characters.."
expect caption 208 "E&dit"
key Esc
)");
    // The dialog was left by Esc, but the person was already stored by then, and that cannot be
    // taken back.
    EXPECT_EQ(result, 1);
    ASSERT_EQ(Shared.CurrentPhoneBook->PersonCount, 4);
    PersonRecord stored{};
    stored.Id = 3; // the fourth person by ordinal
    ASSERT_EQ(ReadPerson(Shared.CurrentPhoneBook, TRUE, &stored, nullptr), 0);

    PersonRecord expected{};
    // The store chooses the ID, so it is copied over; the comparison below is then about the
    // remaining bytes.
    expected.Id = stored.Id;
    std::strcpy(expected.LastName, "Lastnamenineteen-19");
    std::strcpy(expected.FirstName, "Firstname16chars");
    std::strcpy(expected.Company, "Company name of 31 characters..");
    std::strcpy(expected.Notes, "Notes that run to 31 characters");
    std::strcpy(expected.BillingCode, "Billing-code-21-chars");
    std::strcpy(expected.FaxCountryCode, "00049");
    std::strcpy(expected.FaxAreaCode, "06221");
    std::strcpy(expected.FaxNumber, "5551234567890");
    std::strcpy(expected.VoiceCountryCode, "00044");
    std::strcpy(expected.VoiceAreaCode, "01234");
    std::strcpy(expected.VoiceNumber, "9876543210123");
    // The ticked box 311 becomes this flag, and it is why the list shows the company in place of
    // the name.
    expected.PersonFlags = UseCompanyName;
    // Every other byte of the record is zero.
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0);
}

TEST_F(PhoneBookEditorTest, EditKeepsWhatAnotherProgramStoredPastTheFieldLimits) {
    // Written through the store, past the limits of the dialog's fields: the first name has 19
    // characters where typing stops at 16, the fax number 20 where it stops at 13. An update of
    // the notes must not cut either.
    PersonRecord record = person("Christopher-Jameson", "Long", "", "00496221555123456789");
    ASSERT_EQ(WritePerson(Shared.CurrentPhoneBook, &record), 0);
    edit(R"(
select 302 "Long, Christopher-Jameson"
expect text 309 "00496221555123456789"
type 304 "new notes"
click 208
key Esc
)");
    const PersonRecord changed = readPerson(record.Id);
    EXPECT_STREQ(changed.Notes, "new notes");
    EXPECT_STREQ(changed.FirstName, "Christopher-Jameson");
    EXPECT_STREQ(changed.FaxNumber, "00496221555123456789");
}

TEST_F(PhoneBookEditorTest, APersonNeedsAFaxNumber) {
    // Add and Edit both have to refuse. The caption stays "Up&date" because the emptied field is a
    // change that was not stored.
    for (const char* button : {"207", "208"}) {
        const INT result = edit(std::string(R"(
select 302 "Baker, Bob"
type 309 ""
click )") + button + R"(
expect message "Needs a fax number in order to be defined." exclamation ok
answer "OK"
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
expect caption 208 "Up&date"
key Esc
)");
        EXPECT_EQ(result, 2) << button;
        EXPECT_EQ(messageOwners(), std::vector<std::string>{"Edit PhoneBook Information"});
        EXPECT_STREQ(readPerson(baker).FaxNumber, "555");
        EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 3);
    }
}

TEST_F(PhoneBookEditorTest, EditWithNoSelectedLineChangesNobody) {
    // A fax number is typed, so the missing number is not what stops the write; the lack of a
    // selected line is. No message is expected either.
    const INT result = edit(R"(
type 202 "Nobody"
type 309 "123"
click 208
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
key Esc
)");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 3);
}

TEST_F(PhoneBookEditorTest, AWriteThatFailsIsToldAndChangesNothing) {
    // The dialog writes nothing before the command, so the write that
    // fails is the command's own.
    for (const char* button : {"207", "208"}) {
        platform::faults::failNextWrites(1);
        // Add and Edit fail alike: the typed "Carter" stays in the field for another try, while
        // the list and its selection still show Baker.
        const INT result = edit(std::string(R"(
select 302 "Baker, Bob"
type 202 "Carter"
click )") + button + R"(
expect message "pb write failed miserably!\r\n" stop ok
answer "OK"
expect dialog "Edit PhoneBook Information"
expect text 202 "Carter"
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
expect selected 302 "Baker, Bob"
expect caption 208 "Up&date"
key Esc
)");
        // Cleared after each pass, so a fault that was not used up cannot strike the next pass or
        // a later test.
        platform::faults::clear();
        EXPECT_EQ(result, 2) << button;
        EXPECT_EQ(messageOwners(), std::vector<std::string>{"Edit PhoneBook Information"});
        EXPECT_STREQ(readPerson(baker).LastName, "Baker");
    }
}

TEST_F(PhoneBookEditorTest, EditAndUpdateKeepAltDSoThatAltEIsRemoveAndAltUTheCheckBox) {
    // Both captions have their mark before the "d", so Alt+D presses 208 in either state. Alt+U
    // ticks the box without writing, the first Alt+D stores "Robert", and the second finds nothing
    // new and leaves the list alone. Baker has no company, so his line keeps showing the name in
    // spite of the tick.
    const INT result = edit(R"(
select 302 "Baker, Bob"
type 201 "Robert"
expect caption 208 "Up&date"
key Alt+U
expect checked 311 true
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
key Alt+D
expect items 302 "Adams, Ann" "Baker, Robert" "Young, Yves"
expect caption 208 "E&dit"
key Alt+D
expect items 302 "Adams, Ann" "Baker, Robert" "Young, Yves"
key Alt+E
expect items 302 "Adams, Ann" "Young, Yves"
key Esc
)");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 2);
}

TEST_F(PhoneBookEditorTest, RemoveDeletesTheSelectedPersonWithoutAsking) {
    // Baker is put in a group to show that his removal takes his link along and leaves Young's.
    const WORD team = addGroup("Team", {baker, young});
    const INT result = edit(R"(
select 302 "Baker, Bob"
click 307
expect items 302 "Adams, Ann" "Young, Yves"
expect selected 302
expect text 202 ""
key Esc
)");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 2);
    EXPECT_EQ(membersOf(team), std::vector<WORD>{young});
}

TEST_F(PhoneBookEditorTest, ARemoveThatRemovesNobodyStillEmptiesTheFields) {
    // With no line selected; and with a line whose person the store fails
    // to delete (silently).
    for (const char* selection : {"", "select 302 \"Baker, Bob\"\n"}) {
        // The selection text also tells the cases apart: empty means no line is selected,
        // otherwise the delete is made to fail.
        const bool failing = selection[0] != '\0';
        if (failing) {
            platform::faults::failNextWrites(1);
        }
        // The text is typed after the selection, so Remove has to empty typed text as well as a
        // person's fields. The result is 2, as nobody was removed.
        const INT result = edit(std::string(selection) + R"(
type 202 "typed"
click 307
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
expect selected 302
expect text 202 ""
expect caption 208 "E&dit"
key Esc
)");
        platform::faults::clear();
        EXPECT_EQ(result, 2) << failing;
        EXPECT_TRUE(messageOwners().empty()) << failing;
        EXPECT_EQ(Shared.CurrentPhoneBook->PersonCount, 3) << failing;
    }
}

TEST_F(PhoneBookEditorTest, CloseAndCancelGiveTheResultAndTheName) {
    // A marker set before each run. Found again after Esc, it shows that leaving that way writes
    // neither the name nor the ID.
    constexpr WORD Before = 77;
    struct Case {
        const char* script;
        INT result;
        const char* newEntryName;
        WORD newEntryId;
    };
    // The IDs are copied into the table here, before any case runs. A case that expects Baker's ID
    // must therefore come before the first that removes him, as he may have another ID once he is
    // added again. Closing with no line selected gives an empty name and ID 0, not the marker.
    const Case cases[] = {
        {"select 302 \"Baker, Bob\"\nclick 1\n", 2, "Baker, Bob", baker},
        {"click 1\n", 2, "", 0},
        {"select 302 \"Baker, Bob\"\nkey Esc\n", 2, "before", Before},
        {"select 302 \"Baker, Bob\"\nclick 307\nselect 302 \"Adams, Ann\"\nclick 1\n", 1,
         "Adams, Ann", adams},
        {"select 302 \"Baker, Bob\"\nclick 307\nkey Esc\n", 1, "before", Before},
    };
    for (const Case& c : cases) {
        std::strcpy(Shared.NewEntryName, "before");
        Shared.NewEntryId = Before;
        EXPECT_EQ(edit(c.script), c.result) << c.script;
        EXPECT_STREQ(Shared.NewEntryName, c.newEntryName) << c.script;
        EXPECT_EQ(Shared.NewEntryId, c.newEntryId) << c.script;
        // In this table a result of 1 means that Baker was removed, and the next case may select
        // him.
        if (c.result == 1) {
            baker = addPerson("Baker", "Bob");
        }
    }
}

TEST_F(PhoneBookEditorTest, OpeningTheSystemPhoneBookGivesTheButtonsTheUsersRight) {
    // The file is filled and closed before the editor is asked to open it. Its one person has the
    // first name "Zed" and the last name "Zulu", so the list shows "Zulu, Zed".
    PhoneBookHandle* system = CreatePhoneBook("C:\\WINDOWS\\SYSTEM.PBF");
    PersonRecord zulu = person("Zed", "Zulu", "", "777");
    ASSERT_EQ(WritePerson(system, &zulu), 0);
    ClosePhoneBook(system);
    // This path is what makes the chosen file the system phonebook; the script types the name in
    // lower case and it is still recognized.
    std::strcpy(Shared.SystemPhoneBookPath, "C:\\WINDOWS\\SYSTEM.PBF");
    HWND parent = standInParent();

    for (const bool administrator : {true, false}) {
        if (administrator) {
            BYTE id[4];
            BYTE loginTime[7];
            // Connection 0 supplies a user name that has the right to edit, which the other pass
            // replaces with "NOBODY". The ID and the login time are merely buffers the call needs.
            NwConnectionInfo(0, id, Shared.UserName, loginTime);
        } else {
            std::strcpy(Shared.UserName, "NOBODY");
        }
        // The pass before left "system.pbf" in the settings and the system phonebook current, so
        // both passes have to be brought back to TEAM.PBF, and the kind back to general, before
        // the editor starts.
        WriteSettingText("PhoneBook", "TEAM.PBF");
        char path[PhoneBookPathSize];
        BuildPhoneBookPath(path);
        ASSERT_TRUE(OpenCurrentPhoneBook(0, path));
        Shared.PhoneBookKind = PhoneBookGeneral;
        const std::string right = administrator ? "true" : "false";
        const INT result = run("PhoneBookDlg", "fnPhoneBookDlg", R"(
expect enabled 301 true
select 302 "Baker, Bob"
click 301
expect dialog "Open"
type 1152 "system.pbf"
key Enter
expect dialog "Edit PhoneBook Information"
expect items 302 "Zulu, Zed"
expect selected 302
expect text 202 ""
expect text 205 "system.pbf"
expect enabled 301 false
expect enabled 207 )" + right + R"(
expect enabled 208 )" + right + R"(
expect enabled 307 )" + right + R"(
key Esc
)",
                               0, parent);
        // No person was changed; opening another phonebook is enough for a result of 1.
        EXPECT_EQ(result, 1) << right;
        EXPECT_EQ(Shared.PhoneBookKind, PhoneBookSystem);
        EXPECT_EQ(Shared.CanEditPhoneBook, administrator ? TRUE : FALSE);
        char label[16] = "";
        GetDlgItemText(parent, IDC_PHONEBOOK_NAME, label, sizeof label);
        EXPECT_STREQ(label, "system.pbf");
        char directory[96] = "";
        ReadSettingText("PhoneBookPath", "", directory, sizeof directory);
        // The folder of the chosen file has replaced the "C:\\WINDOWS" of SetUp, now in lower
        // case.
        EXPECT_STREQ(directory, "c:\\windows");
    }
}

TEST_F(PhoneBookEditorTest, OpeningThePersonalPhoneBookLeavesNoWayOut) {
    // This test makes no MINE.PBF itself. Typing "mine" is enough for an empty list that can be
    // added to, with the extension completed in the label.
    std::strcpy(Shared.PersonalPhoneBookPath, "C:\\WINDOWS\\MINE.PBF");
    HWND parent = standInParent();
    const INT result = run("PhoneBookDlg", "fnPhoneBookDlg", R"(
click 301
type 1152 "mine"
key Enter
expect items 302
expect text 205 "mine.pbf"
expect enabled 301 false
expect enabled 207 true
click 1
)",
                           0, parent);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Shared.PhoneBookKind, PhoneBookPersonal);
    // Close with no line selected, so the name is empty.
    EXPECT_STREQ(Shared.NewEntryName, "");
}

// Open is disabled as the editor starts on the personal phonebook: the
// focus goes to the person list, the first tab stop that can take it.
TEST_F(PhoneBookEditorTest, StartingOnThePersonalPhoneBookFocusesThePersonList) {
    char before[sizeof Shared.PersonalPhoneBookPath];
    std::memcpy(before, Shared.PersonalPhoneBookPath, sizeof before);
    // The path built from the settings is that of TEAM.PBF, so the phonebook already open counts
    // as the personal one. The former path is saved above and put back after the run.
    BuildPhoneBookPath(Shared.PersonalPhoneBookPath);
    edit(R"(
expect enabled 301 false
expect focus 302
key Esc
)");
    std::memcpy(Shared.PersonalPhoneBookPath, before, sizeof before);
}

TEST_F(PhoneBookEditorTest, CancellingTheOpenDialogChangesNothing) {
    // The first Esc closes the Open dialog and the second the editor. The setting read below must
    // still name TEAM.PBF.
    const INT result = edit(R"(
click 301
key Esc
expect dialog "Edit PhoneBook Information"
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
key Esc
)");
    EXPECT_EQ(result, 2);
    char name[16] = "";
    ReadSettingText("PhoneBook", "", name, sizeof name);
    EXPECT_STREQ(name, "TEAM.PBF");
}

// A chosen file that does not open leaves the phonebook the dialog shows
// current, in the settings too, and the list working on it.
TEST_F(PhoneBookEditorTest, APhoneBookThatDoesNotOpenLeavesTheShownOneCurrent) {
    // The two choices fail in different ways: one names a folder that this test does not create,
    // the other this file, which exists but holds no phonebook.
    workstation.writeFile("drive_c/WINDOWS/BROKEN.PBF", "not a phonebook");
    HWND parent = standInParent();
    Shared.PhoneBookKind = PhoneBookGeneral;
    // Four backslashes here leave two in the script, where a backslash starts an escape, as in the
    // "\n" of the expected message.
    for (const char* chosen : {"C:\\\\NOWHERE\\\\OTHER.PBF", "broken"}) {
        SCOPED_TRACE(chosen);
        const INT result = run("PhoneBookDlg", "fnPhoneBookDlg", std::string(R"(
select 302 "Baker, Bob"
click 301
type 1152 ")") + chosen + R"("
key Enter
expect message "Can't open phonebook!\nCheck the [QVRedir] section of Quovel.ini!\nPath=SERVER/VOLUME:PATH" stop ok
answer "OK"
expect dialog "Edit PhoneBook Information"
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
expect text 205 "TEAM.PBF"
expect caption 208 "E&dit"
expect enabled 301 true
select 302 "Young, Yves"
expect text 202 "Young"
type 303 "B-9"
click 208
click 1
)",
                               0, parent);
        // The 1 comes from the billing code stored for Young after the failed Open. In the second
        // pass he already has "B-9", and storing the same text again still counts.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(messageOwners(), std::vector<std::string>{"Edit PhoneBook Information"});
        char setting[96] = "";
        ReadSettingText("PhoneBook", "", setting, sizeof setting);
        EXPECT_STREQ(setting, "TEAM.PBF");
        ReadSettingText("PhoneBookPath", "", setting, sizeof setting);
        EXPECT_STREQ(setting, "C:\\WINDOWS");
        GetDlgItemText(parent, IDC_PHONEBOOK_NAME, setting, sizeof setting);
        EXPECT_STREQ(setting, "TEAM.PBF");
        // Checked first because readPerson below uses this handle.
        ASSERT_NE(Shared.CurrentPhoneBook, nullptr);
        EXPECT_STREQ(readPerson(young).BillingCode, "B-9");
        EXPECT_EQ(Shared.PhoneBookKind, PhoneBookGeneral);
    }
}

// A person that cannot be read is not shown: the fields are emptied and
// the line is not selected, so a second click reads it again.
TEST_F(PhoneBookEditorTest, APersonThatCannotBeReadEmptiesTheFieldsAndIsNotSelected) {
    // Armed when the dialog first waits for input, after it has read Adams for its opening, so the
    // read that fails is that of Baker. Armed before the run, the fault would strike during the
    // opening.
    beforeFirstInput([] { platform::faults::failNextReads(1); });
    // The failed read must also discard "Anne", typed for Adams and not stored. The fault covers
    // one read, so the second click on Baker succeeds; had his line been left selected, that click
    // would have counted as a click on the person shown and emptied the fields.
    const INT result = edit(R"(
expect text 202 "Adams"
type 201 "Anne"
expect caption 208 "Up&date"
select 302 "Baker, Bob"
expect selected 302
expect text 202 ""
expect text 201 ""
expect text 203 ""
expect text 309 ""
expect caption 208 "E&dit"
select 302 "Baker, Bob"
expect selected 302 "Baker, Bob"
expect text 202 "Baker"
key Esc
)",
                            adams);
    platform::faults::clear();
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(messageOwners().empty());
}

// Edit after a failed read has no line to write to: nothing of the person
// shown before, nor what was typed since, reaches the person selected.
TEST_F(PhoneBookEditorTest, EditAfterAFailedReadWritesNothingOverTheSelectedPerson) {
    beforeFirstInput([] { platform::faults::failNextReads(1); });
    // The fax number is typed so that the check for a missing one cannot be what stops the write.
    // Baker's line was clicked last, but it is not selected after the failed read.
    const INT result = edit(R"(
select 302 "Baker, Bob"
type 309 "5550000"
click 208
expect items 302 "Adams, Ann" "Baker, Bob" "Young, Yves"
expect selected 302
key Esc
)",
                            adams);
    platform::faults::clear();
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(messageOwners().empty());
    // A write from leftover fields would show here as "Adams", "Ann", "ACME" or the typed
    // "5550000" in Baker's record.
    const PersonRecord stored = readPerson(baker);
    EXPECT_STREQ(stored.LastName, "Baker");
    EXPECT_STREQ(stored.FirstName, "Bob");
    EXPECT_STREQ(stored.Company, "");
    EXPECT_STREQ(stored.FaxNumber, "555");
    EXPECT_STREQ(readPerson(adams).LastName, "Adams");
}

} // namespace
