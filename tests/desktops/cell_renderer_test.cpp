// The cell renderer: mnemonic marks and the grid's text form.
#include <gtest/gtest.h>

#include "desktops/cell_renderer.h"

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

} // namespace
