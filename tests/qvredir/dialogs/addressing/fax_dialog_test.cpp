// The addressing dialog driven by scripts, as a user at the fax printer
// drives it: what it shows, the recipients and commands a job gets, the
// phonebook it works on, and the ways it ends.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "fax_dialog_fixture.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "platform/desktop.h"
#include "platform/faults.h"
#include "qvredir/qvredir.h"
#include "scripted_dialog.h"
#include "temp_workstation.h"
#include "win/gdi_colors.h"
#include "win/user.h"

namespace {

std::string fixture(const std::string& name) {
    return readHostFile(std::string(ADDRESSING_FIXTURES) + "/" + name);
}

class AddressingTest : public FaxDialogTest {
  protected:
    void SetUp() override {
        FaxDialogTest::SetUp();
        openTeamPhoneBook();
        adams = addPerson("Adams", "Ann", "", "5550101");
        smith = addPerson("Smith", "John", "", "5550202", "030", "49");
        acme = addPerson("", "", "ACME", "5550303");
        sales = addGroup("Sales", {adams, acme});
        closeTeamPhoneBook();
    }

    WORD adams = 0, smith = 0, acme = 0, sales = 0;
};

TEST_F(AddressingTest, TheOpenedDialogShowsThePhoneBookAndItsControls) {
    EXPECT_EQ(launch(R"(
expect dialog "Quovel Vudododava"
expect focus 202
expect items 206 "[Sales]" "ACME" "Adams, Ann" "Smith, John"
expect text 205 "TEAM.PBF"
expect text 213 "General"
expect enabled 207 true
expect enabled 301 true
expect caption 208 "&Edit"
dump
select 206 "Smith, John"
type 201 "Jonathan"
expect caption 208 "&Update"
dump
key Alt+Space
dump
key Esc
click 2
)"),
              LaunchCancelled);
    EXPECT_EQ(dumped.str(), fixture("fax_dialog.dump"));
}

TEST_F(AddressingTest, EachLabelsLetterLeadsToItsControl) {
    struct Case {
        const char* key;
        INT focus;
    };
    // "Fax Number" heads the country code, area code and number, which Tab
    // then visits in this order.
    const Case cases[] = {
        {"Alt+M", IDC_SENDER},       {"Alt+L", IDC_LAST_NAME}, {"Alt+R", IDC_FIRST_NAME},
        {"Alt+C", IDC_COMPANY},      {"Alt+N", IDC_BILLING},   {"Alt+F", IDC_FAX_COUNTRY},
        {"Tab", IDC_FAX_AREA},       {"Tab", IDC_FAX_NUMBER},  {"Alt+B", IDC_PHONEBOOK_KIND},
        {"Alt+D", IDC_DESTINATIONS},
    };
    std::string script;
    for (const Case& c : cases) {
        script += std::string("key ") + c.key + "\nexpect focus " + std::to_string(c.focus) + "\n";
    }
    EXPECT_EQ(launch(script + "click 2\n"), LaunchCancelled);
}

TEST_F(AddressingTest, FaxDocumentSendsTheSenderAndThePickedEntriesInListOrder) {
    Shared.HighPriority = 1;
    EXPECT_EQ(launch(R"(
select 206 "Adams, Ann"
expect text 202 "Adams"
expect text 309 "5550101"
select+ 206 "[Sales]"
select+ 206 "Smith, John"
expect selected 206 "[Sales]" "Adams, Ann" "Smith, John"
type 200 "Bob"
click 1
)"),
              LaunchFax);
    // The phonebook stays open for the dispatch, which closes it.
    EXPECT_NE(Shared.CurrentPhoneBook, nullptr);
    EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) +
                                   "\\e[SBob\\e[P255"
                                   "\\e[NAnn Adams\\e[D5550101\\e[R\\e[NACME\\e[D5550303\\e[R"
                                   "\\e[NAnn Adams\\e[D5550101\\e[R"
                                   "\\e[NJohn Smith\\e[D490305550202\\e[R"));
    EXPECT_EQ(setting("From"), "Bob");
    EXPECT_EQ(setting("LastDestination"), std::to_string(sales));
    EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
    // The next job starts from the sender and with the caret on the last
    // one's first recipient.
    EXPECT_EQ(launch("expect text 200 \"Bob\"\nexpect caret 206 \"[Sales]\"\n"
                     "expect selected 206\nclick 2\n"),
              LaunchCancelled);
}

