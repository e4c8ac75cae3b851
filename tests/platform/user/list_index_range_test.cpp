// Lists as long as a phonebook: a message carries a line's index in 16
// bits, so every line up to the 65,535th is named by its index read
// unsigned, 0xFFFF (a Win16 caller's -1) standing for none or every line;
// lines past 32,767 answer every message as the first ones do. A list
// takes no line that no index could name.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control_harness.h"
#include "temp_workstation.h"
#include "win/user.h"

namespace {

namespace ui = platform::ui;

constexpr int Lines = 40000;
// -1 as a Win16 caller passes it in a 16-bit WPARAM.
constexpr WPARAM None = static_cast<WPARAM>(-1);
constexpr DWORD DataBase = 100000; // item data past 16 bits

std::string lineText(int line) {
    char text[16];
    std::snprintf(text, sizeof text, "line %05d", line);
    return text;
}

class LongListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        extended =
            CreateWindow("LISTBOX", "", LBS_SORT | LBS_EXTENDEDSEL, 0, 0, 80, 40, 0, 0, 0, nullptr);
        single = CreateWindow("LISTBOX", "", LBS_SORT, 0, 0, 80, 40, 0, 0, 0, nullptr);
        combo = CreateWindow("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 80, 40, 0, 0, 0,
                             nullptr);
    }
    void TearDown() override {
        for (HWND window : {extended, single, combo}) {
            DestroyWindow(window);
        }
    }

    // Lines "line 00000" on, added in order, each with DataBase + its index.
    static void fill(HWND window, UINT add, UINT setData, int count) {
        for (int line = 0; line < count; ++line) {
            const std::string text = lineText(line);
            const LRESULT at = SendMessage(window, add, 0, reinterpret_cast<LPARAM>(text.c_str()));
            ASSERT_EQ(at, line);
            SendMessage(window, setData, static_cast<WPARAM>(at), DataBase + at);
        }
    }

    TempWorkstation workstation;
    HWND extended = 0;
    HWND single = 0;
    HWND combo = 0;
};

