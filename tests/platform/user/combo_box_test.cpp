// Combo boxes: the list messages, the text of the field, the two
// notifications, which follow the user's choices and typing only, and the
// dropped list's scrolling.
#include <gtest/gtest.h>

#include <utility>

#include "control_harness.h"
#include "temp_workstation.h"

namespace {

using namespace harness;
namespace ui = platform::ui;

class ComboBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { load(); }
    TempWorkstation workstation;
};

TEST_F(ComboBoxTest, ListMessagesAndTheTextOfTheField) {
    run("Controls", {[](HWND d) {
            for (const char* name : {"System", "general", "Personal"}) {
                const LRESULT at = sendText(d, DropList, CB_ADDSTRING, 0, name);
                send(d, DropList, CB_SETITEMDATA, static_cast<WPARAM>(at), 70000 + at);
            }
            char text[32];
            EXPECT_EQ(send(d, DropList, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 7);
            EXPECT_STREQ(text, "general");
            EXPECT_EQ(send(d, DropList, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), CB_ERR);
            EXPECT_EQ(sendText(d, DropList, CB_FINDSTRINGEXACT, 0, "SYSTEM"), 2);
            EXPECT_EQ(sendText(d, DropList, CB_FINDSTRINGEXACT, 0, "Syst"), CB_ERR);
            EXPECT_EQ(send(d, DropList, CB_GETITEMDATA, 2), 70000);
            EXPECT_EQ(send(d, DropList, CB_GETCURSEL), CB_ERR);
            EXPECT_EQ(send(d, DropList, CB_SETCURSEL, 1), 1);
            EXPECT_EQ(textOf(d, DropList), "Personal");
            EXPECT_EQ(sendText(d, DropList, WM_SETTEXT, 0, "other"), CB_ERR);

            sendText(d, EditCombo, CB_ADDSTRING, 0, "zeta");
            sendText(d, EditCombo, CB_ADDSTRING, 0, "alpha");
            EXPECT_EQ(send(d, EditCombo, CB_GETCOUNT), 2);
            EXPECT_EQ(sendText(d, EditCombo, CB_FINDSTRINGEXACT, 0, "ZETA"), 0); // unsorted
            SetDlgItemText(d, EditCombo, "typed");
            EXPECT_EQ(textOf(d, EditCombo), "typed");
            send(d, EditCombo, CB_RESETCONTENT);
            EXPECT_EQ(textOf(d, EditCombo), "");
            EXPECT_EQ(send(d, EditCombo, CB_GETCOUNT), 0);
            EXPECT_TRUE(notifications.empty());
        }});
}

TEST_F(ComboBoxTest, UserChoicesAndTypingNotify) {
    run("Controls", {[](HWND d) {
                         for (const char* name : {"b", "a", "c"}) {
                             sendText(d, DropList, CB_ADDSTRING, 0, name);
                             sendText(d, EditCombo, CB_ADDSTRING, 0, name);
                         }
                         // Open the list with the arrow, pick line 2.
                         ui::click(GetDlgItem(d, DropList), {57, 1});
                         clickItem(d, DropList, 2);
                     },
                     [](HWND d) {
                         EXPECT_EQ(send(d, DropList, CB_GETCURSEL), 2);
                         EXPECT_EQ(send(d, DropList, CB_GETDROPPEDSTATE), FALSE);
                         ui::pressKey(VK_UP, ui::NoModifier);
                         ui::pressKey(VK_DOWN, ui::Alt);
                     },
                     [](HWND d) {
                         EXPECT_EQ(textOf(d, DropList), "b");
                         EXPECT_EQ(send(d, DropList, CB_GETDROPPEDSTATE), TRUE);
                         clickControl(d, EditCombo);
                         typeText("xy");
                         ui::pressKey(VK_BACK, ui::NoModifier, 8);
                     },
                     [](HWND d) {
                         EXPECT_EQ(textOf(d, EditCombo), "x");
                         const std::vector<std::string> expected{"30:7", "30:1", "30:1", "30:7",
                                                                 "31:5", "31:5", "31:5"};
                         EXPECT_EQ(notifications, expected);
                     }});
}

TEST_F(ComboBoxTest, KeysThatLeaveTheSelectionInPlaceDoNotNotify) {
    run("Controls",
        {[](HWND d) {
             for (const char* name : {"General", "Personal", "System"}) {
                 sendText(d, DropList, CB_ADDSTRING, 0, name);
             }
             send(d, DropList, CB_SETCURSEL, 0);
             SetFocus(GetDlgItem(d, DropList));
             ui::pressKey(VK_UP, ui::NoModifier); // already on the first line
             ui::pressKey('G', ui::NoModifier, 'g');
             ui::pressKey(VK_DOWN, ui::NoModifier);
         },
         [](HWND d) {
             EXPECT_EQ(textOf(d, DropList), "Personal");
             EXPECT_EQ(notifications, std::vector<std::string>{"30:1"});
             // Choosing the selected line again with the mouse still tells.
             ui::click(GetDlgItem(d, DropList), {57, 1});
             clickItem(d, DropList, 1);
         },
         [](HWND) {
             EXPECT_EQ(notifications, (std::vector<std::string>{"30:1", "30:7", "30:1"}));
         }});
}

// Home and End pick the first and last item of a drop-down list, PgUp and
// PgDn move by the list's rows less one (it shows four: by three), open or
// closed, telling CBN_SELCHANGE when the selection moves; in a drop-down
// Home and End move in the field and leave the selection alone.
TEST_F(ComboBoxTest, HomeEndAndThePageKeysPickItems) {
    struct Case {
        INT combo;
        INT selected; // by CB_SETCURSEL before the key; -1 for none
        bool dropped;
        WPARAM key;
        INT expected;
        bool notifies;
    };
    const std::vector<Case> cases = {
        {DropList, 0, false, VK_END, 7, true},    {DropList, 7, false, VK_HOME, 0, true},
        {DropList, -1, false, VK_HOME, 0, true},  {DropList, -1, false, VK_END, 7, true},
        {DropList, 7, false, VK_END, 7, false},   {DropList, 0, false, VK_HOME, 0, false},
        {DropList, 0, false, VK_NEXT, 3, true},   {DropList, 6, false, VK_NEXT, 7, true},
        {DropList, 7, false, VK_NEXT, 7, false},  {DropList, 5, false, VK_PRIOR, 2, true},
        {DropList, 0, false, VK_PRIOR, 0, false}, {DropList, 2, true, VK_END, 7, true},
        {DropList, 4, true, VK_HOME, 0, true},    {DropList, 2, true, VK_PRIOR, 0, true},
        {EditCombo, 0, false, VK_NEXT, 3, true},  {EditCombo, 7, true, VK_PRIOR, 4, true},
        {EditCombo, 2, false, VK_END, 2, false},  {EditCombo, 2, true, VK_HOME, 2, false},
    };
    std::vector<Step> steps = {[](HWND d) {
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
            sendText(d, DropList, CB_ADDSTRING, 0, name);
            sendText(d, EditCombo, CB_ADDSTRING, 0, name);
        }
    }};
    for (const Case& c : cases) {
        steps.push_back([c](HWND d) {
            notifications.clear();
            send(d, c.combo, CB_SETCURSEL, static_cast<WPARAM>(c.selected));
            SetFocus(GetDlgItem(d, c.combo));
            send(d, c.combo, CB_SHOWDROPDOWN, c.dropped ? TRUE : FALSE);
            ui::pressKey(c.key, ui::NoModifier);
        });
        steps.push_back([c](HWND d) {
            SCOPED_TRACE("combo " + std::to_string(c.combo) + ", item " +
                         std::to_string(c.selected) + (c.dropped ? " dropped" : " closed") +
                         ", key " + std::to_string(c.key));
            EXPECT_EQ(send(d, c.combo, CB_GETCURSEL), c.expected);
            EXPECT_EQ(send(d, c.combo, CB_GETDROPPEDSTATE), c.dropped ? TRUE : FALSE);
            const std::string told = std::to_string(c.combo) + ":1";
            EXPECT_EQ(notifications,
                      c.notifies ? std::vector<std::string>{told} : std::vector<std::string>{});
        });
    }
    steps.push_back([](HWND d) {
        // The drop-down's Home and End moved the caret in its field ("c").
        send(d, EditCombo, CB_SETCURSEL, 2);
        SetFocus(GetDlgItem(d, EditCombo));
        ui::pressKey(VK_END, ui::NoModifier);
    });
    steps.push_back([](HWND d) {
        EXPECT_EQ(send(d, EditCombo, CB_GETEDITSEL), MAKELONG(1, 1));
        ui::pressKey(VK_HOME, ui::NoModifier);
    });
    steps.push_back([](HWND d) { EXPECT_EQ(send(d, EditCombo, CB_GETEDITSEL), MAKELONG(0, 0)); });
    run("Controls", steps);
}

