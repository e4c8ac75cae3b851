// The New Group dialog over a stand-in for the addressing dialog: a group
// made from the selected destination lines, linked on both sides, and the
// names it refuses.
#include <cstring>

#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "handoff/shared_state.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "phonebook_dialog_fixture.h"
#include "platform/faults.h"

namespace {

// Runs the New Group dialog with an owner window that carries the destination list, because the
// members of the new group come from the lines selected there. A test selects lines with
// selectDestination(), plays a script through create(), and then finds the group by name to check
// its members in the store. Lines have to be selected before create(), which returns when the
// dialog has closed. The result is 1 after Ok and 2 after a cancel.
class NewGroupTest : public PhoneBookDialogTest {
  protected:
    void SetUp() override {
        PhoneBookDialogTest::SetUp();
        adams = addPerson("Adams", "Ann");
        baker = addPerson("Baker", "Bob");
        young = addPerson("Young", "Yves");
        board = addGroup("Board", {young});
        // Comes last because the window fills its destination list from the phonebook as it stands
        // at this moment.
        faxDialog = standInParent();
    }

    void selectDestination(const char* text) {
        HWND list = GetDlgItem(faxDialog, IDC_DESTINATIONS);
        // Starting at -1 searches from the first line on.
        const LRESULT line = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
        ASSERT_NE(line, LB_ERR) << text;
        // LB_SETSEL adds to a multiple selection instead of replacing it, so repeated calls build
        // one up.
        SendMessage(list, LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(line), 0));
    }

    INT create(const std::string& script) {
        return run("NewGroupDlg", "fnNewGroupDlg", script, 0, faxDialog);
    }

    // The ID of the group with this name, 0 when there is none.
    WORD groupNamed(const char* name) const {
        for (WORD ordinal = 0; ordinal < Shared.CurrentPhoneBook->GroupCount; ++ordinal) {
            GroupRecord group{};
            group.Id = ordinal;
            // The ordinal passed in group.Id is replaced by the group's own ID, which is what gets
            // returned. The comparison minds letter case, so "Board" and "board" are two groups
            // here.
            if (ReadGroup(Shared.CurrentPhoneBook, TRUE, &group, nullptr) == 0 &&
                std::strcmp(group.GroupName, name) == 0) {
                return group.Id;
            }
        }
        return 0;
    }

    WORD adams = 0, baker = 0, young = 0, board = 0;
    HWND faxDialog = 0;
};

TEST_F(NewGroupTest, TheSelectedPersonsBecomeMembersOnBothSides) {
    selectDestination("Adams, Ann");
    selectDestination("Young, Yves");
    selectDestination("[Board]"); // a group line: no person, so not linked
    const INT result = create(R"(
expect dialog "New Group"
type 403 "Sales"
click 1
)");
    EXPECT_EQ(result, 1);
    const WORD sales = groupNamed("Sales");
    ASSERT_NE(sales, 0);
    EXPECT_EQ(membersOf(sales), (std::vector<WORD>{adams, young}));
    WORD groups[2] = {};
    // Young was in Board already, so Sales comes second in the list; Baker, who was not selected,
    // must be in no group.
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, young, 0, 2, groups), 2);
    EXPECT_EQ(groups[1], sales);
    EXPECT_EQ(ListPersonGroups(Shared.CurrentPhoneBook, baker, 0, 0, nullptr), 0);
}

TEST_F(NewGroupTest, WithNothingSelectedTheGroupHasNoMembers) {
    EXPECT_EQ(create("type 403 \"Empty\"\nclick 1\n"), 1);
    ASSERT_NE(groupNamed("Empty"), 0);
    EXPECT_TRUE(membersOf(groupNamed("Empty")).empty());
}

TEST_F(NewGroupTest, ANameIsRefusedWhenEmptyOrExactlyAStoredOne) {
    selectDestination("Baker, Bob");
    // Letter case counts here: "board" is new.
    const INT result = create(R"(
click 1
expect dialog "New Group"
expect beeps 1
expect focus 403
type 403 "Board"
click 1
expect message "Group already exists, please select different name." exclamation ok
answer "OK"
expect dialog "New Group"
expect focus 403
# The refused name is selected: typing replaces it.
key b
expect text 403 "b"
type 403 "board"
click 1
)");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messageOwners(), std::vector<std::string>{"New Group"});
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Board", "board"}));
    EXPECT_EQ(membersOf(groupNamed("board")), std::vector<WORD>{baker});
}

TEST_F(NewGroupTest, TheNameFieldTakesAtMost31Characters) {
    // Each character past the 31st is refused with a beep.
    create("type 403 \"A group name longer than thirty-one characters\"\n"
           "expect text 403 \"A group name longer than thirty\"\nexpect beeps 15\nclick 1\n");
    EXPECT_NE(groupNamed("A group name longer than thirty"), 0);
}

TEST_F(NewGroupTest, CancelWritesNothing) {
    selectDestination("Baker, Bob");
    EXPECT_EQ(create("type 403 \"Sales\"\nclick 2\n"), 2);
    EXPECT_EQ(groupNames(), std::vector<std::string>{"Board"});
}

TEST_F(NewGroupTest, AWriteThatFailsIsToldAndTheDialogStaysOpen) {
    selectDestination("Baker, Bob");
    platform::faults::failNextWrites(1);
    // The typed name survives the failure, so the user could try again; the script leaves with Esc
    // instead, hence the result 2.
    const INT result = create(R"(
type 403 "Sales"
click 1
expect message "pb write failed miserably!\r\n" stop ok
answer "OK"
expect dialog "New Group"
expect text 403 "Sales"
key Esc
)");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(messageOwners(), std::vector<std::string>{"New Group"});
    EXPECT_EQ(groupNames(), std::vector<std::string>{"Board"});
}

TEST_F(NewGroupTest, WithoutMemoryForTheSelectionNoGroupIsWritten) {
    selectDestination("Baker, Bob");
    platform::faults::failNextAllocations(1);
    const INT result = create(R"(
type 403 "Sales"
click 1
expect message "error: Mem Alloc Failed!" stop ok
answer "OK"
)");
    // The dialog closes by itself after the message, with the same result as a success. That no
    // group was written shows just in the unchanged names.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messageOwners(), std::vector<std::string>{"none"});
    EXPECT_EQ(groupNames(), std::vector<std::string>{"Board"});
}

} // namespace
