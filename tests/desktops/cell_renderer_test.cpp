// The cell renderer: mnemonic marks, the grid's text form, a message box
// whose text is wider than the screen, and a list of more lines than an
// INT counts.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktops/cell_renderer.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"
#include "temp_workstation.h"
#include "test_dialog_module.h"
#include "win/user.h"

namespace {

TEST(Mnemonics, AreTakenOutAndFound) {
    struct Case {
        const char* text;
        const char* shown;
        int at;
    };
    for (const Case& c : {Case{"&Edit", "Edit", 0}, Case{"Fa&x Document", "Fax Document", 2},
                          Case{"Save && Quit", "Save & Quit", -1}, Case{"&C&ut", "Cut", 0},
                          Case{"plain", "plain", -1}, Case{"trailing&", "trailing&", -1}}) {
        int at = 99;
        EXPECT_EQ(desktops::withoutMnemonic(c.text, &at), c.shown) << c.text;
        EXPECT_EQ(at, c.at) << c.text;
    }
}

TEST(CellGrid, TextLeavesOutTrailingBlanksAndEmptyRowsAround) {
    desktops::CellGrid grid(10, 5);
    grid.write(2, 1, "ab", 10);
    grid.write(0, 3, "clipped text", 4);
    grid.put(20, 20, 'x');
    EXPECT_EQ(grid.text(), "  ab\n\nclip\n");
}

TEST(CellGrid, ControlCharactersShowAsQuestionMarks) {
    desktops::CellGrid grid(8, 1);
    grid.write(0, 0, "a\r\tb\x7f", 8);
    EXPECT_EQ(grid.text(), "a??b?\n");
}

// Draws the screen the first time a dialog waits (after `beforeDrawing`
// had the dialog), then presses Enter.
class DrawingDesktop final : public platform::ui::Desktop {
  public:
    bool supplyInput(HWND dialog) override {
        if (drawn.empty()) {
            if (beforeDrawing) {
                beforeDrawing(dialog);
            }
            desktops::CellGrid grid(platform::cells::ScreenColumns, platform::cells::ScreenRows);
            desktops::renderScreen(grid);
            drawn = grid.text();
        }
        platform::ui::pressKey(VK_RETURN, platform::ui::NoModifier, '\r');
        return true;
    }
    std::function<void(HWND)> beforeDrawing;
    std::string drawn;
};

// The words inside a box's frame, row by row ("|" at both ends of a row).
std::vector<std::string> wordsInFrame(const std::string& screen) {
    std::vector<std::string> words;
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);) {
        const std::size_t left = row.find('|');
        if (left == std::string::npos || row.back() != '|' || left + 1 >= row.size()) {
            continue;
        }
        std::istringstream inside(row.substr(left + 1, row.size() - left - 2));
        for (std::string word; inside >> word;) {
            words.push_back(word);
        }
    }
    return words;
}

TEST(MessageBoxPicture, ATextWiderThanTheScreenIsShownWholeInsideTheScreen) {
    TempWorkstation workstation;
    const std::string text =
        "The fax could not be sent because the fax server did not answer in time; check "
        "the network cable and try again later, or ask the network administrator.";
    DrawingDesktop desktop;
    platform::ui::installDesktop(&desktop);
    MessageBox(0, text.c_str(), "Fax", MB_OK);
    platform::ui::installDesktop(nullptr);
    std::vector<std::string> expected;
    // OK has the focus, so its brackets are turned round.
    std::istringstream words(text + " > OK <");
    for (std::string word; words >> word;) {
        expected.push_back(word);
    }
    // Every word whole, in order, each row closed by the frame's right edge.
    EXPECT_EQ(wordsInFrame(desktop.drawn), expected) << desktop.drawn;
}

// The rows of the list box, from its left edge through its scroll bar.
std::vector<std::string> listRows(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream lines(screen);
    for (std::string row; std::getline(lines, row);) {
        const std::size_t text = row.find("line ");
        if (text != std::string::npos && text >= 2) {
            rows.push_back(row.substr(text - 2, 23));
        }
    }
    return rows;
}

// The test dialog's list filled with 40,000 lines, one near the end
// selected (which scrolls it into view) and the focus on the list: it
// shows five lines, the selected one at the bottom with the caret, the
// thumb in the last row of its track as the view nears the end.
TEST(ListPicture, ALongListShowsItsLinesCaretAndThumbWhereItIsScrolledTo) {
    TempWorkstation workstation;
    DrawingDesktop desktop;
    desktop.beforeDrawing = [](HWND dialog) {
        HWND list = GetDlgItem(dialog, 105);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (int line = 0; line < 40000; ++line) {
            char text[16];
            std::snprintf(text, sizeof text, "line %05d", line);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SendMessage(list, LB_SETSEL, TRUE, MAKELONG(39990, 0));
        SetFocus(list);
    };
    platform::ui::installDesktop(&desktop);
    testdialog::run(testdialog::load());
    platform::ui::installDesktop(nullptr);
    EXPECT_EQ(listRows(desktop.drawn), (std::vector<std::string>{
                                           "| line 39986         ^|",
                                           "| line 39987         ||",
                                           "| line 39988         ||",
                                           "| line 39989         #|",
                                           "|*line 39990        <v|",
                                       }))
        << desktop.drawn;
}

} // namespace
