// Drawing the window stack into cells; the conventions are in
// cell_renderer.h. Every control is drawn inside its own rectangle (in
// cells, by the platform's rounding), except a dropped combo box list,
// which lies over what is below it as on the screen. Each cell is marked
// with what was drawn there last, so a click lands on what it shows: a
// control claims its whole box (a combo box its first line, and its list
// when dropped); group boxes, frames, statics and icons own only the cells
// they draw, so what lies inside them stays reachable.
#include <algorithm>
#include <optional>
#include <utility>

#include "desktops/cell_renderer.h"
#include "platform/cell_geometry.h"
#include "platform/cell_text.h"
#include "platform/desktop.h"

namespace desktops {
namespace {

using platform::ui::WindowKind;
using platform::ui::WindowView;
namespace cells = platform::cells;

struct DialogFrame {
    CellBox outer;
    int clientX;
    int clientY;
};

// A dialog's frame: its client area with a border around it, and a row for
// the menu bar when it has one.
CellSize frameSize(const WindowView& dialog) {
    const cells::FrameCells frame = cells::dialogFrameCells(dialog.rect, !dialog.menuBar.empty());
    return {frame.columns, frame.rows};
}

// Where a dialog lies on the grid: centred, then as far as the user moved
// it (which keeps it on the screen), never beyond the grid's top left.
int placed(int gridCells, int frameCells, int movedCells) {
    const int room = std::max(0, gridCells - frameCells);
    return std::clamp(room / 2 + movedCells, 0, room);
}

DialogFrame frameOf(const WindowView& dialog, int gridWidth, int gridHeight) {
    const CellSize size = frameSize(dialog);
    const int x = placed(gridWidth, size.width, dialog.moved.x / cells::UnitsPerColumn);
    const int y = placed(gridHeight, size.height, dialog.moved.y / cells::UnitsPerRow);
    return {{x, y, size.width, size.height}, x + 1, y + 1 + (dialog.menuBar.empty() ? 0 : 1)};
}

bool isDialog(HWND window) {
    return platform::ui::describeWindow(window).kind == WindowKind::Dialog;
}

void fill(CellGrid& grid, const CellBox& box, char character) {
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            grid.put(x, y, character);
        }
    }
}

// Text with its mnemonic marked, clipped to `room`.
void writeLabel(CellGrid& grid, int x, int y, const std::string& text, int room,
                std::uint8_t attributes, bool prefix = true) {
    int mnemonic = -1;
    const std::string shown = prefix ? withoutMnemonic(text, &mnemonic) : text;
    grid.write(x, y, shown, room, attributes);
    if (mnemonic >= 0 && mnemonic < room) {
        grid.put(x + mnemonic, y, shown[static_cast<std::size_t>(mnemonic)],
                 static_cast<std::uint8_t>(attributes | Mnemonic));
    }
}

void drawStatic(CellGrid& grid, const WindowView& v, const CellBox& box, std::uint8_t attributes) {
    const bool prefix = (v.style & SS_NOPREFIX) == 0;
    const std::string shown = prefix ? withoutMnemonic(v.text) : v.text;
    const auto lines = cells::wrapWords(shown, box.width);
    const DWORD align = v.style & SS_TYPEMASK;
    for (int row = 0; row < box.height && row < static_cast<int>(lines.size()); ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        const int length = static_cast<int>(line.size());
        int x = box.x;
        if (align == SS_CENTER) {
            x += std::max(0, (box.width - length) / 2);
        } else if (align == SS_RIGHT) {
            x += std::max(0, box.width - length);
        }
        if (lines.size() == 1) {
            writeLabel(grid, x, box.y, v.text, box.width, attributes, prefix);
        } else {
            grid.write(x, box.y + row, line, box.width, attributes);
        }
    }
}

void drawFrame(CellGrid& grid, const CellBox& box) {
    if (box.height <= 1) {
        grid.write(box.x, box.y, std::string(static_cast<std::size_t>(box.width), '-'), box.width);
    } else if (box.width <= 1) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            grid.put(box.x, y, '|');
        }
    } else {
        drawBox(grid, box);
    }
}