TEST_F(AddressingTest, ATypedRecipientGoesAloneOverOneEntry) {
    struct Case {
        const char* script;
        const char* job;
    };
    const Case cases[] = {
        // Typed over the one selected entry: that entry is not sent.
        {"select 206 \"Smith, John\"\ntype 202 \"Zed\"\ntype 309 \"777\"\n",
         "\\e[NZed, John\\e[D49030777\\e[R"},
        // Typed beside two selected entries: all three go.
        {"select 206 \"ACME\"\nselect+ 206 \"Smith, John\"\ntype 202 \"Zed\"\n"
         "type 201 \"\"\ntype 312 \"\"\ntype 313 \"\"\ntype 309 \"777\"\n",
         "\\e[NZed\\e[D777\\e[R\\e[NACME\\e[D5550303\\e[R\\e[NJohn Smith\\e[D490305550202\\e[R"},
        // A company alone names the recipient.
        {"type 203 \"Initech\"\ntype 309 \"888\"\n", "\\e[NInitech\\e[D888\\e[R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(launch(std::string(c.script) + "click 1\n"), LaunchFax);
        EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + c.job));
    }
}

TEST_F(AddressingTest, AFaxThatWouldReachNobodyIsToldAndTheDialogStaysOpen) {
    openTeamPhoneBook();
    addGroup("Nobody", {});
    const WORD gone = addPerson("Gone", "Gary", "", "5550909");
    const WORD lost = addPerson("Lost", "Lucy", "", "5550808");
    addGroup("Left", {lost});
    closeTeamPhoneBook();
    const char* noDestination = "Select a destination in the list, or type a fax number.";
    const char* needsNumber = "Needs a fax number in order to be defined.";
    struct Case {
        const char* script;
        const char* message;
        INT focus;
        WORD removedMeanwhile; // by another program, once the dialog is open
    };
    const Case cases[] = {
        // Nothing chosen, nothing typed.
        {"", noDestination, 206, 0},
        // The one selected entry typed over, then emptied.
        {"select 206 \"Smith, John\"\ntype 202 \"\"\ntype 201 \"\"\ntype 312 \"\"\n"
         "type 313 \"\"\ntype 309 \"\"\n",
         noDestination, 206, 0},
        // Entries that give no recipient: a group without members, a person
        // no longer there, a group whose only member is no longer there.
        {"select 206 \"[Nobody]\"\n", noDestination, 206, 0},
        {"select 206 \"Gone, Gary\"\n", noDestination, 206, gone},
        {"select 206 \"[Left]\"\nselect+ 206 \"[Nobody]\"\n", noDestination, 206, lost},
        // A recipient typed without a number, alone or beside two entries.
        {"type 202 \"Zed\"\n", needsNumber, 309, 0},
        {"select 206 \"ACME\"\nselect+ 206 \"Smith, John\"\ntype 203 \"Initech\"\n"
         "type 309 \"\"\n",
         needsNumber, 309, 0},
        // The one selected entry typed over without its number.
        {"select 206 \"Smith, John\"\ntype 309 \"\"\n", needsNumber, 309, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::function<void()> removal;
        if (c.removedMeanwhile != 0) {
            removal = [&c] {
                EXPECT_EQ(DeletePerson(Shared.CurrentPhoneBook, c.removedMeanwhile), 0);
            };
        }
        EXPECT_EQ(launch(std::string(c.script) + "click 1\nexpect message \"" + c.message +
                             "\" exclamation ok\nanswer \"OK\"\nexpect dialog \"Quovel "
                             "Vudododava\"\nexpect focus " +
                             std::to_string(c.focus) + "\nkey Esc\n",
                         "letter.txt", 1, removal),
                  LaunchCancelled);
    }
    // Beside an entry that gives nobody, one that gives somebody goes.
    EXPECT_EQ(launch("select 206 \"[Nobody]\"\nselect+ 206 \"Adams, Ann\"\nclick 1\n"), LaunchFax);
    EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + "\\e[NAnn Adams\\e[D5550101\\e[R"));
    // A recipient another program poked while the dialog was open is one.
    char poked[PokeNumberOffset + 8] = "Initech";
    std::strcpy(poked + PokeNumberOffset, "5550404");
    EXPECT_EQ(launch("click 1\n", "letter.txt", 1,
                     [&poked] { DDEPOKEDESTINATION(poked, PokeNameAndNumber); }),
              LaunchFax);
    EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + "\\e[NInitech\\e[D5550404\\e[R"));
}

