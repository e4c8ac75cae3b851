// The terminal's window onto the picture; see terminal_view.h.
#include "terminal_view.h"

#include <algorithm>
#include <string>

#include "platform/cell_geometry.h"
#include "platform/desktop.h"
#include "win/user.h"

namespace desktops {
namespace {

constexpr const char* AboveSign = "^ more above: Alt+PgUp ^";
constexpr const char* BelowSign = "v more below: Alt+PgDn v";
// The cells at each end of a sign row that a click scrolls sideways with.
constexpr int SideSignWidth = 2;

// Moves `origin` along one axis as little as it can so that the span from
// `start`, `length` long, lies inside the `room` cells from it.
void bringSpanIntoView(int& origin, int start, int length, int room) {
    if (length > room || start < origin) {
        origin = start;
    } else if (start + length > origin + room) {
        origin = start + length - room;
    }
}

namespace cells = platform::cells;

// The control of `dialog` that holds `window` (itself, or the control it
// is a part of, as the edit field of a combo box); 0 when none does.
HWND controlHolding(HWND dialog, HWND window) {
    while (window != 0 && GetParent(window) != dialog) {
        window = GetParent(window);
    }
    return window;
}

// The row of a list's caret line, in a list drawn from row `firstRow`,
// `rows` high; nothing when the line is scrolled out of the list.
std::optional<int> caretRow(const platform::ui::WindowView& list, int firstRow, int rows) {
    const int row = list.caretIndex - list.topIndex;
    if (list.caretIndex < 0 || row < 0 || row >= rows) {
        return std::nullopt;
    }
    return firstRow + row;
}

// The caret cell of the picture inside `box`, where a field draws it.
std::optional<CellPoint> caretCell(const CellGrid& picture, const CellBox& box) {
    for (int y = std::max(0, box.y); y < std::min(picture.height(), box.y + box.height); ++y) {
        for (int x = std::max(0, box.x); x < std::min(picture.width(), box.x + box.width); ++x) {
            if ((picture.at(x, y).attributes & Caret) != 0) {
                return CellPoint{x, y};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<CellBox> focusInSight(HWND dialog, const CellGrid& picture) {
    namespace ui = platform::ui;
    const HWND control = controlHolding(dialog, GetFocus());
    if (control == 0) {
        return {dialogFrame(dialog, picture.width(), picture.height())};
    }
    const ui::WindowView v = ui::describeWindow(control);
    const CellPoint client = clientOrigin(dialog, picture.width(), picture.height());
    const CellBox box{client.x + cells::columnOf(v.rect.left), client.y + cells::rowOf(v.rect.top),
                      cells::columnsOf(v.rect), cells::rowsOf(v.rect)};
    std::vector<CellBox> sight{box};
    std::optional<int> row;
    if (v.kind == ui::WindowKind::ListBox) {
        const int border = (v.style & WS_BORDER) != 0 ? 1 : 0;
        row = caretRow(v, box.y + border, box.height - 2 * border);
    } else if (v.kind == ui::WindowKind::ComboBox && v.dropped) {
        row = caretRow(v, box.y + 1, box.height - 1);
    }
    if (row) {
        sight.push_back({box.x, *row, box.width, 1});
    }
    if (const auto caret = caretCell(picture, box)) {
        sight.push_back({caret->x, caret->y, 1, 1});
    }
    return sight;
}

void TerminalView::fit(CellSize terminal, CellSize needed) {
    terminal_ = terminal;
    scrolls_ = needed.width > terminal.width || needed.height > terminal.height;
    if (!scrolls_) {
        picture_ = terminal;
        x_ = 0;
        y_ = 0;
        return;
    }
    picture_ = {std::max(terminal.width, needed.width), std::max(contentRows(), needed.height)};
    clampOrigin();
}

bool TerminalView::hasSignRows() const {
    return scrolls_ && terminal_.height >= 3;
}

int TerminalView::contentTop() const {
    return hasSignRows() ? 1 : 0;
}

int TerminalView::contentRows() const {
    return hasSignRows() ? terminal_.height - 2 : terminal_.height;
}

int TerminalView::pageRows() const {
    return std::max(1, contentRows() - 1);
}

void TerminalView::clampOrigin() {
    x_ = std::clamp(x_, 0, std::max(0, picture_.width - terminal_.width));
    y_ = std::clamp(y_, 0, std::max(0, picture_.height - contentRows()));
}

void TerminalView::bringIntoView(const CellBox& box) {
    bringSpanIntoView(x_, box.x, box.width, terminal_.width);
    bringSpanIntoView(y_, box.y, box.height, contentRows());
    clampOrigin();
}

bool TerminalView::scrollBy(int columns, int rows) {
    const CellPoint before = origin();
    x_ += columns;
    y_ += rows;
    clampOrigin();
    return origin() != before;
}

std::optional<CellPoint> TerminalView::pictureCell(int x, int y) const {
    if (x < 0 || x >= terminal_.width || y < contentTop() || y >= contentTop() + contentRows()) {
        return std::nullopt;
    }
    const CellPoint cell{x_ + x, y_ + y - contentTop()};
    if (cell.x >= picture_.width || cell.y >= picture_.height) {
        return std::nullopt;
    }
    return cell;
}

CellPoint TerminalView::signScroll(int x, int y) const {
    const bool top = y == 0;
    const bool bottom = y == terminal_.height - 1;
    if (!hasSignRows() || (!top && !bottom)) {
        return {0, 0};
    }
    if (moreLeft() && x < SideSignWidth) {
        return {-terminal_.width / 2, 0};
    }
    if (moreRight() && x >= terminal_.width - SideSignWidth) {
        return {terminal_.width / 2, 0};
    }
    if (top && moreAbove()) {
        return {0, -pageRows()};
    }
    if (bottom && moreBelow()) {
        return {0, pageRows()};
    }
    return {0, 0};
}

void TerminalView::writeSignRow(CellGrid& screen, int row, bool vertical, const char* sign) const {
    if (vertical) {
        const std::string text = sign;
        const int at = std::max(0, (terminal_.width - static_cast<int>(text.size())) / 2);
        screen.write(at, row, text, terminal_.width, Selected);
    }
    if (moreLeft()) {
        screen.write(0, row, "<", 1, Selected);
    }
    if (moreRight()) {
        screen.write(terminal_.width - 1, row, ">", 1, Selected);
    }
}

CellGrid TerminalView::screen(const CellGrid& picture) const {
    CellGrid shown(terminal_.width, terminal_.height);
    for (int y = contentTop(); y < contentTop() + contentRows(); ++y) {
        for (int x = 0; x < terminal_.width; ++x) {
            if (const auto cell = pictureCell(x, y);
                cell && cell->x < picture.width() && cell->y < picture.height()) {
                shown.place(x, y, picture.at(cell->x, cell->y));
            }
        }
    }
    if (hasSignRows()) {
        writeSignRow(shown, 0, moreAbove(), AboveSign);
        writeSignRow(shown, terminal_.height - 1, moreBelow(), BelowSign);
    }
    return shown;
}

} // namespace desktops
