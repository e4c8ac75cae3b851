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

} // namespace platform::cells
