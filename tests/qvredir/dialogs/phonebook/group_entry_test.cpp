// The Group Entry dialog driven by scripts: the shown group's members and
// the other persons, adding and removing members, removing the group,
// creating one under a typed name, and picking one as the destination.
#include <algorithm>
#include <cstring>
#include <functional>

#include "dialogs/phonebook/group_lists.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "platform/desktop.h"
#include "platform/faults.h"

namespace {

// Runs the Group Entry dialog over a phonebook of four persons and two groups, and checks both
// what the script sees on the screen and what the store holds afterwards. SetUp stores the records
// and keeps their IDs for the comparisons. groups() plays one script to its end and hands back the
// dialog's result; hourglassesDuring() wraps it to count cursor changes. A fault for a dialog run
// is armed before the dialog opens, so its count has to allow for what the opening itself uses,
// and it is cleared before the store is checked.
class GroupEntryTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        PhoneBookDialogTest::SetUp();
        adams = addPerson("Adams", "Ann");
        baker = addPerson("Baker", "Bob");
        carter = addPerson("Carter", "Cy");
        young = addPerson("Young", "Yves");
        // Sales is stored before Board, so the stored order that groupNames() gives differs from
        // the sorted order in the combo box, and a mix-up of the two shows.
        sales = addGroup("Sales", {adams, baker});
        board = addGroup("Board", {young});
        // A known text, so that a test can tell a name written by the dialog from one left alone.
        std::strcpy(Shared.NewEntryName, "before");
    }

    INT groups(const std::string& script) { return run("GroupDlg", "fnGroupDlg", script); }

    // How often the hourglass was set while the script ran; the cursor is
    // not the hourglass afterwards.
    long hourglassesDuring(const std::string& script) {
        // The history may already hold the cursors of earlier runs, as in the test that plays
        // several scripts; what comes after this position belongs to this run.
        const std::size_t before = platform::ui::cursorHistory().size();
        groups(script);
        const auto& cursors = platform::ui::cursorHistory();
        EXPECT_NE(platform::ui::currentCursor(), platform::ui::waitCursor());
        return std::count(cursors.begin() + static_cast<long>(before), cursors.end(),
                          platform::ui::waitCursor());
    }

    WORD adams = 0, baker = 0, carter = 0, young = 0, sales = 0, board = 0;
};

TEST_F(GroupEntryTest, ShowsTheFirstGroupWithItsMembersApartFromTheOthers) {
    const INT result = groups(R"(
expect dialog "Group Entry"
expect items 406 "Board" "Sales"
expect text 406 "Board"
expect items 402 "Young, Yves"
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy"
combo 406 "Sales"
expect items 402 "Adams, Ann" "Baker, Bob"
expect items 401 "Carter, Cy" "Young, Yves"
key Esc
)");
    // Esc gives 1 just as picking a group does, so the untouched NewEntryName is what shows that
    // nothing was picked.
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(Shared.NewEntryName, "before");
    EXPECT_EQ(Shared.HelpContext, 262U);
}

TEST_F(GroupEntryTest, APhoneBookWithoutGroupsShowsEveryPersonAsAvailable) {
    DeleteGroup(Shared.CurrentPhoneBook, sales);
    DeleteGroup(Shared.CurrentPhoneBook, board);
    // With no group to show there is nothing Add could add to: clicking it must leave the four
    // persons where they are.
    groups(R"(
expect items 406
expect items 402
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy" "Young, Yves"
click 207
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy" "Young, Yves"
key Esc
)");
}

TEST_F(GroupEntryTest, AddAndRemoveMoveMembersUnderTheHourglass) {
    const long hourglasses = hourglassesDuring(R"(
combo 406 "Sales"
click 207
expect items 402 "Adams, Ann" "Baker, Bob"
select 401 "Carter, Cy"
select+ 401 "Young, Yves"
click 207
expect items 402 "Adams, Ann" "Baker, Bob" "Carter, Cy" "Young, Yves"
expect items 401
select 402 "Adams, Ann"
select+ 402 "Young, Yves"
click 407
expect items 402 "Baker, Bob" "Carter, Cy"
expect items 401 "Adams, Ann" "Young, Yves"
key Esc
)");
    // Sales goes from Adams, Baker to Adams, Baker, Carter, Young, and then loses the first and
    // the last again.
    EXPECT_EQ(membersOf(sales), (std::vector<WORD>{baker, carter}));
    // With room for 0 IDs and no array the call just reports the number of groups. It must be 0:
    // Remove has to undo the link on the person's side too.
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, adams, 0, 0, nullptr), 0);
    // Young stays a member of Board.
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, young, 0, 0, nullptr), 1);
    // The script presses Add twice, the first time with nobody selected, and Remove once.
    EXPECT_EQ(hourglasses, 3);
}

