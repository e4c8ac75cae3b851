// Moving a dialog from the keyboard, as the system menu's Move does: the
// arrow keys move it a cell at a time, Enter leaves it there, Esc puts it
// back where the move began, a click ends the move where it is, and every
// other key does nothing meanwhile. The move's messages pass the message
// filter with MSGF_MOVE.
//
// A dialog opens centred on the screen the desktop shows (setScreenSize;
// 80 x 30 cells unless told) and moves only as far as its frame stays on
// that screen, so Move is grayed for a dialog with no room to move. When
// the screen shrinks, a moved dialog comes back as far as it must.
#include <algorithm>

#include "dialog_state.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"
#include "user_internal.h"

namespace user {
namespace {

namespace cells = platform::cells;

struct Screen {
    INT columns = cells::ScreenColumns;
    INT rows = cells::ScreenRows;
};
Screen screen;

struct Move {
    HWND dialog = 0;
    POINT before{0, 0}; // where Esc puts it back
};
Move move;

// The cells a dialog centred on a screen of `screenCells` with a frame of
// `frameCells` may move by, on one axis: as many each way as it can go
// without leaving the screen (the odd cell to the right and down, as the
// centring leaves it).
struct Span {
    INT least;
    INT most;
};
Span spanOn(INT screenCells, INT frameCells) {
    const INT room = static_cast<INT>(screenCells - frameCells);
    if (room <= 0) {
        return {0, 0};
    }
    return {static_cast<INT>(-(room / 2)), static_cast<INT>(room - room / 2)};
}

struct Spans {
    Span columns;
    Span rows;
};
Spans spansOf(const Window& dialog) {
    const cells::FrameCells frame = cells::dialogFrameCells(dialog.rect, dialog.menu != 0);
    return {spanOn(screen.columns, frame.columns), spanOn(screen.rows, frame.rows)};
}

// `moved` (dialog units) kept within what the dialog may move by.
POINT onScreen(const Window& dialog, POINT moved) {
    const Spans spans = spansOf(dialog);
    const INT column = std::clamp(static_cast<INT>(moved.x / cells::UnitsPerColumn),
                                  spans.columns.least, spans.columns.most);
    const INT row = std::clamp(static_cast<INT>(moved.y / cells::UnitsPerRow), spans.rows.least,
                               spans.rows.most);
    return {static_cast<INT>(column * cells::UnitsPerColumn),
            static_cast<INT>(row * cells::UnitsPerRow)};
}

void stepBy(DialogState& state, const Window& dialog, INT columns, INT rows) {
    state.moved =
        onScreen(dialog, {static_cast<INT>(state.moved.x + columns * cells::UnitsPerColumn),
                          static_cast<INT>(state.moved.y + rows * cells::UnitsPerRow)});
}

} // namespace

bool canMove(const Window& dialog) {
    const Spans spans = spansOf(dialog);
    return spans.columns.least < spans.columns.most || spans.rows.least < spans.rows.most;
}

void startMove(HWND dialog) {
    const Window* window = findWindow(dialog);
    const DialogState* state = findDialog(dialog);
    if (window != nullptr && state != nullptr && canMove(*window)) {
        move = Move{dialog, state->moved};
    }
}

bool moving(HWND dialog) {
    return dialog != 0 && move.dialog == dialog;
}

void endMoveOf(HWND window) {
    if (move.dialog == window) {
        move = Move{};
    }
}

void resetMoves() {
    move = Move{};
}

bool moveLoopTakes(MSG& message) {
    if (move.dialog == 0) {
        return false;
    }
    Window* window = findWindow(move.dialog);
    DialogState* state = findDialog(move.dialog);
    if (window == nullptr || state == nullptr) {
        move = Move{};
        return false;
    }
    switch (meetLoopInput(MSGF_MOVE, message)) {
    case LoopInput::Other:
        return false;
    case LoopInput::Click:
        move = Move{};
        return true;
    case LoopInput::Filtered:
    case LoopInput::Character:
        return true;
    case LoopInput::Key:
        break;
    }
    switch (message.wParam) {
    case VK_LEFT:
        stepBy(*state, *window, -1, 0);
        break;
    case VK_RIGHT:
        stepBy(*state, *window, 1, 0);
        break;
    case VK_UP:
        stepBy(*state, *window, 0, -1);
        break;
    case VK_DOWN:
        stepBy(*state, *window, 0, 1);
        break;
    case VK_RETURN:
        move = Move{};
        break;
    case VK_ESCAPE:
        state->moved = move.before;
        move = Move{};
        break;
    default:
        break;
    }
    return true;
}

void fitMovesToScreen() {
    for (HWND handle : topLevelOrder()) {
        Window* window = findWindow(handle);
        if (DialogState* state = findDialog(handle); window != nullptr && state != nullptr) {
            state->moved = onScreen(*window, state->moved);
            refreshMoveCommand(*window);
        }
    }
}

} // namespace user

namespace platform::ui {

void setScreenSize(INT columns, INT rows) {
    if (columns == user::screen.columns && rows == user::screen.rows) {
        return;
    }
    user::screen = {columns, rows};
    user::fitMovesToScreen();
}

} // namespace platform::ui
