// The dialogs on a phonebook of more persons than an INT counts: a person
// whose line lies past 32,767 is the one a job, the editor and Group
// Entry act on, as on the first lines.
#include <cstdio>
#include <string>
#include <vector>

#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "platform/clock.h"

namespace {

// Every job of these tests carries the time of the fixed clock.
constexpr const char* ScheduledAt = "\\e[T03/14/126 09:05";
constexpr int Persons = 33000;

class LongListsTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        platform::clock::set({2026, 3, 14, 0}, {9, 5, 30, 0});
        PhoneBookDialogTest::SetUp();
        team = addGroup("Team");
        // "Person 00000" on, fax number "555" and the same digits: in one
        // change, as an import writes them.
        ASSERT_TRUE(BeginPhoneBookChange(Shared.CurrentPhoneBook));
        for (int i = 0; i < Persons; ++i) {
            char last[16];
            char fax[16];
            std::snprintf(last, sizeof last, "Person %05d", i);
            std::snprintf(fax, sizeof fax, "555%05d", i);
            ids.push_back(addPerson(last, "", "", fax));
        }
        ASSERT_TRUE(EndPhoneBookChange(Shared.CurrentPhoneBook, TRUE));
    }

    static std::string recipient(int person) {
        char text[64];
        std::snprintf(text, sizeof text, "\\e[NPerson %05d\\e[D555%05d\\e[R", person, person);
        return text;
    }

    WORD team = 0;
    std::vector<WORD> ids; // of person i
};

// "[Team]" is line 0 of the destination list, so person i is on line i + 1.
TEST_F(LongListsTest, FaxDocumentAddressesExactlyThePersonsSelectedPastLine32767) {
    EXPECT_EQ(launch(R"(
select 206 "Person 32800"
expect caret 206 "Person 32800"
expect text 202 "Person 32800"
expect text 309 "55532800"
select+ 206 "Person 32999"
select+ 206 "Person 00007"
expect selected 206 "Person 00007" "Person 32800" "Person 32999"
click 1
)"),
              1);
    EXPECT_EQ(dispatch(), commands(std::string(ScheduledAt) + recipient(7) + recipient(32800) +
                                   recipient(32999)));
}

TEST_F(LongListsTest, TheEditorOpensOnAndUpdatesThePersonSelectedPastLine32767) {
    EXPECT_EQ(launch(R"(
select 206 "Person 32900"
click 208
expect dialog "Edit PhoneBook Information"
expect selected 302 "Person 32900"
expect text 309 "55532900"
type 309 "5550000"
click 208
expect selected 302 "Person 32900"
click 1
expect dialog "Quovel Vudododava"
expect selected 206 "Person 32900"
expect text 309 "5550000"
click 1
)"),
              1);
    EXPECT_EQ(dispatch(),
              commands(std::string(ScheduledAt) + "\\e[NPerson 32900\\e[D5550000\\e[R"));
    reopenPhoneBook();
    EXPECT_STREQ(readPerson(ids[32900]).FaxNumber, "5550000");
    EXPECT_STREQ(readPerson(ids[32901]).FaxNumber, "55532901");
}

// Group Entry's Available list holds every person; the selected lines
// past 32,767 become members by their IDs, and one goes back.
TEST_F(LongListsTest, GroupEntryLinksThePersonsSelectedPastLine32767) {
    run("GroupDlg", "fnGroupDlg", R"(
expect text 406 "Team"
select 401 "Person 32800"
select+ 401 "Person 32999"
click 207
expect items 402 "Person 32800" "Person 32999"
select 402 "Person 32999"
click 407
expect items 402 "Person 32800"
select 401 "Person 32999"
select+ 401 "Person 32998"
click 207
expect items 402 "Person 32800" "Person 32998" "Person 32999"
key Esc
)");
    EXPECT_EQ(membersOf(team), (std::vector<WORD>{ids[32800], ids[32998], ids[32999]}));
}

} // namespace
