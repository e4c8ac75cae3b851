// Combo boxes: the list messages, the text of the field, and the two
// notifications, which follow the user's choices and typing only.
#include <gtest/gtest.h>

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

} // namespace