TEST_F(AddressingTest, UpdateWritesTheTypedFieldsIntoTheShownPersonInItsSortedPlace) {
    EXPECT_EQ(launch(R"(
select 206 "Adams, Ann"
select+ 206 "Smith, John"
type 202 "Young"
type 303 "B-17"
# With two entries selected the button keeps its caption, but still
# updates the first selected person.
expect caption 208 "&Edit"
click 208
expect items 206 "[Sales]" "ACME" "Smith, John" "Young, Ann"
expect selected 206 "Smith, John" "Young, Ann"
expect caption 208 "&Edit"
# Young is the entry shown: a click on the entry now in its old place
# shows that one.
select 206 "Smith, John"
expect selected 206 "Smith, John"
expect text 202 "Smith"
select 206 "ACME"
type 201 "Road Runner Deliveries"
expect caption 208 "&Update"
click 208
expect items 206 "[Sales]" "Road Runner Deli" "Smith, John" "Young, Ann"
expect selected 206 "Road Runner Deli"
click 2
)"),
              LaunchCancelled);
    const PersonRecord young = readPerson(adams);
    EXPECT_STREQ(young.LastName, "Young");
    EXPECT_STREQ(young.FirstName, "Ann");
    EXPECT_STREQ(young.BillingCode, "B-17");
    EXPECT_STREQ(young.FaxNumber, "5550101");
    // Typed past its limit of 16, the first name is cut where typing stopped.
    EXPECT_STREQ(readPerson(acme).FirstName, "Road Runner Deli");
}

// A character that the OEM character set lacks ("€" in OEM 437) where the
// phonebook or the job would keep it: the dialog says which one cannot be
// kept and stays as it was, the field as typed and the focus in it;
// nothing is written or queued. Mended, the text goes.
TEST_F(AddressingTest, ACharacterTheOemCharacterSetLacksIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* typing;
        const char* command;
        INT field;
        const char* text;
        const char* mending; // the script lines that mend the text and go on
        const char* job;     // what the mended fax carries ("": none)
    };
    const Case cases[] = {
        // Update in place: the button still reads Update.
        {"select 206 \"Adams, Ann\"\ntype 202 \"Eur€\"\n", "click 208", 202, "Eur€",
         "expect caption 208 \"&Update\"\ntype 202 \"Euro\"\nclick 208\n"
         "expect selected 206 \"Euro, Ann\"\nclick 2\n",
         ""},
        {"type 200 \"Zoë €\"\ntype 309 \"777\"\n", "click 1", 200, "Zoë €",
         "type 200 \"Zoë\"\nclick 1\n", "\\e[SZo\x89\\e[D777\\e[R"},
        {"type 203 \"€uro Ltd\"\ntype 309 \"777\"\n", "click 1", 203, "€uro Ltd",
         "type 203 \"Euro Ltd\"\nclick 1\n", "\\e[SBob\\e[NEuro Ltd\\e[D777\\e[R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setSetting("From", "Bob");
        const std::string field = std::to_string(c.field);
        const std::string refused = std::string(c.typing) + c.command + "\n" +
                                    expectCharacterNotKept("€") + "answer \"OK\"\n";
        const PersonRecord before = readPerson(adams);
        EXPECT_EQ(launch(refused + "expect dialog \"Quovel Vudododava\"\nexpect text " + field +
                         " \"" + c.text + "\"\nexpect focus " + field + "\nkey Esc\n"),
                  LaunchCancelled);
        EXPECT_STREQ(readPerson(adams).LastName, before.LastName);
        EXPECT_EQ(setting("From"), "Bob");
        const bool faxed = c.job[0] != '\0';
        EXPECT_EQ(launch(refused + c.mending), faxed ? LaunchFax : LaunchCancelled);
        if (faxed) {
            EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + c.job));
        }
    }
    EXPECT_STREQ(readPerson(adams).LastName, "Euro");
}

