// The terminal desktop; see terminal_desktop.h. Each request for input
// paints the window stack and takes one event: a key or a click becomes
// the platform's input and the request is answered; a resize repaints; a
// key that means nothing to a dialog, a typed character the ANSI code
// page lacks or a click beside the active dialog beeps and waits on. When
// the terminal's input ends, no input will come: the dialog is cancelled,
// and so is every later one. Text crosses the terminal's edge as
// characters (see terminal_characters.h): cells are drawn as the
// characters of their ANSI bytes, typed characters come in as their bytes.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "desktops/cell_renderer.h"
#include "desktops/terminal_desktop.h"
#include "platform/cell_geometry.h"
#include "platform/diagnostics.h"
#include "terminal_colors.h"
#include "terminal_help.h"
#include "terminal_screen.h"
#include "terminal_status.h"
#include "terminal_view.h"

// After the platform's headers: curses defines TRUE and FALSE as macros.
#include <curses.h>

namespace desktops {
namespace {

namespace ui = platform::ui;
namespace cells = platform::cells;

// How a cell is drawn: the character the terminal shows for its byte, in
// the look of its attributes, on its background where the terminal has
// colours (a selection: white on blue; a disabled text: blue; a list's
// caret line underlined, black on cyan where it is not selected).
cchar_t cellLook(const Cell& cell, TerminalScreen& screen) {
    attr_t attributes = A_NORMAL;
    const bool colours = screen.hasColours();
    const short background = terminalBackground(cell.background);
    short foreground = terminalForeground(background);
    short shownBackground = background;
    if ((cell.attributes & Focus) != 0) {
        attributes |= A_UNDERLINE;
    }
    if ((cell.attributes & Selected) != 0) {
        foreground = COLOR_WHITE;
        shownBackground = COLOR_BLUE;
        attributes |= colours ? A_NORMAL : A_REVERSE;
    } else if ((cell.attributes & Focus) != 0) {
        foreground = COLOR_BLACK;
        shownBackground = COLOR_CYAN;
    } else if ((cell.attributes & Disabled) != 0) {
        foreground = COLOR_BLUE;
        attributes |= colours ? A_NORMAL : A_DIM;
    }
    if ((cell.attributes & Mnemonic) != 0) {
        attributes |= A_UNDERLINE;
    }
    const short pair = screen.colourPair(foreground, shownBackground);
    const wchar_t text[] = {screen.characters().shown(static_cast<unsigned char>(cell.character)),
                            L'\0'};
    cchar_t look{};
    setcchar(&look, text, attributes, pair, nullptr);
    return look;
}

// A key read from the terminal (wget_wch's `status` and `value`) as a
// curses code: a function key as curses names it, a control character as
// it is, a typed character as its ANSI byte; nothing when the code page
// lacks the character.
std::optional<int> cursesCode(int status, wint_t value, const AnsiCharacters& characters) {
    if (status == KEY_CODE_YES || value < 0x20 || value == 0x7F) {
        return static_cast<int>(value);
    }
    if (const auto byte = characters.byteOf(static_cast<wchar_t>(value))) {
        return *byte;
    }
    return std::nullopt;
}

// Ctrl+C, which the terminal sends as the byte 3 while it is held.
const TerminalKey InterruptKey{false, 'C', ui::Control, 3};

// The mouse wheel, as curses reports it.
constexpr mmask_t WheelUp = BUTTON4_PRESSED;
constexpr mmask_t WheelDown = BUTTON5_PRESSED;
// The rows a turn of the wheel moves the view.
constexpr int WheelRows = 3;

// The window a click on `target` goes to belongs to `dialog`, the one
// that takes input.
bool belongsTo(const CellTarget& target, HWND dialog) {
    return target.window == dialog || GetParent(target.window) == dialog;
}

} // namespace

TerminalDesktop::TerminalDesktop(std::FILE* input, std::FILE* output, const char* type)
    : screen_(std::make_unique<TerminalScreen>(input, output, type)),
      view_(std::make_unique<TerminalView>()) {}

TerminalDesktop::~TerminalDesktop() = default;

bool TerminalDesktop::holdsTerminal() const {
    return screen_->held();
}

void TerminalDesktop::modalLoopEnded() {
    if (ui::activeModalDialog() == 0) {
        interrupted_ = false;
        screen_->leave();
    }
}

void TerminalDesktop::beep() {
    if (screen_->held()) {
        ::beep();
    } else {
        beepPending_ = true;
    }
}

void TerminalDesktop::cursorChanged(HCURSOR) {
    // Only the status line is drawn again: the windows are painted when the
    // dialog waits, not in the middle of the work that set the hourglass.
    if (screen_->held()) {
        paintStatus();
        wrefresh(stdscr);
    }
}

void TerminalDesktop::helpRequested(const ui::HelpRequest& request) {
    help_ = std::make_unique<HelpWindow>(request);
}

void TerminalDesktop::helpTakes(HelpOutcome outcome) {
    if (outcome == HelpOutcome::Closed) {
        help_.reset();
    } else if (outcome == HelpOutcome::Unknown) {
        beep();
    }
}

// The status line over the bottom row; when it has gone, the row of the
// last screen again.
void TerminalDesktop::paintStatus() {
    const std::string status = statusText(ui::currentCursor() == ui::waitCursor(),
                                          ui::describeWindow(ui::activeModalDialog()).moving);
    const int row = LINES - 1;
    if (!status.empty()) {
        CellGrid line(COLS, 1);
        drawStatusLine(line, status);
        for (int x = 0; x < COLS; ++x) {
            const cchar_t look = cellLook(line.at(x, 0), *screen_);
            mvwadd_wch(stdscr, row, x, &look);
        }
    } else if (!shownStatus_.empty() && row >= 0 && row < shown_.height()) {
        for (int x = 0; x < std::min(COLS, shown_.width()); ++x) {
            const cchar_t look = cellLook(shown_.at(x, row), *screen_);
            mvwadd_wch(stdscr, row, x, &look);
        }
    }
    shownStatus_ = status;
}

const CellGrid& TerminalDesktop::layOut(HWND dialog, CellSize size) {
    ui::setScreenSize(size.width, size.height);
    // The view is laid out for the dialog in front, the one that takes
    // input: a dialog behind it that is bigger is cut off by the edges,
    // and the signs tell of the dialog in front alone.
    view_->fit(size, dialogExtent(dialog));
    const CellSize pictureSize = view_->pictureSize();
    picture_ = CellGrid(pictureSize.width, pictureSize.height);
    renderScreen(picture_);
    // A dialog that has just come up is shown from its caption. The view
    // follows the focus only where it moved (or the terminal changed): a
    // view moved by hand stays until then.
    if (dialog != laidOutDialog_) {
        view_->bringIntoView(dialogFrame(dialog, pictureSize.width, pictureSize.height));
    }
    std::vector<CellBox> sight = focusInSight(dialog, picture_);
    if (size != laidOutFor_ || dialog != laidOutDialog_ || sight != sight_) {
        for (const CellBox& box : sight) {
            view_->bringIntoView(box);
        }
    }
    laidOutFor_ = size;
    laidOutDialog_ = dialog;
    sight_ = std::move(sight);
    shown_ = view_->screen(picture_);
    if (help_) {
        // The help window in front takes the keys, so the signs of the
        // dialog behind it go.
        if (view_->hasSignRows()) {
            for (const int row : {0, size.height - 1}) {
                shown_.write(0, row, std::string(static_cast<std::size_t>(size.width), ' '),
                             size.width);
            }
        }
        help_->fit(size);
        help_->draw(shown_);
    }
    return shown_;
}

void TerminalDesktop::paint(HWND dialog) {
    const CellGrid& shown = layOut(dialog, {COLS, LINES});
    int caretX = -1;
    int caretY = -1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const Cell& cell = shown.at(x, y);
            const cchar_t look = cellLook(cell, *screen_);
            mvwadd_wch(stdscr, y, x, &look);
            if ((cell.attributes & Caret) != 0) {
                caretX = x;
                caretY = y;
            }
        }
    }
    shownStatus_.clear(); // the picture covered it
    paintStatus();
    // The help window over the dialog has no cursor.
    const bool cursor = caretX >= 0 && !help_;
    if (cursor) {
        wmove(stdscr, caretY, caretX);
    }
    curs_set(cursor ? 1 : 0);
    if (beepPending_) {
        beepPending_ = false;
        ::beep();
    }
    wrefresh(stdscr);
}