void drawGroupBox(CellGrid& grid, const WindowView& v, const CellBox& box,
                  std::uint8_t attributes) {
    drawBox(grid, box);
    writeLabel(grid, box.x + 1, box.y, v.text, box.width - 2, attributes);
}

// The brackets say which button Enter presses: the focused one ("> OK <"),
// else the default one ("< OK >").
void drawPushButton(CellGrid& grid, const WindowView& v, const CellBox& box,
                    std::uint8_t attributes) {
    const std::string label = withoutMnemonic(v.text);
    const int inner = std::max(0, box.width - 2);
    const int start = box.x + 1 + std::max(0, (inner - static_cast<int>(label.size())) / 2);
    const int row = box.y + (box.height - 1) / 2;
    const char left = v.focused ? '>' : v.isDefault ? '<' : '[';
    const char right = v.focused ? '<' : v.isDefault ? '>' : ']';
    grid.put(box.x, row, left, attributes);
    grid.put(box.x + box.width - 1, row, right, attributes);
    writeLabel(grid, start, row, v.text, inner,
               static_cast<std::uint8_t>(attributes | (v.focused ? Selected : Plain)));
    if (v.focused) {
        grid.addAttributes(start, row, Caret);
    }
}

void drawCheckBox(CellGrid& grid, const WindowView& v, const CellBox& box,
                  std::uint8_t attributes) {
    // The focus turns the brackets round, as on a push button: ">X<".
    const std::string mark =
        std::string(v.focused ? ">" : "[") + (v.checked ? "X" : " ") + (v.focused ? "<" : "]");
    const std::uint8_t markAttributes =
        static_cast<std::uint8_t>(attributes | (v.focused ? Selected : Plain));
    const int markAt = (v.style & BS_LEFTTEXT) != 0 ? box.x + box.width - 3 : box.x;
    grid.write(markAt, box.y, mark, 3, markAttributes);
    writeLabel(grid, markAt == box.x ? box.x + 4 : box.x, box.y, v.text, box.width - 4, attributes);
    if (v.focused) {
        grid.addAttributes(markAt + 1, box.y, Caret);
    }
}

// The scroll bar of a list or a field, its thumb where the view stands:
// at `position` of 0 to `last`.
void drawVerticalBar(CellGrid& grid, int x, int y, int height, int position, int last) {
    const int thumb = cells::thumbRow(height, position, last);
    for (int row = 0; row < height; ++row) {
        const char shown = row == 0 ? '^' : row == height - 1 ? 'v' : row == thumb ? '#' : '|';
        grid.put(x, y + row, shown);
    }
}

// A scroll bar control, its arrows where the cell geometry puts them: a bar
// one row high shows them side by side, or as ":" in a single cell.
void drawScrollBar(CellGrid& grid, const CellBox& box) {
    if (box.height >= 2) {
        drawVerticalBar(grid, box.x, box.y, box.height, 0, 0); // it tells no position
    } else if (box.width >= 2) {
        grid.put(box.x, box.y, '^');
        grid.put(box.x + box.width - 1, box.y, 'v');
    } else {
        grid.put(box.x, box.y, ':');
    }
}

void drawEdit(CellGrid& grid, const WindowView& v, const CellBox& box, std::uint8_t attributes) {
    const bool multi = (v.style & ES_MULTILINE) != 0;
    const bool bar = multi && (v.style & WS_VSCROLL) != 0;
    const int textWidth = box.width - (bar ? 1 : 0);
    fill(grid, {box.x, box.y, textWidth, box.height}, '_');
    for (int row = 0; row < box.height; ++row) {
        const std::size_t line = static_cast<std::size_t>(v.firstLine + row);
        if (line < v.lines.size()) {
            std::string shown = v.lines[line];
            while (!shown.empty() && shown.back() == ' ' &&
                   static_cast<int>(shown.size()) > textWidth) {
                shown.pop_back();
            }
            grid.write(box.x, box.y + row, shown, textWidth, attributes);
        }
    }
    if (bar) {
        drawVerticalBar(grid, box.x + box.width - 1, box.y, box.height, v.firstLine,
                        static_cast<int>(v.lines.size()) - 1);
    }
    if (v.focused) {
        const int caretRow = v.caretLine - v.firstLine;
        if (caretRow >= 0 && caretRow < box.height && v.caretColumn < textWidth) {
            grid.addAttributes(box.x + v.caretColumn, box.y + caretRow, Caret);
        }
    }
}

