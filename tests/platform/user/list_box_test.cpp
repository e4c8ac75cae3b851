// List boxes: sorting without regard to case, item data, LB_ERR past the
// end, searches that start after an index and wrap, extended selection by
// the user, and LBN_SELCHANGE for the user's changes only.
#include <gtest/gtest.h>

#include "control_harness.h"
#include "temp_workstation.h"

namespace {

using namespace harness;
namespace ui = platform::ui;

class ListBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { load(); }

    static void fill(HWND dialog, INT id) {
        for (const char* line : {"smith, john", "[Sales]", "Adams", "Baker", "adams"}) {
            const LRESULT index = sendText(dialog, id, LB_ADDSTRING, 0, line);
            send(dialog, id, LB_SETITEMDATA, static_cast<WPARAM>(index), 0x12340000 + index);
        }
    }
    static std::vector<std::string> items(HWND dialog, INT id) {
        std::vector<std::string> lines;
        char text[64];
        for (LRESULT i = 0; i < send(dialog, id, LB_GETCOUNT); ++i) {
            send(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }
    static std::vector<INT> selection(HWND dialog) {
        INT indexes[16];
        const LRESULT n =
            send(dialog, ExtendedList, LB_GETSELITEMS, 16, reinterpret_cast<LPARAM>(indexes));
        return std::vector<INT>(indexes, indexes + n);
    }

    TempWorkstation workstation;
};

TEST_F(ListBoxTest, SortsWithoutRegardToCaseAndKeepsItemData) {
    run("Controls", {[](HWND d) {
            fill(d, SingleList);
            const std::vector<std::string> expected{"[Sales]", "Adams", "adams", "Baker",
                                                    "smith, john"};
            EXPECT_EQ(items(d, SingleList), expected);
            // "smith, john" came first (data index 0 at the time), then moved down.
            EXPECT_EQ(send(d, SingleList, LB_GETITEMDATA, 4), 0x12340000);
            EXPECT_EQ(send(d, SingleList, LB_GETITEMDATA, 5), LB_ERR);
            EXPECT_EQ(send(d, SingleList, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(nullptr)),
                      LB_ERR);
            EXPECT_EQ(send(d, SingleList, LB_GETSEL, 5), LB_ERR);
            EXPECT_EQ(send(d, SingleList, LB_DELETESTRING, 0), 4);
            EXPECT_EQ(send(d, SingleList, LB_DELETESTRING, 9), LB_ERR);
        }});
}

// List and combo boxes sort as lstrcmpi collates: symbols ("[group]"
// lines), then digits, then letters, accented ones beside their base letter.
TEST_F(ListBoxTest, ListsSortSymbolsThenDigitsThenLetters) {
    run("Controls", {[](HWND d) {
            for (INT id : {SingleList, DropList}) {
                const UINT add = id == SingleList ? LB_ADDSTRING : CB_ADDSTRING;
                for (const char* line :
                     {"Zoe", "\xC9mile", "[Sales]", "2nd Floor", "Emma", "Eddy"}) {
                    sendText(d, id, add, 0, line);
                }
            }
            const std::vector<std::string> expected{"[Sales]",  "2nd Floor", "Eddy",
                                                    "\xC9mile", "Emma",      "Zoe"};
            EXPECT_EQ(items(d, SingleList), expected);
            EXPECT_EQ(ui::describeWindow(GetDlgItem(d, DropList)).items, expected);
        }});
}

TEST_F(ListBoxTest, FindStringExactStartsAfterTheIndexAndWraps) {
    run("Controls", {[](HWND d) {
            fill(d, SingleList); // [Sales] Adams adams Baker smith, john
            struct Case {
                WPARAM start;
                const char* text;
                LRESULT found;
            };
            for (const Case& c :
                 {Case{static_cast<WPARAM>(-1), "ADAMS", 1}, Case{1, "adams", 2},
                  Case{2, "adams", 1}, Case{0, "[sales]", 0}, Case{4, "baker", 3},
                  Case{0, "Adam", LB_ERR}, Case{99, "Adams", 1}, Case{6, "[sales]", 0},
                  Case{6, "adams", 1}}) { // past the end: from the top, not from 7 % 5
                EXPECT_EQ(sendText(d, SingleList, LB_FINDSTRINGEXACT, c.start, c.text), c.found)
                    << c.text << " from " << static_cast<std::int16_t>(c.start);
            }
            EXPECT_EQ(sendText(d, SingleList, LB_FINDSTRING, static_cast<WPARAM>(-1), "ba"), 3);
            // A start at the count itself is past the end too: lines 0 and 1
            // match, and the search from the top finds line 0.
            sendText(d, SingleList, LB_ADDSTRING, 0, "[sales]");
            EXPECT_EQ(sendText(d, SingleList, LB_FINDSTRINGEXACT, 6, "[SALES]"), 0);
        }});
}

TEST_F(ListBoxTest, SelectionByMessageNeverNotifies) {
    run("Controls", {[](HWND d) {
            fill(d, ExtendedList);
            fill(d, SingleList);
            // The index comes in the low word of lParam, as Win16 callers pack it.
            EXPECT_EQ(send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(1, 0)), LB_OKAY);
            EXPECT_EQ(send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(3, 0x5678)), LB_OKAY);
            EXPECT_EQ(send(d, ExtendedList, LB_GETSELCOUNT), 2);
            EXPECT_EQ(selection(d), (std::vector<INT>{1, 3}));
            EXPECT_EQ(send(d, ExtendedList, LB_GETCARETINDEX), 3);
            EXPECT_EQ(send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(5, 0)), LB_ERR);
            EXPECT_EQ(send(d, ExtendedList, LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(-1), 0)),
                      LB_OKAY);
            EXPECT_EQ(send(d, ExtendedList, LB_GETSELCOUNT), 0);
            EXPECT_EQ(send(d, ExtendedList, LB_SETSEL, TRUE, -1), LB_OKAY);
            EXPECT_EQ(send(d, ExtendedList, LB_GETSELCOUNT), 5);
            EXPECT_EQ(send(d, ExtendedList, LB_SETCURSEL, 1), LB_ERR);
            EXPECT_EQ(send(d, SingleList, LB_SETCURSEL, 2), 2);
            EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 2);
            EXPECT_EQ(send(d, SingleList, LB_SETSEL, TRUE, 1), LB_ERR);
            EXPECT_EQ(send(d, SingleList, LB_GETSELCOUNT), LB_ERR);
            EXPECT_EQ(send(d, SingleList, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
            EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), LB_ERR);
            EXPECT_EQ(send(d, ExtendedList, LB_SETCARETINDEX, 4), LB_OKAY);
            EXPECT_EQ(send(d, ExtendedList, LB_SETCARETINDEX, 5), LB_ERR);
            EXPECT_TRUE(notifications.empty());
        }});
}