TEST_F(LongListTest, LinesPast32767AnswerEveryMessageAndMinusOneMeansNoneOrAll) {
    fill(extended, LB_ADDSTRING, LB_SETITEMDATA, Lines);
    fill(single, LB_ADDSTRING, LB_SETITEMDATA, Lines);
    fill(combo, CB_ADDSTRING, CB_SETITEMDATA, Lines);
    char buffer[32] = "";
    const auto text = [](const char* t) { return reinterpret_cast<LPARAM>(t); };
    const auto out = reinterpret_cast<LPARAM>(buffer);
    struct Case {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
        const char* bufferAfter = nullptr; // the text a GETTEXT left in the buffer
    };
    // In order: each case sees the list as the ones before it left it.
    const Case cases[] = {
        {extended, LB_GETCOUNT, 0, 0, Lines},
        {extended, LB_GETITEMDATA, 32768, 0, DataBase + 32768},
        {extended, LB_GETITEMDATA, 39999, 0, DataBase + 39999},
        {extended, LB_GETITEMDATA, 40000, 0, LB_ERR},
        {extended, LB_GETITEMDATA, None, 0, LB_ERR},
        {extended, LB_SETITEMDATA, 35000, 7, LB_OKAY},
        {extended, LB_GETITEMDATA, 35000, 0, 7},
        {extended, LB_GETTEXT, 39999, out, 10, "line 39999"},
        {extended, LB_GETTEXTLEN, 32768, 0, 10},
        {extended, LB_FINDSTRINGEXACT, None, text("LINE 35000"), 35000},
        {extended, LB_FINDSTRINGEXACT, 35000, text("line 35000"), 35000}, // wraps round to it
        {extended, LB_FINDSTRINGEXACT, 32768, text("line 00005"), 5},
        {extended, LB_FINDSTRING, 33000, text("line 3"), 33001},
        {extended, LB_FINDSTRING, 39999, text("line 3"), 30000},
        {extended, LB_SETSEL, TRUE, MAKELONG(36000, 0), LB_OKAY},
        {extended, LB_SETSEL, TRUE, MAKELONG(32768, 0), LB_OKAY},
        {extended, LB_GETSEL, 36000, 0, 1},
        {extended, LB_GETSEL, 32769, 0, 0},
        {extended, LB_GETSELCOUNT, 0, 0, 2},
        {extended, LB_GETCARETINDEX, 0, 0, 32768},
        {extended, LB_SETSEL, FALSE, MAKELONG(None, 0), LB_OKAY}, // every line
        {extended, LB_GETSELCOUNT, 0, 0, 0},
        {extended, LB_SETSEL, TRUE, MAKELONG(None, 0), LB_OKAY},
        {extended, LB_GETSELCOUNT, 0, 0, Lines},
        {extended, LB_SETSEL, FALSE, MAKELONG(None, 0), LB_OKAY},
        {extended, LB_SETSEL, TRUE, MAKELONG(39999, 0), LB_OKAY},
        {extended, LB_SETSEL, TRUE, MAKELONG(33333, 0), LB_OKAY},
        {extended, LB_SETCARETINDEX, 38000, 0, LB_OKAY},
        {extended, LB_GETCARETINDEX, 0, 0, 38000},
        {extended, LB_SETTOPINDEX, 39000, 0, LB_OKAY},
        {extended, LB_GETTOPINDEX, 0, 0, 39000},
        {extended, LB_DELETESTRING, 32768, 0, Lines - 1},
        {extended, LB_GETITEMDATA, 32768, 0, DataBase + 32769},
        {extended, LB_GETCARETINDEX, 0, 0, 37999}, // moved up with its line
        {single, LB_SETCURSEL, 38000, 0, 38000},
        {single, LB_GETCURSEL, 0, 0, 38000},
        {single, LB_GETSEL, 38000, 0, 1},
        {single, LB_SELECTSTRING, 38000, text("line 3800"), 38001},
        {single, LB_GETCURSEL, 0, 0, 38001},
        {single, LB_SETCURSEL, None, 0, LB_ERR}, // none
        {single, LB_GETCURSEL, 0, 0, LB_ERR},
        {single, LB_INSERTSTRING, 32768, text("inserted"), 32768},
        {single, LB_GETTEXT, 32768, out, 8, "inserted"},
        {single, LB_GETITEMDATA, 32769, 0, DataBase + 32768},
        {single, LB_INSERTSTRING, None, text("at the end"), Lines + 1},
        {single, LB_DELETESTRING, Lines + 1, 0, Lines + 1},
        {single, LB_DELETESTRING, Lines + 1, 0, LB_ERR},
        {combo, CB_GETITEMDATA, 32768, 0, DataBase + 32768},
        {combo, CB_SETITEMDATA, 39999, 9, CB_OKAY},
        {combo, CB_GETITEMDATA, 39999, 0, 9},
        {combo, CB_GETLBTEXT, 39999, out, 10, "line 39999"},
        {combo, CB_GETLBTEXTLEN, 40000, 0, CB_ERR},
        {combo, CB_FINDSTRINGEXACT, None, text("line 39999"), 39999},
        {combo, CB_FINDSTRING, 39000, text("line 0"), 0},
        {combo, CB_SETCURSEL, 39999, 0, 39999},
        {combo, CB_GETCURSEL, 0, 0, 39999},
        {combo, WM_GETTEXT, sizeof buffer, out, 10, "line 39999"},
        {combo, CB_SELECTSTRING, None, text("line 3456"), 34560},
        {combo, CB_GETCURSEL, 0, 0, 34560},
        {combo, CB_INSERTSTRING, 32768, text("inserted"), 32768},
        {combo, CB_GETCURSEL, 0, 0, 34561}, // moved down with its line
        {combo, CB_DELETESTRING, 34561, 0, Lines},
        {combo, CB_GETCURSEL, 0, 0, CB_ERR},
        {combo, CB_SETCURSEL, 33000, 0, 33000},
        {combo, CB_SETCURSEL, None, 0, CB_ERR}, // none
        {combo, CB_GETCURSEL, 0, 0, CB_ERR},
    };
    for (const Case& c : cases) {
        std::strcpy(buffer, "-");
        EXPECT_EQ(SendMessage(c.window, c.message, c.wParam, c.lParam), c.expected)
            << "message " << c.message << " (" << c.wParam << ", " << c.lParam << ")";
        if (c.bufferAfter != nullptr) {
            EXPECT_STREQ(buffer, c.bufferAfter) << "message " << c.message << " " << c.wParam;
        }
    }
    // The selected lines in an array of INT, each the 16 bits of its index.
    std::vector<INT> selected(3, 0);
    ASSERT_EQ(SendMessage(extended, LB_GETSELITEMS, selected.size(),
                          reinterpret_cast<LPARAM>(selected.data())),
              2);
    EXPECT_EQ(static_cast<WPARAM>(selected[0]), 33332); // 33333 before line 32768 went
    EXPECT_EQ(static_cast<WPARAM>(selected[1]), 39998);
    for (const INT line : {selected[0], selected[1]}) {
        EXPECT_EQ(SendMessage(extended, LB_GETSEL, static_cast<WPARAM>(line), 0), 1);
    }
}