TEST_F(GroupEntryTest, MembersTheStoreKeepsStayOutOfTheAvailableList) {
    platform::faults::failNextWrites(1);
    // After the refused write the lists must follow the store and not the request: Adams is still
    // a member, so showing her as available would be wrong.
    groups(R"(
combo 406 "Sales"
select 402 "Adams, Ann"
click 407
expect items 402 "Adams, Ann" "Baker, Bob"
expect items 401 "Carter, Cy" "Young, Yves"
key Esc
)");
    platform::faults::clear();
    EXPECT_EQ(membersOf(sales), (std::vector<WORD>{adams, baker}));
}

TEST_F(GroupEntryTest, AMemberListWithoutMemoryIsEmptyRatherThanAnotherGroups) {
    // A bare list box, filled directly, lets the one failed allocation fall inside FillMemberList
    // instead of in the opening of a dialog.
    HWND list = CreateWindow("LISTBOX", "", WS_POPUP | LBS_SORT, 0, 0, 96, 64, 0, 0, 0, nullptr);
    FillMemberList(list, sales, TRUE);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    platform::faults::failNextAllocations(1);
    FillMemberList(list, board, TRUE);
    platform::faults::clear();
    // The list held the two members of Sales, and Board has one. A count of 2 would mean stale
    // lines shown under the wrong group.
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    DestroyWindow(list);
}

// The messages of the group commands, each owned by the dialog but the
// failed allocation, and never under the hourglass, which shows only
// while the phonebook is at work. The cases run in order on one phonebook.
TEST_F(GroupEntryTest, TheHourglassShowsTheWorkAndNeverAQuestion) {
    // One run: the fault armed just before it, its script, the hourglasses it should cause, and
    // the caption of each message box's owner in the order shown.
    struct Case {
        std::function<void()> fault;
        const char* script;
        long hourglasses;
        std::vector<std::string> owners;
    };
    // Each case starts from what the earlier ones left. The second removes Board, so the third
    // finds just Sales and adds Drivers, and the fourth adds Movers at its second attempt.
    // Changing the order breaks the expected lists.
    const Case cases[] = {
        // Opening takes two blocks (Board's members, and their IDs to leave
        // the Available list); Add wants the third.
        {[] { platform::faults::failNextAllocations(1, 2); },
         R"(
select 401 "Adams, Ann"
click 207
expect message "error: Mem Alloc Failed!" stop ok
expect cursor arrow
answer "OK"
expect items 402 "Young, Yves"
key Esc
)",
         1,
         {"none"}},
        {[] {},
         R"(
click 407
expect message "Do you want to remove the Group?" question yesno
expect cursor arrow
answer "No"
click 407
answer "Yes"
expect items 406 "Sales"
key Esc
)",
         1,
         {"Group Entry", "Group Entry"}},
        {[] {},
         R"(
type 406 "sales"
click 1
expect message "Group already exists, please select different name." exclamation ok
expect cursor arrow
answer "OK"
type 406 "Drivers"
click 1
expect items 406 "Drivers" "Sales"
key Esc
)",
         1,
         {"Group Entry"}},
        // A group the phonebook refuses: told, and the next Ok tries again.
        {[] { platform::faults::failNextWrites(1); },
         R"(
type 406 "Movers"
click 1
expect message "pb write failed miserably!\r\n" stop ok
expect cursor arrow
answer "OK"
expect items 406 "Drivers" "Sales"
click 1
expect items 406 "Drivers" "Movers" "Sales"
expect text 406 "Movers"
key Esc
)",
         2,
         {"Group Entry"}},
    };
    for (const Case& c : cases) {
        c.fault();
        // The count follows the work and not the clicks. In the second case Remove is clicked
        // twice but answered with Yes once, which gives 1; in the last the refused write and the
        // retry both count, which gives 2.
        EXPECT_EQ(hourglassesDuring(c.script), c.hourglasses) << c.script;
        // A fault that was not used up must not reach the next case.
        platform::faults::clear();
        EXPECT_EQ(messageOwners(), c.owners) << c.script;
    }
}

TEST_F(GroupEntryTest, RemoveWithoutSelectedMembersAsksToRemoveTheGroup) {
    // The question carries the group's name as its caption, which tells the script what would go.
    // After each Yes the dialog moves on to a group that is left, or to empty lists when there is
    // none.
    const INT result = groups(R"(
combo 406 "Sales"
click 407
expect message "Do you want to remove the Group?" question yesno
expect dialog "Sales"
answer "No"
expect items 406 "Board" "Sales"
click 407
answer "Yes"
expect items 406 "Board"
expect text 406 "Board"
expect items 402 "Young, Yves"
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy"
click 407
answer "Yes"
expect items 406
expect items 402
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy" "Young, Yves"
key Esc
)");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(groupNames().empty());
    // Deleting Board has to remove the link from its member as well.
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, young, 0, 0, nullptr), 0);
}

