// What the addressing dialog does with the dialogs it opens: the phonebook
// editor told which person to show, the list refilled and the new entry
// selected after the editor and Add Entry, the cover text and the sending
// time they leave for the job.
#include <cstring>
#include <string>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "fax_dialog_fixture.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "platform/desktop.h"
#include "platform/faults.h"
#include "qvredir/qvredir.h"
#include "win/user.h"

namespace {

class ChildDialogsTest : public FaxDialogTest {
  protected:
    void SetUp() override {
        FaxDialogTest::SetUp();
        openTeamPhoneBook();
        smith = addPerson("Smith", "John", "", "5550202");
        sales = addGroup("Sales", {smith});
        closeTeamPhoneBook();
    }

    // As the editor and Add Entry do: a person written into the current
    // phonebook, its list text left in NewEntryName and its ID in NewEntryId.
    static WORD addNewPerson(const char* last, const char* first) {
        PersonRecord added = person(first, last, "", "5550404");
        EXPECT_EQ(WritePerson(Shared.CurrentPhoneBook, &added), 0);
        std::strcpy(Shared.NewEntryName, (std::string(last) + ", " + first).c_str());
        Shared.NewEntryId = added.Id;
        return added.Id;
    }

    WORD smith = 0, sales = 0;
};

TEST_F(ChildDialogsTest, TheEditorIsToldThePersonByItsIdAndItsNewEntryIsShown) {
    childStep = [](const std::string& name) {
        if (name == "PhoneBookDlg" && childDialogs.size() == 1) {
            addNewPerson("Baker", "Bo");
        }
    };
    EXPECT_EQ(launch(R"(
# A group sorts first: the editor is told of nobody.
select 206 "[Sales]"
select+ 206 "Smith, John"
click 208
expect dialog "PhoneBookDlg"
click 1
expect items 206 "[Sales]" "Baker, Bo" "Smith, John"
expect selected 206 "Baker, Bo"
expect text 202 "Baker"
select 206 "Smith, John"
click 208
expect dialog "PhoneBookDlg"
click 2
expect selected 206 "Smith, John"
click 2
)"),
              LaunchCancelled);
    ASSERT_EQ(childDialogs.size(), 2U);
    EXPECT_EQ(childDialogs[0].parameter, 0);
    EXPECT_EQ(childDialogs[1].parameter, smith);
}

// With no entry selected the first selected index is one past the last
// entry: Edit then names nobody to the editor, typed fields or not, and
// nothing is read or written at that index. The same after the list lost
// its last entry's selection.
TEST_F(ChildDialogsTest, EditWithNothingSelectedOpensTheEditorOnNobody) {
    EXPECT_EQ(launch(R"(
click 208
expect dialog "PhoneBookDlg"
click 2
type 202 "Zed"
type 309 "777"
expect caption 208 "&Edit"
click 208
expect dialog "PhoneBookDlg"
click 2
select 206 "Smith, John"
select 206 "Smith, John"
expect selected 206
type 202 "Zed"
click 208
expect dialog "PhoneBookDlg"
click 2
expect dialog "Quovel Vudododava"
click 2
)"),
              LaunchCancelled);
    ASSERT_EQ(childDialogs.size(), 3U);
    for (const ChildDialogOpening& opening : childDialogs) {
        EXPECT_EQ(opening.parameter, 0);
    }
    EXPECT_STREQ(readPerson(smith).LastName, "Smith");
}

TEST_F(ChildDialogsTest, AnEntryAddedInAddEntryIsSelectedAndShown) {
    childStep = [](const std::string& name) {
        if (name == "AddDlg") {
            const WORD id = addNewPerson("Cole", "Cy");
            // Add Entry puts the new person into the destination list itself.
            const LRESULT index =
                SendDlgItemMessage(Shared.FaxDialogWindow, IDC_DESTINATIONS, LB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(Shared.NewEntryName));
            SendDlgItemMessage(Shared.FaxDialogWindow, IDC_DESTINATIONS, LB_SETITEMDATA,
                               static_cast<WPARAM>(index), id);
        }
    };
    EXPECT_EQ(launch(R"(
click 207
expect dialog "AddDlg"
click 1
expect selected 206 "Cole, Cy"
expect text 202 "Cole"
expect text 201 "Cy"
click 2
)"),
              LaunchCancelled);
}

TEST_F(ChildDialogsTest, TheCoverTextAndTheScheduleGoIntoTheJobWhole) {
    std::string longest;
    for (std::size_t i = 0; i + 1 < CoverTextBufferSize; ++i) {
        longest += static_cast<char>('a' + i % 26);
    }
    childStep = [&longest](const std::string& name) {
        if (name == "CoverDlg") {
            std::memcpy(Shared.CoverTextBuffer, longest.c_str(), longest.size() + 1);
        } else if (name == "ScheduleDlg") {
            Shared.ScheduledTime = {2026, 12, 24, 4, 8, 0, 0, 0};
        }
    };
    EXPECT_EQ(launch(R"(
type 309 "5550101"
click 209
click 210
expect dialog "CoverDlg"
click 1
click 211
expect dialog "ScheduleDlg"
click 1
click 1
)"),
              LaunchFax);
    EXPECT_EQ(dispatch(),
              commands("\\e[C" + longest + "\r\n\\e[T12/24/126 08:00\\e[D5550101\\e[R"));
}

TEST_F(ChildDialogsTest, ACoverTextThatCannotGoWholeIsNotSentAndTheUserIsTold) {
    childStep = [](const std::string& name) {
        if (name == "CoverDlg") {
            std::memset(Shared.CoverTextBuffer, 'c', CoverTextBufferSize - 1);
        }
    };
    // Another program queues a long sender while the dialog is open.
    const std::string sender(800, 's');
    EXPECT_EQ(launch(R"(
type 309 "5550101"
click 209
click 210
click 1
click 1
expect message "The cover page text does not fit into the fax job with its other commands. Shorten the text, or leave out the cover page." exclamation ok
answer "OK"
expect dialog "Quovel Vudododava"
click 209
click 1
)",
                     "letter.txt", 1,
                     [&sender] { DDEPOKEDESTINATION(sender.c_str(), PokeSender); }),
              LaunchFax);
    EXPECT_EQ(dispatch(), commands("\\e[S" + sender + ScheduledAt + "\\e[D5550101\\e[R"));
}