// The lines of a list in view. With the focus, the caret line is framed
// (a list without a caret yet has it on its first line, where the first
// key acts); true when that line is in view.
bool drawItems(CellGrid& grid, const WindowView& v, const CellBox& area, std::uint8_t attributes) {
    for (int row = 0; row < area.height; ++row) {
        const std::size_t index = static_cast<std::size_t>(v.topIndex + row);
        if (index >= v.items.size()) {
            break;
        }
        const bool selected = v.selected[index];
        const std::uint8_t a =
            static_cast<std::uint8_t>(attributes | (selected ? Selected : Plain));
        grid.put(area.x, area.y + row, selected ? '*' : ' ', a);
        grid.write(area.x + 1, area.y + row, v.items[index], area.width - 1, a);
    }
    const int caret = std::max<int>(0, v.caretIndex);
    const int row = caret - v.topIndex;
    if (!v.focused || row < 0 || row >= area.height || area.width < 2) {
        return false;
    }
    const auto index = static_cast<std::size_t>(caret);
    const bool selected = index < v.items.size() && v.selected[index];
    const auto a = static_cast<std::uint8_t>(attributes | Focus | (selected ? Selected : Plain));
    std::string text = index < v.items.size() ? v.items[index] : "";
    text.resize(static_cast<std::size_t>(area.width - 2), ' ');
    grid.put(area.x, area.y + row, selected ? '*' : '>', static_cast<std::uint8_t>(a | Caret));
    grid.write(area.x + 1, area.y + row, text, area.width - 2, a);
    grid.put(area.x + area.width - 1, area.y + row, '<', a);
    return true;
}