TEST_F(GroupEntryTest, RemoveWithoutMemoryForTheSelectedMembersSaysSoAndChangesNothing) {
    // Opening takes two blocks; Remove wants the third for the selection.
    platform::faults::failNextAllocations(1, 2);
    // A selection that could not be collected must not pass for an empty one, which would lead to
    // the question about removing the whole group.
    groups(R"(
select 402 "Young, Yves"
click 407
expect message "error: Mem Alloc Failed!" stop ok
answer "OK"
expect dialog "Group Entry"
expect items 406 "Board" "Sales"
expect items 402 "Young, Yves"
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy"
key Esc
)");
    platform::faults::clear();
    EXPECT_EQ(messageOwners(), std::vector<std::string>{"none"});
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Sales", "Board"}));
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, young, 0, 0, nullptr), 1);
}

TEST_F(GroupEntryTest, TheRemovedGroupIsTheShownOneWhenAnotherDiffersOnlyInCase) {
    // New Group lets "sales" in beside "Sales"; whichever of the two is
    // shown is the one that goes.
    for (const char* shown : {"Sales", "sales"}) {
        // The ordinal stays 0, because the remaining groups move down after each deletion. Reading
        // by ordinal puts the group's real ID into the record, and that is what DeleteGroup takes.
        for (WORD ordinal = 0; Shared.CurrentPhoneBook->GroupCount > 0;) {
            GroupRecord group{};
            group.Id = ordinal;
            ReadGroup(Shared.CurrentPhoneBook, TRUE, &group, nullptr);
            DeleteGroup(Shared.CurrentPhoneBook, group.Id);
        }
        // Written straight to the store, since the Group Entry dialog refuses a name that differs
        // just in case.
        addGroup("Sales");
        addGroup("sales");
        groups(std::string("combo 406 \"") + shown + "\"\nclick 407\nexpect dialog \"" + shown +
               "\"\nanswer \"Yes\"\nkey Esc\n");
        const std::string other = shown[0] == 'S' ? "sales" : "Sales";
        EXPECT_EQ(groupNames(), std::vector<std::string>{other}) << shown;
    }
}

TEST_F(GroupEntryTest, ATypedNameCreatesAGroupAndASecondOkPicksIt) {
    // Typing makes Ok create: the first click stores Drivers and keeps the dialog open on it, and
    // the second picks the group and closes.
    const INT result = groups(R"(
type 406 "Drivers"
click 1
expect dialog "Group Entry"
expect items 406 "Board" "Drivers" "Sales"
expect text 406 "Drivers"
expect items 402
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy" "Young, Yves"
select 401 "Carter, Cy"
click 207
expect items 402 "Carter, Cy"
click 1
)");
    EXPECT_EQ(result, 1);
    // A picked group is handed over in brackets, the form its line has in the destination list.
    EXPECT_STREQ(Shared.NewEntryName, "[Drivers]");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Sales", "Board", "Drivers"}));
}

TEST_F(GroupEntryTest, ATypedNameIsRefusedWhenAGroupHasItInAnyCase) {
    // The limit is 39 characters, so the last 9 of the typed name are refused. With the beep for
    // the empty name before it that makes 10, as beeps are counted over the whole script.
    const INT result = groups(R"(
type 406 "SALES"
click 1
expect message "Group already exists, please select different name." exclamation ok
answer "OK"
# Choosing a group from the list does not end the creation mode.
combo 406 "Board"
click 1
expect message "Group already exists, please select different name." exclamation ok
answer "OK"
type 406 ""
click 1
expect dialog "Group Entry"
expect beeps 1
# Typing stops where a group name ends.
type 406 "A group name of more than thirty-nine characters"
expect text 406 "A group name of more than thirty-nine c"
expect beeps 10
click 1
click 1
)");
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(Shared.NewEntryName, "[A group name of more than thirty-nine c]");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Sales", "Board",
                                                      "A group name of more than thirty-nine c"}));
}

TEST_F(GroupEntryTest, OkPicksTheShownGroupAndCancelKeepsTheName) {
    EXPECT_EQ(groups("combo 406 \"Sales\"\nkey Enter\n"), 1);
    EXPECT_STREQ(Shared.NewEntryName, "[Sales]");
    std::strcpy(Shared.NewEntryName, "before");
    EXPECT_EQ(groups("combo 406 \"Sales\"\nclick 2\n"), 1);
    EXPECT_STREQ(Shared.NewEntryName, "before");
}

TEST_F(GroupEntryTest, PersonsWithTheSameDisplayTextAreStillTwoPersons) {
    // The twin is not in Board, so at first each list shows one "Young, Yves". Telling persons
    // apart by their text would hide the twin or add the wrong one.
    const WORD twin = addPerson("Young", "Yves");
    groups(R"(
expect items 402 "Young, Yves"
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy" "Young, Yves"
select 401 "Young, Yves"
click 207
expect items 402 "Young, Yves" "Young, Yves"
expect items 401 "Adams, Ann" "Baker, Bob" "Carter, Cy"
key Esc
)");
    EXPECT_EQ(membersOf(board), (std::vector<WORD>{young, twin}));
}

} // namespace
