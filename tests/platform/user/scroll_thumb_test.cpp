// The thumb of a list's or a field's scroll bar and what a click on the bar
// does: the geometry that the controls act by and the renderer draws by.
#include <gtest/gtest.h>

#include "platform/cell_geometry.h"

namespace {

using platform::cells::ScrollAction;
using platform::cells::scrollActionAt;
using platform::cells::thumbRow;

TEST(ScrollThumb, StandsBetweenTheArrowsWhereTheViewIs) {
    struct Case {
        int rows, position, last, row;
    };
    const Case cases[] = {
        {18, 0, 22, 1},   // at the top: the first row below the up arrow
        {18, 22, 22, 16}, // at the end: the last row above the down arrow
        {18, 11, 22, 9},  // half way: the middle, rounded
        {18, 40, 22, 16}, // scrolled past the end (a top set by message)
        {18, -3, 22, 1},
        {3, 5, 9, 1},          // a track of one row holds the thumb wherever the view is
        {18, 0, 0, -1},        // nothing to scroll
        {2, 0, 5, -1},         // no room between the arrows
        {18, 20000, 40000, 9}, // a list of more lines than an INT counts
        {18, 40000, 40000, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thumbRow(c.rows, c.position, c.last), c.row)
            << c.rows << " rows at " << c.position << " of " << c.last;
    }
}

TEST(ScrollThumb, TheArrowsScrollALineAndTheBarBesideTheThumbAPage) {
    struct Case {
        INT row, thumb;
        ScrollAction action;
    };
    const Case cases[] = {
        {0, 5, ScrollAction::LineUp},  {9, 5, ScrollAction::LineDown},
        {3, 5, ScrollAction::PageUp},  {6, 5, ScrollAction::PageDown},
        {5, 5, ScrollAction::None},    {4, -1, ScrollAction::None}, // no thumb, nothing to scroll
        {0, -1, ScrollAction::LineUp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scrollActionAt(10, c.row, c.thumb), c.action) << c.row << " by " << c.thumb;
    }
}

} // namespace