// The phonebook fails once the dialog is open: the person typed over is
// left as it was, in the phonebook and in the list.
TEST_F(AddressingTest, AnUpdateThatCannotReadOrWriteThePersonIsToldAndChangesNothing) {
    const struct {
        void (*fault)();
        const char* message;
    } cases[] = {
        {[] { platform::faults::failNextReads(100); }, "pb read failed miserably!\\r\\n"},
        {[] { platform::faults::failNextWrites(1); }, "pb write failed miserably!\\r\\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(launch(std::string(R"(
select 206 "Adams, Ann"
type 202 "Young"
click 208
expect message ")") + c.message +
                             R"(" noicon ok
expect dialog "Error"
answer "OK"
expect items 206 "[Sales]" "ACME" "Adams, Ann" "Smith, John"
expect selected 206 "Adams, Ann"
expect caption 208 "&Edit"
click 2
)",
                         "letter.txt", 1, c.fault),
                  LaunchCancelled);
        platform::faults::clear();
        EXPECT_STREQ(readPerson(adams).LastName, "Adams");
    }
}

// A person that cannot be read as it is selected is not shown: its entry
// stays selected (it still goes with the fax), the fields of the person
// shown before are emptied, and the entry does not count as shown, so a
// click on it alone reads it again.
TEST_F(AddressingTest, APersonThatCannotBeReadIsNotShownAndNothingOfTheOneBeforeIsWrittenOverIt) {
    // The phonebook fails once the first person has been shown.
    childStep = [](const std::string&) { platform::faults::failNextReads(1); };
    EXPECT_EQ(launch(R"(
select 206 "Smith, John"
type 303 "B-17"
click 208
expect dialog "PhoneBookDlg"
click 2
select 206 "Adams, Ann"
expect selected 206 "Adams, Ann"
expect text 202 ""
expect text 201 ""
expect text 312 ""
expect text 313 ""
expect text 309 ""
expect text 303 "B-17"
expect caption 208 "&Edit"
select 206 "Adams, Ann"
expect selected 206 "Adams, Ann"
expect text 202 "Adams"
click 2
)"),
              LaunchCancelled);
    platform::faults::clear();
    // Typed over after a failed read, the person takes what the fields
    // show and nothing of the person shown before.
    EXPECT_EQ(launch(R"(
select 206 "Smith, John"
click 208
expect dialog "PhoneBookDlg"
click 2
select 206 "Adams, Ann"
type 202 "Young"
click 208
expect items 206 "[Sales]" "ACME" "Smith, John" "Young"
click 2
)"),
              LaunchCancelled);
    platform::faults::clear();
    const PersonRecord young = readPerson(adams);
    EXPECT_STREQ(young.LastName, "Young");
    EXPECT_STREQ(young.FirstName, "");
    EXPECT_STREQ(young.FaxCountryCode, "");
    EXPECT_STREQ(young.FaxAreaCode, "");
    EXPECT_STREQ(readPerson(smith).LastName, "Smith");
}

// Another program released the job's buffer while the dialog was open,
// and there is no memory for a new one: Fax Document says so and the
// dialog stays open for another try.
TEST_F(AddressingTest, FaxDocumentWithoutMemoryForTheCommandsIsToldAndCanBeTriedAgain) {
    EXPECT_EQ(launch(R"(
type 203 "Initech"
type 309 "5550404"
click 1
expect message "Not enough memory to address the fax." stop ok
expect dialog "Error"
answer "OK"
expect dialog "Quovel Vudododava"
click 1
)",
                     "letter.txt", 1,
                     [] {
                         REGISTERDISPATCH("other", nullptr, nullptr);
                         platform::faults::failNextAllocations(1);
                     }),
              LaunchFax);
    EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + "\\e[NInitech\\e[D5550404\\e[R"));
}

