// The lines of a list that are in view: the top line and the rules that
// scroll it, shared by list boxes and the dropped list of a combo box. The
// control tells where its lines show (ListRows), as that follows its style
// and its size.
//
// Invariant: the top line is never negative.
#pragma once

#include "win/types.h"

namespace user {

// Where a list's lines show in its window: `count` rows (one at least),
// from the window's row `first` on.
struct ListRows {
    int first = 0;
    int count = 1;
    // What a page up or down moves.
    int page() const { return count > 1 ? count - 1 : 1; }
};

class ListViewport {
  public:
    int top() const { return top_; }
    // `line` must be a line of the list.
    void setTop(int line) { top_ = line; }
    void reset() { top_ = 0; }
    // After a removal: the top on one of the `count` lines left, 0 when none.
    void keepWithin(int count);

    // Scrolls the least that brings `line` into view.
    void scrollIntoView(int line, ListRows rows);
    // The scroll bar's arrows: a line up, or a line down as far as the top
    // that shows the last of the `count` lines at the bottom.
    void lineUp();
    void lineDown(int count, ListRows rows);
    // The bar beside the thumb: a page up or down, a page being the rows
    // in view but one (one at least), as far as the arrows go.
    void pageUp(ListRows rows);
    void pageDown(int count, ListRows rows);
    // The row of the thumb of the list's scroll bar (see thumbRow).
    int thumbRow(int count, ListRows rows) const;

    // The line shown in the window's `row`; outside the list when that row
    // shows none.
    int lineAt(int row, ListRows rows) const { return top_ + row - rows.first; }
    // A point inside the row of `line` (first scrolled into view), for the
    // desktops to click it; -1 when it is not one of the `count` lines.
    LRESULT pointOf(int line, int count, ListRows rows);

  private:
    int top_ = 0;
};

} // namespace user
