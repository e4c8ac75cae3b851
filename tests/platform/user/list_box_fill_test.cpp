// List boxes of many lines: thousands of lines added in shuffled order,
// removed and selected by message, end as they would in a list that
// inserts each line into one plain sorted row (the model below): the same
// order, item data, selection, caret and search results, whatever the
// list does to keep its lines cheap to add. And the user's keys and
// clicks select and notify over many lines as over a few.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control_harness.h"
#include "temp_workstation.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

// One sorted row of lines, each line sorted in after every line that does
// not sort after it; the caret moves as the list box moves it.
struct ModelList {
    struct Line {
        std::string text;
        DWORD data;
        bool selected;
    };
    std::vector<Line> lines;
    int caret = -1;

    int add(const std::string& text) {
        const auto place = std::upper_bound(lines.begin(), lines.end(), text,
                                            [](const std::string& t, const Line& line) {
                                                return lstrcmpi(t.c_str(), line.text.c_str()) < 0;
                                            });
        const int index = static_cast<int>(place - lines.begin());
        lines.insert(place, Line{text, 0, false});
        if (caret >= index) {
            ++caret;
        }
        return index;
    }
    void remove(int index) {
        lines.erase(lines.begin() + index);
        if (caret > index || (caret == index && caret >= static_cast<int>(lines.size()))) {
            --caret;
        }
    }
    int find(int start, const std::string& text, bool exact) const {
        const int total = static_cast<int>(lines.size());
        if (start < -1 || start >= total) {
            start = -1;
        }
        for (int step = 1; step <= total; ++step) {
            const int index = (start + step) % total;
            const std::string& candidate = lines[static_cast<std::size_t>(index)].text;
            const bool match =
                exact ? lstrcmpi(candidate.c_str(), text.c_str()) == 0
                      : candidate.size() >= text.size() &&
                            lstrcmpi(candidate.substr(0, text.size()).c_str(), text.c_str()) == 0;
            if (match) {
                return index;
            }
        }
        return -1;
    }
};

class ListBoxFillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list =
            CreateWindow("LISTBOX", "", LBS_SORT | LBS_EXTENDEDSEL, 0, 0, 80, 40, 0, 0, 0, nullptr);
    }
    void TearDown() override { DestroyWindow(list); }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessage(list, message, wParam, lParam);
    }
    LRESULT sendText(UINT message, WPARAM wParam, const std::string& text) const {
        return send(message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // A text of a phonebook's kind: persons' names that repeat, differ in
    // letter case or accents only, groups in brackets, numbered names; or
    // a few pieces that the collation weighs apart (accents that decide
    // only between texts otherwise the same, ligatures and the sharp s as
    // two letters, superscripts beside their digits, symbols first).
    std::string someText() {
        static const char* const names[] = {
            "Smith, John", "smith, john", "SMITH, JOHN", "Adams", "\xC9mile", "Emile",
            "[Sales]",     "[sales]",     "ACME",        "",      "Zed",      "Person 1"};
        static const char* const pieces[] = {"a",    "A", "\xE6", "ae",   "\xC6", "e",    "ss",
                                             "\xDF", "o", "\xF4", "\xD4", "1",    "\xB9", "2",
                                             "-",    " ", "[",    "z",    "\xFE", "\x9C", "oe"};
        const int kind = std::uniform_int_distribution<int>(0, 5)(random);
        if (kind == 0) {
            return names[std::uniform_int_distribution<std::size_t>(0,
                                                                    std::size(names) - 1)(random)];
        }
        if (kind == 1) {
            std::string text;
            for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) {
                text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) -
                                                                                 1)(random)];
            }
            return text;
        }
        return "Person " + std::to_string(std::uniform_int_distribution<int>(0, 5000)(random));
    }
    int anyIndex() {
        return std::uniform_int_distribution<int>(0,
                                                  static_cast<int>(model.lines.size()) - 1)(random);
    }

    void addLines(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string text = someText();
            const LRESULT index = sendText(LB_ADDSTRING, 0, text);
            ASSERT_EQ(index, model.add(text)) << text;
            send(LB_SETITEMDATA, static_cast<WPARAM>(index), ++serial);
            model.lines[static_cast<std::size_t>(index)].data = serial;
        }
    }
    void removeLines(int count) {
        for (int i = 0; i < count && !model.lines.empty(); ++i) {
            const int index = anyIndex();
            model.remove(index);
            ASSERT_EQ(send(LB_DELETESTRING, static_cast<WPARAM>(index)),
                      static_cast<LRESULT>(model.lines.size()));
        }
    }
    void selectLines(int count) {
        for (int i = 0; i < count; ++i) {
            const int index = anyIndex();
            const bool select = i % 5 != 0;
            ASSERT_EQ(send(LB_SETSEL, select, MAKELONG(index, 0)), LB_OKAY);
            model.lines[static_cast<std::size_t>(index)].selected = select;
            model.caret = index;
        }
    }

    void expectSameAsModel() {
        ASSERT_EQ(send(LB_GETCOUNT), static_cast<LRESULT>(model.lines.size()));
        std::vector<INT> selected;
        for (std::size_t i = 0; i < model.lines.size(); ++i) {
            const ModelList::Line& line = model.lines[i];
            char text[64] = "";
            send(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            ASSERT_EQ(text, line.text) << "line " << i;
            ASSERT_EQ(static_cast<DWORD>(send(LB_GETITEMDATA, i)), line.data) << "line " << i;
            ASSERT_EQ(send(LB_GETSEL, i), line.selected ? 1 : 0) << "line " << i;
            if (line.selected) {
                selected.push_back(static_cast<INT>(i));
            }
        }
        EXPECT_EQ(send(LB_GETSELCOUNT), static_cast<LRESULT>(selected.size()));
        std::vector<INT> fetched(selected.size() + 1, -1);
        ASSERT_EQ(send(LB_GETSELITEMS, fetched.size(), reinterpret_cast<LPARAM>(fetched.data())),
                  static_cast<LRESULT>(selected.size()));
        fetched.pop_back();
        EXPECT_EQ(fetched, selected);
        EXPECT_EQ(send(LB_GETCARETINDEX), std::max(model.caret, 0));
        for (int i = 0; i < 20 && !model.lines.empty(); ++i) {
            const int start = i == 0 ? -1 : anyIndex();
            const std::string text = someText();
            EXPECT_EQ(sendText(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), text),
                      model.find(start, text, true))
                << text << " from " << start;
            const std::string head = text.substr(0, 3);
            EXPECT_EQ(sendText(LB_FINDSTRING, static_cast<WPARAM>(start), head),
                      model.find(start, head, false))
                << head << " from " << start;
        }
    }

    TempWorkstation workstation;
    HWND list = 0;
    ModelList model;
    std::mt19937 random{24};
    DWORD serial = 0;
};