TEST_F(AddressingTest, FieldsAreStoredWholeAtTheirLimitsAndLongerShownTextIsKept) {
    openTeamPhoneBook();
    // A number longer than the field admits, as another program may store.
    const WORD long_ = addPerson("Long", "Lee", "", "0123456789012345678");
    closeTeamPhoneBook();
    EXPECT_EQ(launch(R"(
select 206 "Long, Lee"
# One character past each limit, which the field does not take.
type 202 "Abcdefghijklmnopqrs!"
type 201 "Abcdefghijklmnop!"
type 203 "Abcdefghijklmnopqrstuvwxyz01234!"
type 303 "Abcdefghijklmnopqrstu!"
type 312 "12345!"
type 313 "67890!"
expect text 202 "Abcdefghijklmnopqrs"
expect text 203 "Abcdefghijklmnopqrstuvwxyz01234"
expect text 303 "Abcdefghijklmnopqrstu"
expect text 312 "12345"
expect text 313 "67890"
click 208
click 2
)"),
              LaunchCancelled);
    const PersonRecord stored = readPerson(long_);
    EXPECT_STREQ(stored.LastName, "Abcdefghijklmnopqrs");
    EXPECT_STREQ(stored.FirstName, "Abcdefghijklmnop");
    EXPECT_STREQ(stored.Company, "Abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_STREQ(stored.BillingCode, "Abcdefghijklmnopqrstu");
    EXPECT_STREQ(stored.FaxCountryCode, "12345");
    EXPECT_STREQ(stored.FaxAreaCode, "67890");
    EXPECT_STREQ(stored.FaxNumber, "0123456789012345678");
}

TEST_F(AddressingTest, ClickingTheShownEntryAgainPutsItAway) {
    EXPECT_EQ(launch(R"(
select 206 "Smith, John"
expect text 202 "Smith"
# A billing code is no recipient typed by hand.
type 303 "B-1"
expect caption 208 "&Edit"
select 206 "Smith, John"
expect selected 206
expect text 202 ""
expect text 201 ""
expect text 203 ""
expect text 312 ""
expect text 313 ""
expect text 309 ""
expect text 303 "B-1"
# A group shows nothing of its own.
select 206 "Adams, Ann"
select 206 "[Sales]"
expect text 202 "Adams"
click 2
)"),
              LaunchCancelled);
}

TEST_F(AddressingTest, CancelAndPrintDocumentCloseThePhoneBookAndDropTheJob) {
    for (INT button : {IDCANCEL, INT{IDC_PRINT_DOCUMENT}}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(
            launch("select 206 \"ACME\"\ntype 200 \"Bob\"\nclick " + std::to_string(button) + "\n"),
            button);
        EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
        EXPECT_EQ(Shared.EmbedBuffer, nullptr);
        EXPECT_EQ(Shared.DestinationList, nullptr);
        EXPECT_EQ(platform::observe::openFiles(), 0);
        EXPECT_EQ(dispatch(), "");
        EXPECT_EQ(setting("From"), "<missing>");
    }
    // Escape and the system menu's Close cancel too.
    EXPECT_EQ(launch("key Esc\n"), LaunchCancelled);
    EXPECT_EQ(launch("sysmenu 61536\n"), LaunchCancelled);
}

TEST_F(FaxDialogTest, AFirstRunWelcomesTheUserAndStartsTheDefaultPhoneBook) {
    EXPECT_EQ(launch(R"(
expect dialog "Welcome"
expect message "Welcome to the Quovel Vudododava.\nIn order to insure error free operation,\nverify that your preferred fax queue\nis correct." stop ok
answer "OK"
expect dialog "PreferencesDlg"
click 2
expect dialog "Quovel Vudododava"
expect items 206
expect text 205 "default.pbf"
click 2
)"),
              LaunchCancelled);
    EXPECT_EQ(setting("PhoneBookPath"), "C:\\WINDOWS");
    EXPECT_TRUE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/default.pbf")));
    EXPECT_TRUE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/default.idx")));
    // The next job finds the phonebook: no welcome.
    EXPECT_EQ(launch("expect dialog \"Quovel Vudododava\"\nclick 2\n"), LaunchCancelled);
}

TEST_F(AddressingTest, ANoteDashJobAlwaysHasACoverPageAndIsNeverPrinted) {
    setSetting("DefaultCover", "0");
    EXPECT_EQ(launch(R"(
expect checked 209 true
expect enabled 209 false
expect enabled 212 false
type 309 "5550101"
click 1
)",
                     "NoteDash"),
              LaunchFax);
    EXPECT_EQ(dispatchAs("QVPS", "NoteDash"),
              commands(std::string("\\e[C \r\n") + ScheduledAt + "\\e[D5550101\\e[R"));
    // Other jobs take the cover page from DefaultCover, and can be printed.
    setSetting("DefaultCover", "1");
    EXPECT_EQ(launch("expect checked 209 true\nexpect enabled 209 true\n"
                     "expect enabled 212 true\nclick 2\n"),
              LaunchCancelled);
    // The applet's message-text jobs carry their cover text as such.
    EXPECT_EQ(launch("type 309 \"5550101\"\nclick 1\n", "NDSH"), LaunchFax);
    EXPECT_EQ(dispatchAs("QVPS", "NDSH"),
              commands(std::string("\\e[Q \r\n") + ScheduledAt + "\\e[D5550101\\e[R"));
}