bool drawListBox(CellGrid& grid, const WindowView& v, const CellBox& box, std::uint8_t attributes) {
    CellBox inner = box;
    if ((v.style & WS_BORDER) != 0) {
        drawBox(grid, box);
        inner = {box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    }
    const bool overflow = static_cast<int>(v.items.size()) > inner.height;
    const bool bar =
        (v.style & WS_VSCROLL) != 0 && (overflow || (v.style & LBS_DISABLENOSCROLL) != 0);
    if (bar) {
        drawVerticalBar(grid, inner.x + inner.width - 1, inner.y, inner.height, v.topIndex,
                        static_cast<int>(v.items.size()) - inner.height);
        inner.width -= 1;
    }
    return drawItems(grid, v, inner, attributes);
}

// The field of a combo box: an editable one's text on "_" with its caret,
// a drop-down list's text lit across the field while it has the focus.
// Dropped, the list below it has the caret line.
void drawComboBox(CellGrid& grid, const WindowView& v, const CellBox& box,
                  std::uint8_t attributes) {
    const bool editable = (v.style & CBS_TYPEMASK) == CBS_DROPDOWN;
    const int textWidth = box.width - 1;
    if (editable) {
        grid.write(box.x, box.y, std::string(static_cast<std::size_t>(textWidth), '_'), textWidth,
                   attributes);
        grid.write(box.x, box.y, v.lines.empty() ? v.text : v.lines[0], textWidth, attributes);
    } else {
        std::string text = v.text;
        if (v.focused) {
            text.resize(std::max(text.size(), static_cast<std::size_t>(std::max(0, textWidth))),
                        ' ');
        }
        grid.write(box.x, box.y, text, textWidth,
                   static_cast<std::uint8_t>(attributes | (v.focused ? Selected : Plain)));
    }
    grid.put(box.x + box.width - 1, box.y, 'v', attributes);
    if (v.focused && !v.dropped) {
        const int column = editable ? v.caretColumn : 0;
        if (column < textWidth) {
            grid.addAttributes(box.x + column, box.y, Caret);
        }
    }
    if (v.dropped) {
        const int rows =
            std::min<int>(box.height - 1, std::max<int>(1, static_cast<int>(v.items.size())));
        fill(grid, {box.x, box.y + 1, box.width, rows}, ' ');
        drawItems(grid, v, {box.x, box.y + 1, box.width, rows}, attributes);
    }
}

void drawIcon(CellGrid& grid, const WindowView& v, const CellBox& box) {
    if (v.icon == nullptr) {
        grid.write(box.x, box.y, "(icon)", box.width);
        return;
    }
    for (int row = 0; row < v.icon->height && row < box.height + 1; ++row) {
        grid.write(box.x, box.y + row, v.icon->rows[row], v.icon->width);
    }
}

// The cells a control answers clicks on beyond those it draws.
void claimControl(CellGrid& grid, const WindowView& v, const CellBox& box) {
    switch (v.kind) {
    case WindowKind::GroupBox:
    case WindowKind::Frame:
    case WindowKind::StaticText:
    case WindowKind::Icon:
        break;
    case WindowKind::ComboBox:
        grid.claim(box.x, box.y, box.width, 1);
        break;
    default:
        grid.claim(box.x, box.y, box.width, box.height);
        break;
    }
}

CellBox boxOf(const WindowView& v, int originX, int originY) {
    return {originX + cells::columnOf(v.rect.left), originY + cells::rowOf(v.rect.top),
            cells::columnsOf(v.rect), cells::rowsOf(v.rect)};
}

// Draws a control in its box; true when what it drew shows that it has
// the focus (the brackets of a button or a check box, a list's caret line).
bool drawControl(CellGrid& grid, const WindowView& v, const CellBox& box) {
    const std::uint8_t attributes = v.enabled ? Plain : Disabled;
    grid.aim({CellPart::Window, v.handle, 0, box.x, box.y});
    claimControl(grid, v, box);
    // The control's brush fills its box (not the outlines: what lies inside
    // a group box or a frame is another control's). Fields, lists and
    // statics write their text on its text background; buttons, check
    // boxes and group boxes write theirs straight onto the brush.
    const bool outline = v.kind == WindowKind::GroupBox || v.kind == WindowKind::Frame;
    grid.paint(v.brushColor);
    if (!outline) {
        grid.shade(box.x, box.y, box.width, v.kind == WindowKind::ComboBox ? 1 : box.height);
    }
    const bool button = v.kind == WindowKind::PushButton || v.kind == WindowKind::CheckBox ||
                        v.kind == WindowKind::GroupBox;
    grid.paint(button ? v.brushColor : v.textBackground);
    switch (v.kind) {
    case WindowKind::StaticText:
        drawStatic(grid, v, box, attributes);
        break;
    case WindowKind::Frame:
        drawFrame(grid, box);
        break;
    case WindowKind::Icon:
        drawIcon(grid, v, box);
        break;
    case WindowKind::GroupBox:
        drawGroupBox(grid, v, box, attributes);
        break;
    case WindowKind::PushButton:
        drawPushButton(grid, v, box, attributes);
        return true;
    case WindowKind::CheckBox:
        drawCheckBox(grid, v, box, attributes);
        return true;
    case WindowKind::Edit:
        drawEdit(grid, v, box, attributes);
        break;
    case WindowKind::ListBox:
        return drawListBox(grid, v, box, attributes);
    case WindowKind::ComboBox:
        drawComboBox(grid, v, box, attributes);
        break;
    case WindowKind::ScrollBar:
        drawScrollBar(grid, box);
        break;
    default:
        break;
    }
    return false;
}

// A blank cell of the dialog itself, which no control has drawn or claimed.
bool isFreeCell(const CellGrid& grid, HWND dialog, int x, int y) {
    if (x < 0 || y < 0 || x >= grid.width() || y >= grid.height()) {
        return false;
    }
    const Cell& cell = grid.at(x, y);
    return cell.character == ' ' && cell.target.part == CellPart::Window &&
           cell.target.window == dialog;
}

// The row of a control that the focus mark stands beside: a field's caret
// row where it is in view, else the control's first row.
int focusRow(const WindowView& v, const CellBox& box) {
    const int caretRow = v.caretLine - v.firstLine;
    const bool caretInView = v.kind == WindowKind::Edit && caretRow >= 0 && caretRow < box.height;
    return box.y + (caretInView ? caretRow : 0);
}

// Marks the control with the focus in the free cell before it, else in the
// one after it (nothing where both are taken).
void markFocus(CellGrid& grid, HWND dialog, const WindowView& v, const CellBox& box) {
    const int row = focusRow(v, box);
    if (isFreeCell(grid, dialog, box.x - 1, row)) {
        grid.put(box.x - 1, row, '>', Selected);
    } else if (isFreeCell(grid, dialog, box.x + box.width, row)) {
        grid.put(box.x + box.width, row, '<', Selected);
    }
}

// An open menu: a box of its items under where it was opened; ">" marks
// the highlighted item, a line the separators.
void drawOpenMenu(CellGrid& grid, HWND dialog, const std::vector<platform::ui::MenuItemView>& items,
                  INT highlighted, int x, int y) {
    int width = 4;
    for (const auto& item : items) {
        width = std::max(width, static_cast<int>(withoutMnemonic(item.text).size()) + 4);
    }
    const CellBox box{x, y, width, static_cast<int>(items.size()) + 2};
    fill(grid, box, ' ');
    drawBox(grid, box);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = y + 1 + static_cast<int>(i);
        grid.aim({CellPart::SystemMenuItem, dialog, items[i].id, x, row});
        grid.claim(x + 1, row, width - 2, 1);
        if (items[i].text.empty()) {
            grid.write(x + 1, row, std::string(static_cast<std::size_t>(width - 2), '-'),
                       width - 2);
            continue;
        }
        const bool lit = static_cast<INT>(i) == highlighted;
        grid.put(x + 1, row, lit ? '>' : ' ', lit ? Selected : Plain);
        writeLabel(grid, x + 2, row, items[i].text, width - 3,
                   static_cast<std::uint8_t>((lit ? Selected : Plain) |
                                             (items[i].enabled ? Plain : Disabled)));
    }
}

