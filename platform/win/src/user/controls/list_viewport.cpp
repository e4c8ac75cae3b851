// The lines of a list in view; see list_viewport.h.
#include "list_viewport.h"

#include <algorithm>

#include "platform/cell_geometry.h"

namespace user {

void ListViewport::keepWithin(int count) {
    top_ = std::max(0, std::min(top_, count - 1));
}

void ListViewport::scrollIntoView(int line, ListRows rows) {
    if (line < top_) {
        top_ = line;
    } else if (line >= top_ + rows.count) {
        top_ = line - rows.count + 1;
    }
}

void ListViewport::lineUp() {
    top_ = std::max(0, top_ - 1);
}

void ListViewport::lineDown(int count, ListRows rows) {
    top_ = std::min(std::max(0, count - rows.count), top_ + 1);
}

void ListViewport::pageUp(ListRows rows) {
    top_ = std::max(0, top_ - rows.page());
}

void ListViewport::pageDown(int count, ListRows rows) {
    top_ = std::min(std::max(0, count - rows.count), top_ + rows.page());
}

int ListViewport::thumbRow(int count, ListRows rows) const {
    return platform::cells::thumbRow(rows.count, top_, count - rows.count);
}

LRESULT ListViewport::pointOf(int line, int count, ListRows rows) {
    if (line < 0 || line >= count) {
        return -1;
    }
    scrollIntoView(line, rows);
    return platform::cells::pointOfCell(1, static_cast<INT>(rows.first + line - top_));
}

} // namespace user