bool TerminalDesktop::clickAt(HWND dialog, int screenX, int screenY, bool twice,
                              unsigned modifiers) {
    const auto cell = view_->pictureCell(screenX, screenY);
    if (!cell) {
        return false;
    }
    const int x = cell->x;
    const int y = cell->y;
    const CellTarget& target = picture_.at(x, y).target;
    if (target.part == CellPart::Nothing || !belongsTo(target, dialog)) {
        return false;
    }
    switch (target.part) {
    case CellPart::Window: {
        if (target.window == dialog) {
            return false;
        }
        const POINT at{static_cast<INT>((x - target.originX) * cells::UnitsPerColumn + 1),
                       static_cast<INT>((y - target.originY) * cells::UnitsPerRow + 1)};
        if (twice) {
            ui::doubleClick(target.window, at);
        } else {
            ui::click(target.window, at, modifiers);
        }
        return true;
    }
    case CellPart::SystemMenuBox:
        ui::pressKey(VK_SPACE, ui::Alt, ' ');
        return true;
    case CellPart::MenuBarItem:
        ui::pickMenuCommand(dialog, false, target.item);
        return true;
    case CellPart::SystemMenuItem:
        if (target.item == 0) {
            return false; // a separator
        }
        // The click closes the open menu, as any click does; then the
        // command it was on is picked.
        ui::click(dialog, {0, 0});
        ui::pickMenuCommand(dialog, true, target.item);
        return true;
    case CellPart::Nothing:
        break;
    }
    return false;
}