// Filled, selected, thinned out (down to a few lines, and to none) and
// filled again: after each stage the list is what the model holds.
TEST_F(ListBoxFillTest, ManyLinesInShuffledOrderEndAsOneByOneInsertsWould) {
    addLines(6000);
    expectSameAsModel();
    selectLines(400);
    addLines(1500);
    expectSameAsModel();
    removeLines(6000);
    expectSameAsModel();
    addLines(2500);
    selectLines(100);
    removeLines(3000);
    addLines(700);
    expectSameAsModel();
    removeLines(static_cast<int>(model.lines.size()));
    expectSameAsModel();
    addLines(600);
    expectSameAsModel();
}

// Selecting every line, a range of lines or none by message, and emptying
// the list, over many lines.
TEST_F(ListBoxFillTest, SelectingEveryLineAndEmptyingTheListHoldOverManyLines) {
    addLines(3000);
    ASSERT_EQ(send(LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(-1), 0)), LB_OKAY);
    EXPECT_EQ(send(LB_GETSELCOUNT), 3000);
    for (ModelList::Line& line : model.lines) {
        line.selected = true;
    }
    removeLines(1000);
    expectSameAsModel();
    ASSERT_EQ(send(LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(-1), 0)), LB_OKAY);
    for (ModelList::Line& line : model.lines) {
        line.selected = false;
    }
    expectSameAsModel();
    send(LB_RESETCONTENT);
    model = ModelList{};
    expectSameAsModel();
    addLines(100);
    expectSameAsModel();
}

// The keys and clicks of the user over lines that lie far apart: a
// selection from one line to the last, the caret moved alone, a click
// that leaves one line; LBN_SELCHANGE for each as over a short list, and
// none for a key that leaves the single selection where it is.
TEST(ListBoxOfManyLines, KeysAndClicksSelectAndNotifyAsOverAFewLines) {
    using namespace harness;
    namespace ui = platform::ui;
    TempWorkstation workstation;
    load();
    constexpr int Lines = 3000;
    const auto selection = [](HWND d) {
        std::vector<INT> lines(Lines);
        const LRESULT n =
            send(d, ExtendedList, LB_GETSELITEMS, Lines, reinterpret_cast<LPARAM>(lines.data()));
        lines.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
        return lines;
    };
    const auto range = [](INT from, INT to) {
        std::vector<INT> lines;
        for (INT line = from; line <= to; ++line) {
            lines.push_back(line);
        }
        return lines;
    };
    run("Controls", {[](HWND d) {
                         for (int i = 0; i < Lines; ++i) {
                             // Numbered so that they sort in the order added.
                             char text[16];
                             wsprintf(text, "line %05d", Lines - 1 - i);
                             sendText(d, SingleList, LB_ADDSTRING, 0, text);
                             sendText(d, ExtendedList, LB_ADDSTRING, 0, text);
                         }
                         send(d, SingleList, LB_SETCURSEL, Lines - 1);
                         SetFocus(GetDlgItem(d, SingleList));
                         ui::pressKey(VK_DOWN, ui::NoModifier); // on the last line already
                         ui::pressKey(VK_END, ui::NoModifier);
                         ui::pressKey(VK_HOME, ui::NoModifier);
                         ui::pressKey(VK_HOME, ui::NoModifier);
                     },
                     [](HWND d) {
                         EXPECT_EQ(send(d, SingleList, LB_GETCURSEL), 0);
                         EXPECT_EQ(notifications, (std::vector<std::string>{"11:1"}));
                         notifications.clear();
                         send(d, ExtendedList, LB_SETSEL, TRUE, MAKELONG(1500, 0));
                         SetFocus(GetDlgItem(d, ExtendedList));
                         ui::pressKey(VK_END, ui::Shift);
                         ui::pressKey(VK_UP, ui::Control); // the caret alone
                     },
                     [&](HWND d) {
                         EXPECT_EQ(selection(d), range(1500, Lines - 1));
                         EXPECT_EQ(send(d, ExtendedList, LB_GETSELCOUNT), Lines - 1500);
                         EXPECT_EQ(send(d, ExtendedList, LB_GETCARETINDEX), Lines - 2);
                         EXPECT_EQ(notifications, (std::vector<std::string>{"10:1", "10:1"}));
                         notifications.clear();
                         clickItem(d, ExtendedList, 10);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(selection(d), range(10, 10));
                         EXPECT_EQ(notifications, (std::vector<std::string>{"10:1"}));
                     }});
}

} // namespace