TEST_F(ListBoxTest, ExtendedSelectionByClicksAndKeys) {
    run("Controls", {[](HWND d) {
                         fill(d, ExtendedList); // [Sales] Adams adams Baker smith, john
                         clickItem(d, ExtendedList, 1);
                     },
                     [](HWND d) {
                         EXPECT_EQ(selection(d), (std::vector<INT>{1}));
                         clickItem(d, ExtendedList, 3, ui::Control);
                     },
                     [](HWND d) {
                         EXPECT_EQ(selection(d), (std::vector<INT>{1, 3}));
                         clickItem(d, ExtendedList, 1, ui::Control); // removes it again
                     },
                     [](HWND d) {
                         EXPECT_EQ(selection(d), (std::vector<INT>{3}));
                         clickItem(d, ExtendedList, 0, ui::Shift); // from the anchor to 0
                     },
                     [](HWND d) {
                         // The anchor is the line Ctrl+clicked last.
                         EXPECT_EQ(selection(d), (std::vector<INT>{0, 1}));
                         ui::pressKey(VK_DOWN, ui::NoModifier);
                     },
                     [](HWND d) {
                         EXPECT_EQ(selection(d), (std::vector<INT>{1}));
                         ui::pressKey(VK_DOWN, ui::Shift);
                         ui::pressKey(VK_DOWN, ui::Shift);
                     },
                     [](HWND d) {
                         EXPECT_EQ(selection(d), (std::vector<INT>{1, 2, 3}));
                         ui::pressKey(VK_DOWN, ui::Control); // the caret only
                     },
                     [](HWND d) {
                         EXPECT_EQ(selection(d), (std::vector<INT>{1, 2, 3}));
                         EXPECT_EQ(send(d, ExtendedList, LB_GETCARETINDEX), 4);
                         ui::pressKey(VK_SPACE, ui::Control, ' ');
                     },
                     [](HWND d) {
                         EXPECT_EQ(selection(d), (std::vector<INT>{1, 2, 3, 4}));
                         // Every click and key of the user notified, also the Ctrl+Down
                         // that moved only the caret.
                         EXPECT_EQ(notifications, std::vector<std::string>(9, "10:1"));
                     }});
}