TEST_F(ChildDialogsTest, TheCoverPageGoesOnlyWithRoomForTheLongestCommandsBehindIt) {
    // The longest recipient a user can type over: its fields as long as the
    // record holds them.
    openTeamPhoneBook();
    const std::string last(19, 'L'), first(19, 'F'), number(29, '9');
    addPerson(last.c_str(), first.c_str(), "", number.c_str(), "22222", "11111");
    closeTeamPhoneBook();
    Shared.HighPriority = 1;
    // Other programs leave room in the command buffer: the cover command
    // with one space (6), and the longest schedule (18), sender (34),
    // priority (6), typed name (43), dial string (42) and end (3) take 152
    // bytes. With one byte less the cover page is refused; with 152 they
    // all go, filling the buffer to its last byte.
    const std::string sender(31, 's');
    const std::string typedOver = "select 206 \"" + last + ", " + first + "\"\ntype 202 \"" + last +
                                  "\"\ntype 200 \"" + sender + "\"\n";
    const std::string behindCover = std::string(ScheduledAt) + "\\e[S" + sender + "\\e[P255\\e[N" +
                                    last + ", " + first + "\\e[D1111122222" + number + "\\e[R";
    struct Case {
        std::size_t room;
        const char* script;
        const char* cover;
    };
    const Case cases[] = {
        {151,
         "click 209\nclick 1\n"
         "expect message \"The cover page text does not fit into the fax job with its other "
         "commands. Shorten the text, or leave out the cover page.\"\nanswer \"OK\"\n"
         "click 209\nclick 1\n",
         ""},
        {152, "click 209\nclick 1\n", "\\e[C \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // A sender command of 693 bytes, and one of the rest.
        const std::string firstPoke(690, 'a');
        const std::string secondPoke(EmbedBufferSize - 1 - c.room - 693 - 3, 'b');
        EXPECT_EQ(launch(typedOver + c.script, "letter.txt", 1,
                         [&] {
                             DDEPOKEDESTINATION(firstPoke.c_str(), PokeSender);
                             DDEPOKEDESTINATION(secondPoke.c_str(), PokeSender);
                         }),
                  LaunchFax);
        const std::string job = dispatch();
        EXPECT_EQ(job,
                  commands("\\e[S" + firstPoke + "\\e[S" + secondPoke + c.cover + behindCover));
        EXPECT_EQ(job.size() == EmbedBufferSize - 1U, c.cover[0] != '\0');
    }
}

TEST_F(ChildDialogsTest, ATypedRecipientAndTheSenderReachTheJobInTheOemCodePage) {
    EXPECT_EQ(launch(R"(
type 200 "Zoë"
type 202 "Müller"
type 309 "1"
click 1
)"),
              LaunchFax);
    EXPECT_EQ(dispatch(),
              commands(std::string(ScheduledAt) + "\\e[SZo\x89\\e[NM\x81ller\\e[D1\\e[R"));
    // The setting keeps the sender as typed, in ANSI.
    EXPECT_EQ(setting("From"), "Zo\xEB");
}

TEST_F(ChildDialogsTest, TheRecipientsThatCannotBeCollectedAreReportedUnderTheHourglass) {
    // The list of the selected entries cannot be allocated: the job goes out
    // with its own commands only, the typed recipient not collected either.
    childStep = [](const std::string& name) {
        if (name == "ScheduleDlg") {
            platform::faults::failNextAllocations(1);
        }
    };
    EXPECT_EQ(launch(R"(
select 206 "[Sales]"
select+ 206 "Smith, John"
type 203 "ACME"
type 309 "5550303"
click 211
click 1
expect cursor arrow
click 1
expect message "Couldn't allocate Destination buffer!" stop ok
expect cursor wait
answer "OK"
)"),
              LaunchFax);
    EXPECT_EQ(platform::ui::currentCursor(), LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(dispatch(), commands(ScheduledAt));

    // Another program registers a list while the dialog is open: it is
    // released, and nothing of the dialog's is collected.
    const DWORD registered[] = {MAKELONG(1, 1), smith};
    EXPECT_EQ(launch(R"(
select 206 "Smith, John"
click 1
expect message "Destination buffer not clear!" stop ok
expect cursor wait
answer "OK"
)",
                     "letter.txt", 1,
                     [&registered] { REGISTERDISPATCH("other", nullptr, registered); }),
              LaunchFax);
    EXPECT_EQ(Shared.DestinationList, nullptr);
    EXPECT_EQ(dispatch(), commands(ScheduledAt));
}

} // namespace