// The dropped list shows four lines under the field and scrolls the least
// that shows the selection: by message, by key and by a click on a line
// brought into view; a click on a row picks the line shown there.
TEST_F(ComboBoxTest, TheDroppedListScrollsTheLeastThatShowsTheSelection) {
    const auto topOf = [](HWND d) { return ui::describeWindow(GetDlgItem(d, DropList)).topIndex; };
    run("Controls",
        {[topOf](HWND d) {
             for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
                 sendText(d, DropList, CB_ADDSTRING, 0, name);
             }
             const std::vector<std::pair<WPARAM, INT>> selections = {
                 {6, 3}, {4, 3}, {1, 1}, {2, 1}, {4, 1}, {WPARAM(-1), 1}, {7, 4}, {0, 0}};
             for (const auto& [index, top] : selections) {
                 SCOPED_TRACE("CB_SETCURSEL " + std::to_string(static_cast<INT>(index)));
                 send(d, DropList, CB_SETCURSEL, index);
                 EXPECT_EQ(topOf(d), top);
             }
             SetFocus(GetDlgItem(d, DropList));
             ui::pressKey(VK_F4, ui::NoModifier);
             clickItem(d, DropList, 6); // scrolls line 6 into view, then clicks it
         },
         [topOf](HWND d) {
             EXPECT_EQ(send(d, DropList, CB_GETCURSEL), 6);
             EXPECT_EQ(topOf(d), 3);
             ui::pressKey(VK_F4, ui::NoModifier);
             ui::click(GetDlgItem(d, DropList), {4, 17}); // the list's second row
         },
         [topOf](HWND d) {
             EXPECT_EQ(send(d, DropList, CB_GETCURSEL), 4);
             ui::pressKey(VK_UP, ui::NoModifier);
             ui::pressKey(VK_UP, ui::NoModifier);
         },
         [topOf](HWND d) {
             EXPECT_EQ(send(d, DropList, CB_GETCURSEL), 2);
             EXPECT_EQ(topOf(d), 2);
             ui::pressKey(VK_NEXT, ui::NoModifier);
         },
         [topOf](HWND d) {
             EXPECT_EQ(send(d, DropList, CB_GETCURSEL), 5);
             EXPECT_EQ(topOf(d), 2);
             send(d, DropList, CB_RESETCONTENT);
             EXPECT_EQ(topOf(d), 0);
         }});
}

} // namespace