// The line LB_SETSEL names becomes the anchor the user's Shift+arrows
// extend from (selecting every line leaves it where it was, and so does
// LB_SETCARETINDEX); in a single selection LB_SETCURSEL moves it, and
// Shift+arrows only move the line.
TEST_F(ListBoxTest, ShiftArrowsExtendFromTheLineSelectedByMessage) {
    run("Controls",
        {[](HWND d) {
             fill(d, ExtendedList);
             fill(d, SingleList);
             send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(1, 0));
             SetFocus(GetDlgItem(d, ExtendedList));
             ui::pressKey(VK_DOWN, ui::Shift);
             ui::pressKey(VK_DOWN, ui::Shift);
         },
         [](HWND d) {
             EXPECT_EQ(selection(d), (std::vector<INT>{1, 2, 3}));
             send(d, ExtendedList, LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(-1), 0));
             send(d, ExtendedList, LB_SETSEL, FALSE, MAKELONG(4, 0));
             send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(-1), 0));
             ui::pressKey(VK_UP, ui::Shift);
         },
         [](HWND d) {
             EXPECT_EQ(selection(d), (std::vector<INT>{3, 4}));
             send(d, SingleList, LB_SETCURSEL, 2);
             SetFocus(GetDlgItem(d, SingleList));
             ui::pressKey(VK_DOWN, ui::Shift);
         },
         [](HWND d) {
             EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 3);
             EXPECT_EQ(send(d, SingleList, LB_GETSELCOUNT), LB_ERR);
             // LB_SETCARETINDEX moves the caret only: Shift+Down
             // extends from the anchor LB_SETSEL left at line 1.
             send(d, ExtendedList, LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(-1), 0));
             send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(1, 0));
             send(d, ExtendedList, LB_SETCARETINDEX, 2);
             SetFocus(GetDlgItem(d, ExtendedList));
             ui::pressKey(VK_DOWN, ui::Shift);
         },
         [](HWND d) {
             EXPECT_EQ(selection(d), (std::vector<INT>{1, 2, 3}));
             EXPECT_EQ(send(d, ExtendedList, LB_GETCARETINDEX), 3);
         }});
}

TEST_F(ListBoxTest, ClickingTheSelectedLineAgainNotifies) {
    run("Controls", {[](HWND d) {
                         fill(d, SingleList);
                         clickItem(d, SingleList, 2);
                         clickItem(d, SingleList, 2);
                     },
                     [](HWND d) {
                         EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 2);
                         EXPECT_EQ(notifications, (std::vector<std::string>{"11:1", "11:1"}));
                     }});
}

TEST_F(ListBoxTest, KeysThatLeaveTheSingleSelectionInPlaceDoNotNotify) {
    run("Controls", {[](HWND d) {
                         fill(d, SingleList); // [Sales] Adams adams Baker smith, john
                         send(d, SingleList, LB_SETCURSEL, 4);
                         SetFocus(GetDlgItem(d, SingleList));
                         ui::pressKey(VK_DOWN, ui::NoModifier); // already on the last line
                         ui::pressKey(VK_END, ui::NoModifier);
                         ui::pressKey(VK_UP, ui::NoModifier);
                         ui::pressKey('S', ui::NoModifier, 's'); // the only line with "s"
                     },
                     [](HWND d) {
                         EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 4);
                         // Up moved to Baker, "s" back to smith, john.
                         EXPECT_EQ(notifications, (std::vector<std::string>{"11:1", "11:1"}));
                     }});
}