bool TerminalDesktop::wheelAt(HWND dialog, int screenX, int screenY, bool down) {
    const auto cell = view_->pictureCell(screenX, screenY);
    if (!cell) {
        return false;
    }
    const CellTarget& target = picture_.at(cell->x, cell->y).target;
    if (target.part != CellPart::Window || !belongsTo(target, dialog) || target.window == dialog) {
        return false;
    }
    const ui::WindowView bar = ui::describeWindow(target.window);
    if (bar.kind != ui::WindowKind::ScrollBar) {
        return false;
    }
    const LPARAM at = cells::pointOfScrollArrow(bar.rect, down ? cells::ScrollArrow::Down
                                                               : cells::ScrollArrow::Up);
    ui::click(target.window, {static_cast<INT>(LOWORD(static_cast<DWORD>(at))),
                              static_cast<INT>(HIWORD(static_cast<DWORD>(at)))});
    return true;
}

bool TerminalDesktop::scrollsView(const TerminalKey& key) {
    if (!view_->scrolls() || key.typed || key.modifiers != ui::Alt ||
        (key.key != VK_PRIOR && key.key != VK_NEXT)) {
        return false;
    }
    if (!view_->scrollBy(0, key.key == VK_NEXT ? view_->pageRows() : -view_->pageRows())) {
        beep(); // already at that end
    }
    return true;
}

