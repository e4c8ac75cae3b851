// The editing dialogs reached from the addressing dialog, as a user goes:
// the editor on the selected person, Add Entry from the typed recipient,
// a group made from selected lines and then picked as the destination;
// and the job that the fax printer driver writes afterwards.
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "platform/clock.h"

namespace {

// Every job of these tests carries the time of the fixed clock.
constexpr const char* ScheduledAt = "\\e[T03/14/126 09:05";

class RoadsTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        platform::clock::set({2026, 3, 14, 0}, {9, 5, 30, 0});
        PhoneBookDialogTest::SetUp();
        adams = addPerson("Adams", "Ann", "", "5550101");
        baker = addPerson("Baker", "Bob", "", "5550202");
        young = addPerson("Young", "Yves", "", "5550303");
        aces = addGroup("Aces", {young});
    }

    WORD adams = 0, baker = 0, young = 0, aces = 0;
};

TEST_F(RoadsTest, TheEditorOpensOnTheSelectedPersonBehindAGroupLine) {
    // "[Aces]" sorts before every person, so the list index of Baker is
    // not his index in the editor's list; his ID is.
    EXPECT_EQ(launch(R"(
expect items 206 "[Aces]" "Adams, Ann" "Baker, Bob" "Young, Yves"
select 206 "Baker, Bob"
click 208
expect dialog "Edit PhoneBook Information"
expect selected 302 "Baker, Bob"
expect text 309 "5550202"
type 202 "Zimmer"
click 208
click 1
expect dialog "Quovel Vudododava"
expect items 206 "[Aces]" "Adams, Ann" "Young, Yves" "Zimmer, Bob"
expect selected 206 "Zimmer, Bob"
expect text 202 "Zimmer"
key F1
expect help 261
click 2
)"),
              2);
    reopenPhoneBook();
    EXPECT_STREQ(readPerson(baker).LastName, "Zimmer");
}

TEST_F(RoadsTest, AddEntryTurnsTheTypedRecipientIntoAPersonWhoGetsTheFax) {
    EXPECT_EQ(launch(R"(
type 202 "Smith"
type 201 "John"
type 312 "49"
type 313 "030"
type 309 "5550404"
click 207
expect dialog "Add Entry"
expect text 202 "Smith"
expect text 312 "49"
expect text 309 "5550404"
type 203 "ACME"
click 1
expect dialog "Quovel Vudododava"
expect items 206 "[Aces]" "Adams, Ann" "Baker, Bob" "Smith, John" "Young, Yves"
expect selected 206 "Smith, John"
click 1
)"),
              1);
    EXPECT_EQ(dispatch(),
              commands(std::string(ScheduledAt) + "\\e[NJohn Smith\\e[D490305550404\\e[R"));
}

// The line selected after a person was added is the new person's, found
// by its ID: also where an older person has the same display text, and
// where the text is empty. Added by Add Entry or in the editor.
TEST_F(RoadsTest, TheNewPersonIsSelectedByItsIdAndFaxed) {
    const std::string typed = "type 202 \"Baker\"\ntype 201 \"Bob\"\n";
    struct Case {
        std::string adding;
        const char* line;
        const char* number;
        const char* job;
    };
    const Case cases[] = {
        {typed + "type 309 \"9999999\"\nclick 207\nexpect dialog \"Add Entry\"\nclick 1\n",
         "Baker, Bob", "9999999", "\\e[NBob Baker\\e[D9999999\\e[R"},
        {typed + "click 208\nexpect dialog \"Edit PhoneBook Information\"\ntype 202 \"Baker\"\n"
                 "type 201 \"Bob\"\ntype 309 \"8888888\"\nclick 207\nclick 1\n",
         "Baker, Bob", "8888888", "\\e[NBob Baker\\e[D8888888\\e[R"},
        {"type 309 \"7777777\"\nclick 207\nclick 1\n", "", "7777777", "\\e[D7777777\\e[R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(launch(c.adding + "expect dialog \"Quovel Vudododava\"\nexpect selected 206 \"" +
                         c.line + "\"\nexpect text 309 \"" + c.number + "\"\nclick 1\n"),
                  1);
        EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + c.job));
    }
}

TEST_F(RoadsTest, AGroupMadeFromSelectedLinesIsPickedAndFaxedToEveryMember) {
    EXPECT_EQ(launch(R"(
select 206 "Adams, Ann"
select+ 206 "Baker, Bob"
select+ 206 "[Aces]"
click 406
expect message "Create New Group?"
expect dialog "New Group"
answer "Yes"
expect dialog "New Group"
type 403 "Team"
click 1
expect dialog "Quovel Vudododava"
expect items 206 "[Aces]" "[Team]" "Adams, Ann" "Baker, Bob" "Young, Yves"
expect selected 206
click 406
expect dialog "Group Entry"
combo 406 "Team"
expect items 402 "Adams, Ann" "Baker, Bob"
select 401 "Young, Yves"
click 207
expect items 402 "Adams, Ann" "Baker, Bob" "Young, Yves"
click 1
expect dialog "Quovel Vudododava"
expect selected 206 "[Team]"
click 1
)"),
              1);
    EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + "\\e[NAnn Adams\\e[D5550101\\e[R"
                                                              "\\e[NBob Baker\\e[D5550202\\e[R"
                                                              "\\e[NYves Young\\e[D5550303\\e[R"));
    reopenPhoneBook();
    // Both sides of each link: Young is in Aces and in the new group.
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, young, 0, 0, nullptr), 2);
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, adams, 0, 0, nullptr), 1);
}

} // namespace