// The view the desktops draw and click by: the caret and the top line
// past 32,767, moved by the user's keys and clicks. The list shows three
// lines, so a page moves two.
TEST(LongListView, TheCaretAndTheTopLineFollowKeysAndClicksPast32767) {
    using namespace harness;
    TempWorkstation workstation;
    load();
    const auto view = [](HWND d) { return ui::describeWindow(GetDlgItem(d, SingleList)); };
    run("Controls", {[](HWND d) {
                         for (int line = 0; line < Lines; ++line) {
                             sendText(d, SingleList, LB_ADDSTRING, 0, lineText(line).c_str());
                         }
                         send(d, SingleList, LB_SETCURSEL, 32765);
                         SetFocus(GetDlgItem(d, SingleList));
                         for (int i = 0; i < 3; ++i) {
                             ui::pressKey(VK_NEXT, ui::NoModifier);
                         }
                         ui::pressKey(VK_DOWN, ui::NoModifier);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 32772);
                         const ui::WindowView shown = view(d);
                         EXPECT_EQ(shown.caretIndex, 32772);
                         EXPECT_EQ(shown.topIndex, 32770); // the caret on the bottom line
                         EXPECT_EQ(send(d, SingleList, LB_GETTOPINDEX), 32770);
                         ASSERT_EQ(shown.items.size(), static_cast<std::size_t>(Lines));
                         EXPECT_TRUE(shown.selected[32772]);
                         EXPECT_EQ(shown.items[32772], lineText(32772));
                         notifications.clear();
                         clickItem(d, SingleList, 39990);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 39990);
                         EXPECT_EQ(view(d).caretIndex, 39990);
                         EXPECT_EQ(notifications, (std::vector<std::string>{"11:1"}));
                         ui::pressKey(VK_END, ui::NoModifier);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), Lines - 1);
                         EXPECT_EQ(view(d).topIndex, Lines - 3);
                     }});
}

// A list holds 65,535 lines, the last one at index 65,534; 0xFFFF names
// none of them, so a line more is refused as a full list refuses it.
TEST_F(LongListTest, AFullListRefusesTheLineNoIndexCouldName) {
    constexpr int MostLines = 0xFFFF;
    fill(single, LB_ADDSTRING, LB_SETITEMDATA, MostLines);
    fill(combo, CB_ADDSTRING, CB_SETITEMDATA, MostLines);
    const auto text = reinterpret_cast<LPARAM>("more");
    EXPECT_EQ(SendMessage(single, LB_ADDSTRING, 0, text), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(single, LB_INSERTSTRING, 0, text), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(combo, CB_ADDSTRING, 0, text), CB_ERRSPACE);
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, None, text), CB_ERRSPACE);
    EXPECT_EQ(SendMessage(single, LB_GETCOUNT, 0, 0), MostLines);
    EXPECT_EQ(SendMessage(single, LB_GETITEMDATA, MostLines - 1, 0), DataBase + MostLines - 1);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, MostLines - 1, 0), DataBase + MostLines - 1);
    EXPECT_EQ(SendMessage(single, LB_SETCURSEL, MostLines - 1, 0), MostLines - 1);
    // Once a line went, there is room for one again.
    EXPECT_EQ(SendMessage(single, LB_DELETESTRING, 0, 0), MostLines - 1);
    EXPECT_EQ(SendMessage(single, LB_ADDSTRING, 0, text), MostLines - 1);
}

} // namespace
