// The part of the picture the terminal shows. While the dialog in front
// (the one that takes input) fits the terminal, the picture is as big as
// the terminal and shown whole, exactly as `dump` prints it; a bigger
// dialog behind it is cut off at the edges. When the dialog in front is
// taller or wider than the terminal, the picture is drawn as big as it
// needs and the terminal shows a window onto it: its top and bottom rows
// become sign rows ("^ more above", "v more below", "<" and ">" at their
// ends where more lies beside) and the rows between show the picture from
// an origin that the desktop moves to keep in sight what the person works
// on.
#pragma once

#include <optional>
#include <vector>

#include "desktops/cell_renderer.h"

namespace desktops {

class TerminalView {
  public:
    // Lays the view out for a terminal of `terminal` cells and a dialog in
    // front that needs `needed`; the origin stays where it can.
    void fit(CellSize terminal, CellSize needed);
    // Whether the picture is bigger than the terminal, so the view moves,
    // and whether the terminal's top and bottom rows are the sign rows then.
    bool scrolls() const { return scrolls_; }
    bool hasSignRows() const;
    CellSize pictureSize() const { return picture_; }
    // The picture cell shown first, at the top left of the rows between
    // the sign rows.
    CellPoint origin() const { return {x_, y_}; }
    // The terminal rows that show the picture: contentRows() of them from
    // row contentTop().
    int contentTop() const;
    int contentRows() const;

    // Moves the origin as little as it can so that `box` (picture cells)
    // is in view; of a box bigger than the view, its top left corner.
    void bringIntoView(const CellBox& box);
    // Moves the origin by columns and rows, as far as the picture goes;
    // false when it could not move at all.
    bool scrollBy(int columns, int rows);
    // The rows one page moves: those in view but one.
    int pageRows() const;

    // The picture cell under terminal cell (x, y); nothing on a sign row or
    // outside the picture.
    std::optional<CellPoint> pictureCell(int x, int y) const;
    // Where a click on terminal cell (x, y) moves the view, as
    // {columns, rows}: a page up on the top sign row, down on the bottom
    // one, half a screen left or right on their "<" or ">". {0, 0} when
    // (x, y) holds no sign.
    CellPoint signScroll(int x, int y) const;
    // What the terminal shows: the picture's cells in view and the signs.
    CellGrid screen(const CellGrid& picture) const;

  private:
    bool moreLeft() const { return x_ > 0; }
    bool moreRight() const { return x_ + terminal_.width < picture_.width; }
    bool moreAbove() const { return y_ > 0; }
    bool moreBelow() const { return y_ + contentRows() < picture_.height; }
    void writeSignRow(CellGrid& screen, int row, bool vertical, const char* sign) const;
    void clampOrigin();

    CellSize terminal_{0, 0};
    CellSize picture_{0, 0};
    bool scrolls_ = false;
    int x_ = 0;
    int y_ = 0;
};

// What the person works on in `dialog`, as picture cells (the picture
// drawn on a grid of `pictureSize`), in the order the view brings it into
// sight, the last one winning where not all fit: the dialog's frame when
// nothing in it has the focus, else the focused control (a dropped combo
// box with its list), then its caret line (a list's) or its caret (a
// field's).
std::vector<CellBox> focusInSight(HWND dialog, const CellGrid& picture);

} // namespace desktops