TEST_F(AddressingTest, PrintDocumentIsOffWhereThePortAlreadyFaxes) {
    struct Case {
        WORD port;            // the driver's port number: 1 = LPT1, 0 = none
        const char* captured; // the port captured to FS1/PRINTQ_FAX
        const char* redirectOff;
        bool printable;
    };
    const Case cases[] = {
        {2, "LPT2", "0", false}, {1, "LPT2", "0", true}, {0, "LPT1", "0", false},
        {3, "LPT1", "0", true},  {1, "", "0", true},     {1, "", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + " " + c.captured + " " + c.redirectOff);
        const std::string device = c.captured;
        if (!device.empty()) {
            setSetting("FaxQueue", "FS1/PRINTQ_FAX");
            ASSERT_EQ(BEGINCAPTURE(static_cast<WORD>(device.back() - '1')), 1);
        }
        setSetting("RedirectOff", c.redirectOff);
        EXPECT_EQ(launch(std::string("expect enabled 212 ") + (c.printable ? "true" : "false") +
                             "\nclick 2\n",
                         "letter.txt", c.port),
                  LaunchCancelled);
        if (!device.empty()) {
            RESTORECAPTURE(static_cast<WORD>(device.back() - '1'));
        }
    }
}

TEST_F(AddressingTest, F1OpensTheHelpTopicOfTheDialogAndTheMenuItsContents) {
    EXPECT_EQ(launch(R"(
expect help none
key F1
expect help 259
type 202 "Smith"
key F1
expect help 259
expect text 202 "Smith"
sysmenu 152
expect help index
# F1 in the open system menu.
key Alt+Space
key F1
expect help 259
key Esc
click 2
)"),
              LaunchCancelled);
    const auto& requests = platform::ui::helpRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().file, "qvredir.hlp");
    // The filter went with the dialog: the task's chain is empty again.
    const HOOKPROC probe = [](INT, WPARAM, LPARAM) -> LRESULT { return 0; };
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, probe), nullptr);
    UnhookWindowsHook(WH_MSGFILTER, probe);
}