// A key tells LBN_SELCHANGE when it changes the selection; in an extended
// list every arrow key tells, even one that changes nothing, and no other
// key does then (the one selected line selected again by Home, End, the
// page keys, a typed letter or Space).
TEST_F(ListBoxTest, KeysNotifyOfChangesAndExtendedListsOfEveryArrow) {
    struct Case {
        INT list;
        INT selected; // the one line selected by message before the key
        WPARAM key;
        unsigned modifiers;
        char character;
        bool notifies;
    };
    // [Sales] Adams adams Baker smith, john: the whole list fits.
    const std::vector<Case> cases = {
        {ExtendedList, 4, VK_DOWN, ui::NoModifier, 0, true},
        {ExtendedList, 4, VK_DOWN, ui::Shift, 0, true},
        {ExtendedList, 0, VK_UP, ui::NoModifier, 0, true},
        {ExtendedList, 2, VK_DOWN, ui::Control, 0, true},
        {ExtendedList, 4, VK_END, ui::NoModifier, 0, false},
        {ExtendedList, 4, VK_END, ui::Shift, 0, false},
        {ExtendedList, 4, VK_END, ui::Control, 0, false},
        {ExtendedList, 0, VK_HOME, ui::NoModifier, 0, false},
        {ExtendedList, 0, VK_PRIOR, ui::NoModifier, 0, false},
        {ExtendedList, 4, VK_NEXT, ui::NoModifier, 0, false},
        {ExtendedList, 4, 'S', ui::NoModifier, 's', false},
        {ExtendedList, 4, VK_SPACE, ui::NoModifier, ' ', false},
        {ExtendedList, 4, VK_SPACE, ui::Control, ' ', true},
        {ExtendedList, 3, VK_END, ui::NoModifier, 0, true},
        {ExtendedList, 1, VK_HOME, ui::Shift, 0, true},
        {SingleList, 4, VK_DOWN, ui::NoModifier, 0, false},
        {SingleList, 0, VK_UP, ui::NoModifier, 0, false},
        {SingleList, 0, VK_HOME, ui::NoModifier, 0, false},
        {SingleList, 4, VK_NEXT, ui::NoModifier, 0, false},
        {SingleList, 3, VK_NEXT, ui::NoModifier, 0, true},
    };
    std::vector<Step> steps = {[](HWND d) {
        fill(d, ExtendedList);
        fill(d, SingleList);
    }};
    for (const Case& c : cases) {
        steps.push_back([c](HWND d) {
            notifications.clear();
            if (c.list == ExtendedList) {
                send(d, ExtendedList, LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(-1), 0));
                send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(c.selected, 0));
            } else {
                send(d, SingleList, LB_SETCURSEL, static_cast<WPARAM>(c.selected));
            }
            SetFocus(GetDlgItem(d, c.list));
            ui::pressKey(c.key, c.modifiers, c.character);
        });
        steps.push_back([c](HWND) {
            SCOPED_TRACE("list " + std::to_string(c.list) + ", line " + std::to_string(c.selected) +
                         ", key " + std::to_string(c.key) + ", modifiers " +
                         std::to_string(c.modifiers));
            const std::string told = std::to_string(c.list) + ":1";
            EXPECT_EQ(notifications,
                      c.notifies ? std::vector<std::string>{told} : std::vector<std::string>{});
        });
    }
    run("Controls", steps);
}

TEST_F(ListBoxTest, ClicksOnLinesScrolledIntoViewHitThem) {
    run("Controls",
        {[](HWND d) {
             for (int i = 0; i < 12; ++i) {
                 sendText(d, SingleList, LB_ADDSTRING, 0,
                          ("line " + std::to_string(10 + i)).c_str());
             }
             clickItem(d, SingleList, 11);
         },
         [](HWND d) {
             EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 11);
             EXPECT_EQ(send(d, SingleList, LB_GETTOPINDEX), 9);
             // The scroll bar's up arrow: last column, first line inside the border.
             ui::click(GetDlgItem(d, SingleList), {static_cast<INT>(13 * 4 + 1), 9});
         },
         [](HWND d) {
             EXPECT_EQ(send(d, SingleList, LB_GETTOPINDEX), 8);
             EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 11);
             // The down arrow, on the last line inside the border: twice, but
             // no further than the page that ends with the last line.
             for (int i = 0; i < 2; ++i) {
                 ui::click(GetDlgItem(d, SingleList), {static_cast<INT>(13 * 4 + 1), 25});
             }
         },
         [](HWND d) {
             EXPECT_EQ(send(d, SingleList, LB_GETTOPINDEX), 9);
             EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 11);
         }});
}

} // namespace