void drawDialog(CellGrid& grid, HWND dialog) {
    const WindowView v = platform::ui::describeWindow(dialog);
    const DialogFrame frame = frameOf(v, grid.width(), grid.height());
    const CellTarget itself{CellPart::Window, dialog, 0, frame.clientX, frame.clientY};
    grid.aim(itself);
    grid.paint(v.brushColor);
    fill(grid, frame.outer, ' ');
    drawBox(grid, frame.outer);
    int captionStart = frame.outer.x + 1;
    if (!v.systemMenu.empty()) {
        grid.aim({CellPart::SystemMenuBox, dialog, 0, captionStart, frame.outer.y});
        grid.write(captionStart, frame.outer.y, "[-]", 3);
        grid.aim(itself);
        captionStart += 3;
    }
    const std::string caption = " " + v.text + " ";
    const int room = frame.outer.width - (captionStart - frame.outer.x) - 1;
    const int start = captionStart + std::max(0, (room - static_cast<int>(caption.size())) / 2);
    grid.write(start, frame.outer.y, caption, room);
    if (!v.menuBar.empty()) {
        // The menu bar open for the keyboard marks its highlighted item with ">".
        const bool barOpen = v.openMenu.open && !v.openMenu.system;
        int x = frame.clientX + 1;
        for (std::size_t i = 0; i < v.menuBar.size(); ++i) {
            const auto& item = v.menuBar[i];
            const bool lit = barOpen && static_cast<INT>(i) == v.openMenu.highlighted;
            const std::uint8_t look = static_cast<std::uint8_t>((lit ? Selected : Plain) |
                                                                (item.enabled ? Plain : Disabled));
            grid.aim({CellPart::MenuBarItem, dialog, item.id, x, frame.clientY - 1});
            if (lit) {
                grid.put(x - 1, frame.clientY - 1, '>', Selected);
            }
            writeLabel(grid, x, frame.clientY - 1, item.text, frame.outer.width - 2, look);
            x += static_cast<int>(withoutMnemonic(item.text).size()) + 2;
        }
        grid.aim(itself);
    }
    std::vector<WindowView> dropped;
    std::optional<WindowView> focused;
    bool focusShown = false;
    // A view is moved, not copied, where it is kept: the view of a list
    // holds every line of it.
    const auto draw = [&](WindowView& c) {
        const bool shown = drawControl(grid, c, boxOf(c, frame.clientX, frame.clientY));
        if (c.focused) {
            focused = std::move(c);
            focusShown = shown;
        }
    };
    for (HWND child : platform::ui::childWindows(dialog)) {
        WindowView c = platform::ui::describeWindow(child);
        if (!c.visible) {
            continue;
        }
        if (c.kind == WindowKind::ComboBox && c.dropped) {
            dropped.push_back(std::move(c));
            continue;
        }
        draw(c);
    }
    for (WindowView& c : dropped) {
        draw(c);
    }
    grid.aim(itself);
    grid.paint(v.brushColor);
    if (focused && !focusShown) {
        markFocus(grid, dialog, *focused, boxOf(*focused, frame.clientX, frame.clientY));
    }
    if (v.openMenu.open && v.openMenu.system) {
        drawOpenMenu(grid, dialog, v.systemMenu, v.openMenu.highlighted, frame.outer.x + 1,
                     frame.outer.y + 1);
    }
    grid.aim({});
    grid.paint(WhiteBackground);
}

} // namespace