bool TerminalDesktop::supplyInput(HWND dialog) {
    if (inputEnded_ || interrupted_) {
        return false;
    }
    std::string error;
    if (!screen_->enter(error)) {
        platform::reportDiagnostic(error);
        inputEnded_ = true;
        return false;
    }
    while (true) {
        paint(dialog);
        errno = 0;
        wint_t value = 0;
        const int status = wget_wch(stdscr, &value);
        if (status == ERR) {
            if (errno == EINTR) {
                continue;
            }
            inputEnded_ = true;
            screen_->leave();
            platform::reportDiagnostic("the terminal's input ended; the dialog \"" +
                                       ui::describeWindow(dialog).text + "\" was cancelled");
            return false;
        }
        const AnsiCharacters& characters = screen_->characters();
        std::optional<int> code = cursesCode(status, value, characters);
        bool escaped = false;
        if (code == 27) {
            // curses waited for the rest of a key sequence already; what
            // follows the ESC at once is a key typed with Alt.
            nodelay(stdscr, TRUE);
            const int next = wget_wch(stdscr, &value);
            nodelay(stdscr, FALSE);
            if (next != ERR) {
                escaped = true;
                code = cursesCode(next, value, characters);
            }
        }
        if (!code) {
            beep();
            continue;
        }
        if (code == KEY_RESIZE) {
            continue;
        }
        if (code == KEY_MOUSE) {
            MEVENT event{};
            const int got = getmouse(&event);
            if (got == OK && help_) {
                if ((event.bstate & (WheelUp | WheelDown)) != 0) {
                    help_->wheel((event.bstate & WheelDown) != 0);
                } else if ((event.bstate & BUTTON1_CLICKED) != 0) {
                    helpTakes(help_->click(event.x, event.y));
                }
            } else if (got == OK && (event.bstate & (WheelUp | WheelDown)) != 0) {
                const bool down = (event.bstate & WheelDown) != 0;
                if (wheelAt(dialog, event.x, event.y, down)) {
                    return true;
                }
                // Beside a scroll bar the wheel moves the view, where it can.
                if (!view_->scrollBy(0, down ? WheelRows : -WheelRows)) {
                    beep();
                }
            } else if (got == OK &&
                       (event.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) != 0) {
                unsigned modifiers = ui::NoModifier;
                if ((event.bstate & BUTTON_SHIFT) != 0) {
                    modifiers |= ui::Shift;
                }
                if ((event.bstate & BUTTON_CTRL) != 0) {
                    modifiers |= ui::Control;
                }
                if (clickAt(dialog, event.x, event.y, (event.bstate & BUTTON1_DOUBLE_CLICKED) != 0,
                            modifiers)) {
                    return true;
                }
                const CellPoint scroll = view_->signScroll(event.x, event.y);
                if (scroll == CellPoint{0, 0} || !view_->scrollBy(scroll.x, scroll.y)) {
                    beep();
                }
            }
            continue;
        }
        const auto key = keyFromTerminal(*code, keyname(*code), escaped);
        if (!key) {
            beep();
            continue;
        }
        if (*key == InterruptKey) {
            help_.reset();
            interrupted_ = true;
            return false;
        }
        if (help_) {
            helpTakes(help_->key(*key));
            continue;
        }
        if (scrollsView(*key)) {
            continue;
        }
        if (key->typed) {
            ui::typeCharacter(key->character);
        } else {
            ui::pressKey(key->key, key->modifiers, key->character);
        }
        return true;
    }
}

namespace {
std::unique_ptr<TerminalDesktop>& installedTerminal() {
    static std::unique_ptr<TerminalDesktop> desktop;
    return desktop;
}
} // namespace

bool installTerminalDesktop(std::string& error) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        error = "the terminal desktop needs a terminal as standard input and output";
        return false;
    }
    if (!TerminalScreen::knowsType(nullptr, STDOUT_FILENO, error)) {
        return false;
    }
    auto desktop = std::make_unique<TerminalDesktop>(stdin, stdout);
    platform::ui::installDesktop(desktop.get());
    installedTerminal() = std::move(desktop);
    return true;
}

} // namespace desktops
