// The cell renderer: draws the window stack into a grid of character
// cells, 4 x 8 dialog units to a cell. Dialogs are centred on the grid (and
// then as far off as the user moved them), each above the one it was
// opened from; the terminal desktop paints the grid and the script
// desktop's `dump` prints it, so both show the same picture.
//
// Drawing conventions (plain ASCII, so a dump is readable anywhere): a
// dialog is a box with its caption in the top line and "[-]" for its
// system menu; its menu bar is the first line inside, with ">" before the
// item highlighted while the bar is open for the keyboard. Push buttons are
// "[ OK ]", the one Enter presses "< OK >"; check boxes "[X] Text"; edit
// fields show their text on "_"; list lines start with "*" when selected;
// a combo box ends in "v"; scroll bars are "^", "|" and "v", the bar of a
// list or a field with "#" for its thumb, where the view stands (a bar one
// row high: "^" and "v" side by side, or ":" in a single cell).
//
// Where the focus is: a button or a check box with the focus turns its
// brackets round ("> OK <", Enter presses it; ">X< Text"); a list's caret
// line (where its keys act) is framed, ">" (or the "*" of a selected line)
// before it and "<" at its end; any other control with the focus has a ">"
// in the blank cell before it (or a "<" in the blank cell after it, where
// the one before is taken). The cursor of a terminal stands on the caret
// of a field, on a list's caret line, or on the control with the focus
// (the Caret attribute).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

namespace desktops {

enum CellAttribute : std::uint8_t {
    Plain = 0,
    Selected = 1, // a selected list line, the focus
    Disabled = 2, // a disabled control's text
    Mnemonic = 4, // the character after "&"
    Caret = 8,    // where the cursor stands: a field's caret, the focused control
    Focus = 16,   // the caret line of a list with the focus
};

// What a cell belongs to, so that a desktop can aim a mouse click: the
// window drawn there (a control, or the dialog around it) or a part of a
// dialog's menus, with the cell where the window's own drawing starts.
enum class CellPart : std::uint8_t {
    Nothing,        // no window drawn here
    Window,         // `window` itself
    SystemMenuBox,  // the "[-]" of dialog `window`
    MenuBarItem,    // item `item` of the menu bar of dialog `window`
    SystemMenuItem, // item `item` of the open system menu of dialog `window`
};

struct CellTarget {
    CellPart part = CellPart::Nothing;
    HWND window = 0;
    UINT item = 0;
    int originX = 0;
    int originY = 0;
};

// The background a window painted a cell with: the colour of the brush it
// chose in WM_CTLCOLOR where it fills, its text background where it writes.
constexpr COLORREF WhiteBackground = 0xFFFFFF;

struct Cell {
    char character = ' ';
    std::uint8_t attributes = Plain;
    CellTarget target;
    COLORREF background = WhiteBackground;
};

class CellGrid {
  public:
    CellGrid(int width, int height)
        : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    // Every cell put or claimed from now on belongs to `target`.
    void aim(const CellTarget& target) { target_ = target; }
    // Every cell put or shaded from now on has `background`.
    void paint(COLORREF background) { background_ = background; }
    // Gives the cells of a box the painted background without drawing.
    void shade(int x, int y, int width, int height);
    void put(int x, int y, char character, std::uint8_t attributes = Plain);
    // Adds attributes to what a cell shows, clipped to the grid.
    void addAttributes(int x, int y, std::uint8_t attributes);
    // Puts a cell taken from another grid as it is, clipped to the grid.
    void place(int x, int y, const Cell& cell);
    // Makes the cells of a box belong to the aimed target without drawing.
    void claim(int x, int y, int width, int height);
    // Writes text from (x, y), at most `room` characters, clipped to the grid.
    void write(int x, int y, const std::string& text, int room, std::uint8_t attributes = Plain);
    void clear();
    // The grid as text: one line per row, trailing blanks and blank rows at
    // the top and bottom left out.
    std::string text() const;

  private:
    int width_;
    int height_;
    std::vector<Cell> cells_;
    CellTarget target_;
    COLORREF background_ = WhiteBackground;
};

// Draws every visible top-level window, bottom of the stack first.
void renderScreen(CellGrid& grid);
// Writes a status line (a desktop's own news: the hourglass, a help
// request) over the bottom row; nothing for an empty text.
void drawStatusLine(CellGrid& grid, const std::string& text);

// Where a dialog's client area starts on a grid of that size.
struct CellPoint {
    int x;
    int y;
    bool operator==(const CellPoint&) const = default;
};
CellPoint clientOrigin(HWND dialog, int gridWidth, int gridHeight);

// A box of cells, and the cells a dialog's frame covers (caption and menu
// bar included) on a grid of that size.
struct CellBox {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const CellBox&) const = default;
};
CellBox dialogFrame(HWND dialog, int gridWidth, int gridHeight);
// The outline of a box: "+" at its corners, "-" and "|" between them.
void drawBox(CellGrid& grid, const CellBox& box);

// The smallest grid on which `dialog` is drawn whole.
struct CellSize {
    int width;
    int height;
    bool operator==(const CellSize&) const = default;
};
CellSize dialogExtent(HWND dialog);

// A text with its "&" marks taken out ("&&" shows one "&"), and the
// position of the mnemonic character (-1 when none).
std::string withoutMnemonic(const std::string& text, int* mnemonicAt = nullptr);

} // namespace desktops
