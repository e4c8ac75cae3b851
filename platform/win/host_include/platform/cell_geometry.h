// Where dialog units fall on the cell grid: 4 units across and 8 down make
// one cell (one average character). Controls use it to map a click to a
// line or a column and to know how many characters and lines they show; a
// desktop's renderer uses the same rounding, so what a control thinks it
// shows is what is drawn, and a desktop aims its clicks with it.
#pragma once

#include "win/user.h"

namespace platform::cells {

constexpr INT UnitsPerColumn = 4;
constexpr INT UnitsPerRow = 8;

// The screen dialogs are laid out for, in cells: 640 x 480 pixels in
// characters of 8 x 16.
constexpr INT ScreenColumns = 80;
constexpr INT ScreenRows = 30;

// Nearest cell boundary of a position in dialog units.
constexpr INT columnOf(INT x) {
    return static_cast<INT>((x + UnitsPerColumn / 2) / UnitsPerColumn);
}
constexpr INT rowOf(INT y) {
    return static_cast<INT>((y + UnitsPerRow / 2) / UnitsPerRow);
}

constexpr INT columnsOf(const RECT& r) {
    const INT n = static_cast<INT>(columnOf(r.right) - columnOf(r.left));
    return n > 0 ? n : 1;
}
constexpr INT rowsOf(const RECT& r) {
    const INT n = static_cast<INT>(rowOf(r.bottom) - rowOf(r.top));
    return n > 0 ? n : 1;
}

// The cells a dialog's frame covers on the screen: its client area (`client`,
// in dialog units) with a border of one cell around it, the caption in the
// top one, and a row for the menu bar when it has one.
struct FrameCells {
    INT columns;
    INT rows;
};
constexpr FrameCells dialogFrameCells(const RECT& client, bool menuBar) {
    return {static_cast<INT>(columnsOf(client) + 2),
            static_cast<INT>(rowsOf(client) + 2 + (menuBar ? 1 : 0))};
}

// The cell of a point given in dialog units relative to a control.
constexpr INT clickedColumn(LPARAM point) {
    return static_cast<INT>(static_cast<INT>(LOWORD(point)) / UnitsPerColumn);
}
constexpr INT clickedRow(LPARAM point) {
    return static_cast<INT>(static_cast<INT>(HIWORD(point)) / UnitsPerRow);
}
// A point inside cell (column, row) of a control, one unit in from its
// top left corner.
constexpr LPARAM pointOfCell(INT column, INT row) {
    return MAKELONG(static_cast<WORD>(column * UnitsPerColumn + 1),
                    static_cast<WORD>(row * UnitsPerRow + 1));
}

// The arrows of a vertical scroll bar, so that both can be hit at any size.
// A bar of two rows or more has its up arrow in the first row and its down
// arrow in the last. A bar of one row has them side by side when it is two
// columns wide or more (up in the first column, down in the last), else one
// above the other inside its one cell (up in the upper half of the row).
enum class ScrollArrow { None, Up, Down };

constexpr ScrollArrow scrollArrowAt(const RECT& bar, LPARAM point) {
    const INT rows = rowsOf(bar);
    const INT columns = columnsOf(bar);
    if (rows >= 2) {
        const INT row = clickedRow(point);
        return row == 0 ? ScrollArrow::Up : row >= rows - 1 ? ScrollArrow::Down : ScrollArrow::None;
    }
    if (columns >= 2) {
        const INT column = clickedColumn(point);
        return column == 0             ? ScrollArrow::Up
               : column >= columns - 1 ? ScrollArrow::Down
                                       : ScrollArrow::None;
    }
    return static_cast<INT>(HIWORD(point)) % UnitsPerRow < UnitsPerRow / 2 ? ScrollArrow::Up
                                                                           : ScrollArrow::Down;
}

// The thumb of the scroll bar of a list or a field (the last column of the
// control, `rows` high), which shows where the view stands: at `position`
// of the positions 0 to `last` that the control scrolls through. Its row,
// counted from the top of the bar, lies between the arrows; -1 when there
// is nothing to scroll or no room between the arrows. A list scrolls
// through more positions than an INT holds.
constexpr int thumbRow(int rows, int position, int last) {
    const int track = rows - 2;
    if (last <= 0 || track < 1) {
        return -1;
    }
    const int at = position < 0 ? 0 : position > last ? last : position;
    return 1 + (at * (track - 1) + last / 2) / last;
}

// What a click on row `row` of such a bar does: its arrows scroll a line,
// the bar above or below the thumb a page.
enum class ScrollAction { None, LineUp, LineDown, PageUp, PageDown };

constexpr ScrollAction scrollActionAt(INT rows, INT row, INT thumb) {
    if (row <= 0) {
        return ScrollAction::LineUp;
    }
    if (row >= rows - 1) {
        return ScrollAction::LineDown;
    }
    if (thumb < 0 || row == thumb) {
        return ScrollAction::None;
    }
    return row < thumb ? ScrollAction::PageUp : ScrollAction::PageDown;
}

// A point on an arrow of the bar, relative to the bar.
constexpr LPARAM pointOfScrollArrow(const RECT& bar, ScrollArrow arrow) {
    const bool down = arrow == ScrollArrow::Down;
    if (rowsOf(bar) >= 2) {
        return pointOfCell(0, down ? static_cast<INT>(rowsOf(bar) - 1) : 0);
    }
    if (columnsOf(bar) >= 2) {
        return pointOfCell(down ? static_cast<INT>(columnsOf(bar) - 1) : 0, 0);
    }
    return MAKELONG(1, static_cast<WORD>(down ? UnitsPerRow / 2 + 1 : 1));
}

} // namespace platform::cells