// The help file installed beside the module answers every topic the
// dialogs ask for, and its contents list them all.
TEST_F(AddressingTest, TheHelpFileHasATopicForEveryDialogThatNamesOne) {
    const struct {
        DWORD topic;
        const char* title;
    } topics[] = {{258, "Preferences"},
                  {259, "Addressing a fax"},
                  {261, "Editing the phonebook"},
                  {262, "Groups of recipients"},
                  {263, "Cover page text"}};
    std::string error;
    const auto contents = platform::ui::readHelp({"qvredir.hlp", HELP_INDEX, 0}, error);
    ASSERT_TRUE(contents) << error;
    for (const auto& t : topics) {
        const auto help = platform::ui::readHelp({"qvredir.hlp", HELP_CONTEXT, t.topic}, error);
        ASSERT_TRUE(help) << error;
        EXPECT_EQ(help->title, t.title);
        EXPECT_GE(help->lines.size(), 5u) << t.title;
        EXPECT_NE(std::find(contents->lines.begin(), contents->lines.end(), t.title),
                  contents->lines.end())
            << t.title;
    }
}

TEST_F(AddressingTest, HelpFollowsTheTopicOfTheLastDialogShown) {
    childStep = [](const std::string& name) {
        if (name == "PreferencesDlg") {
            Shared.HelpContext = 258;
        }
    };
    EXPECT_EQ(launch(R"(
sysmenu 150
expect dialog "PreferencesDlg"
key F1
expect help 258
click 2
key F1
expect help 258
sysmenu 151
expect dialog "AboutDlg"
click 1
click 2
)"),
              LaunchCancelled);
}

TEST_F(AddressingTest, FieldsListAndDialogArePaintedLightGray) {
    EXPECT_EQ(
        launch("click 2\n", "letter.txt", 1,
               [] {
                   const HWND dialog = platform::ui::activeModalDialog();
                   const HBRUSH gray = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
                   for (INT id :
                        {INT{IDC_LAST_NAME}, INT{IDC_DESTINATIONS}, INT{IDC_PHONEBOOK_NAME}}) {
                       const auto view = platform::ui::describeWindow(GetDlgItem(dialog, id));
                       EXPECT_EQ(view.brush, gray) << id;
                       EXPECT_EQ(view.textBackground, RGB(200, 200, 200)) << id;
                   }
                   EXPECT_EQ(platform::ui::describeWindow(dialog).brush, gray);
                   EXPECT_EQ(platform::ui::describeWindow(GetDlgItem(dialog, IDOK)).brush, gray);
               }),
        LaunchCancelled);
}

TEST_F(AddressingTest, GroupsOffersANewGroupOfTheSelectedEntries) {
    childStep = [](const std::string& name) {
        // The group dialogs change the phonebook; Group Entry leaves the
        // group it shows in NewEntryName.
        const auto openings = std::count_if(childDialogs.begin(), childDialogs.end(),
                                            [&name](const auto& d) { return d.name == name; });
        if (name == "NewGroupDlg" && openings == 2) {
            GroupRecord team{};
            std::strcpy(team.GroupName, "Team");
            EXPECT_EQ(WriteGroup(Shared.CurrentPhoneBook, &team), 0);
        } else if (name == "GroupDlg") {
            std::strcpy(Shared.NewEntryName, "[Sales]");
        }
    };
    EXPECT_EQ(launch(R"(
# Nothing selected: the group list.
click 406
expect dialog "GroupDlg"
click 2
select 206 "ACME"
select+ 206 "Smith, John"
click 406
expect message "Create New Group?" question yesno
expect dialog "New Group"
answer "Yes"
# The new group cancelled: the group list after all.
expect dialog "NewGroupDlg"
click 2
expect dialog "GroupDlg"
click 2
click 406
answer "No"
expect dialog "GroupDlg"
click 2
# A new group made: the list shows it, and the group list does not open.
click 406
answer "Yes"
expect dialog "NewGroupDlg"
click 1
expect dialog "Quovel Vudododava"
expect items 206 "[Sales]" "[Team]" "ACME" "Adams, Ann" "Smith, John"
expect selected 206
# Nothing of the refilled list is shown: a click on the line where the
# entry shown before stood shows that line's entry.
select 206 "[Team]"
expect selected 206 "[Team]"
# The group list's OK selects and shows the group it left.
click 406
answer "No"
expect dialog "GroupDlg"
click 1
expect selected 206 "[Sales]"
click 2
)"),
              LaunchCancelled);
}

} // namespace