void drawBox(CellGrid& grid, const CellBox& box) {
    for (int x = box.x; x < box.x + box.width; ++x) {
        grid.put(x, box.y, '-');
        grid.put(x, box.y + box.height - 1, '-');
    }
    for (int y = box.y; y < box.y + box.height; ++y) {
        grid.put(box.x, y, '|');
        grid.put(box.x + box.width - 1, y, '|');
    }
    grid.put(box.x, box.y, '+');
    grid.put(box.x + box.width - 1, box.y, '+');
    grid.put(box.x, box.y + box.height - 1, '+');
    grid.put(box.x + box.width - 1, box.y + box.height - 1, '+');
}

std::string withoutMnemonic(const std::string& text, int* mnemonicAt) {
    std::string shown;
    if (mnemonicAt != nullptr) {
        *mnemonicAt = -1;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mnemonicAt != nullptr && *mnemonicAt < 0) {
                *mnemonicAt = static_cast<int>(shown.size());
            }
        }
        shown += text[i];
    }
    return shown;
}

CellPoint clientOrigin(HWND dialog, int gridWidth, int gridHeight) {
    const DialogFrame frame = frameOf(platform::ui::describeWindow(dialog), gridWidth, gridHeight);
    return {frame.clientX, frame.clientY};
}

CellBox dialogFrame(HWND dialog, int gridWidth, int gridHeight) {
    return frameOf(platform::ui::describeWindow(dialog), gridWidth, gridHeight).outer;
}

CellSize dialogExtent(HWND dialog) {
    return frameSize(platform::ui::describeWindow(dialog));
}

void drawStatusLine(CellGrid& grid, const std::string& text) {
    if (text.empty() || grid.height() == 0) {
        return;
    }
    const int row = grid.height() - 1;
    grid.aim({});
    grid.paint(WhiteBackground);
    grid.write(0, row, std::string(static_cast<std::size_t>(grid.width()), ' '), grid.width());
    grid.write(0, row, text, grid.width(), Selected);
}

void renderScreen(CellGrid& grid) {
    grid.clear();
    for (HWND window : platform::ui::topLevelWindows()) {
        if (isDialog(window)) {
            drawDialog(grid, window);
        }
    }
}

} // namespace desktops
