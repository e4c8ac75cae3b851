// The terminal desktop: a person at a terminal, keyboard and mouse. While
// a dialog waits for input it paints the cell renderer's grid (the picture
// the script desktop's `dump` prints) with the focus, the caret and the
// renderer's attributes, reads one key or click and queues it as the
// keyboard or mouse of the platform would. The terminal is held only while
// a modal loop runs and given back (its modes restored) when the last one
// ends, when the desktop goes, at exit and on a fatal signal.
//
// What has no window here is shown on a status line at the bottom: the
// hourglass while it is set (also while the dialog works, not only while
// it waits), and the keys of a dialog being moved. A help request opens a
// help window over the dialogs with the topic asked for (see
// terminal_help.h), which takes every key and click until it closes.
// Where the terminal has colours, the backgrounds a dialog chooses in
// WM_CTLCOLOR show as the nearest basic colour (see terminal_colors.h).
//
// Keys: Tab, Shift+Tab, Enter, Esc, the arrows, Home, End, PgUp, PgDn,
// Insert, Delete, Backspace, Space, F1 to F12, Ctrl+letter, and Alt+key
// as the terminal sends it (ESC before the key, or xterm's modified keys).
// Ctrl+C is the terminal's interrupt, which ends the program where no
// dialog waits; in a dialog it cancels every dialog open, as Esc cancels
// one, so the program goes on as after a Cancel.
// Mouse: a click on a control, a list line, a menu bar item, the "[-]" of
// the system menu or an item of the open menu; Shift and Ctrl with it; a
// double click; the wheel over a scroll bar clicks its up or down arrow
// (the one way to the lower half of a bar drawn in a single cell). A
// dialog below the active one takes no input.
//
// A dialog in front that is bigger than the terminal is shown through a
// window onto it (see terminal_view.h) that follows the focus: the focused
// control, a field's caret and a list's caret line are kept in sight. Rows of signs
// above and below say where more lies; Alt+PgUp and Alt+PgDn, the wheel
// beside a scroll bar and a click on a sign move the window by hand, until
// the focus or the caret moves again. Clicks land through the window on
// what it shows; a resize lays the window out again.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktops/cell_renderer.h"
#include "platform/desktop.h"

namespace desktops {

class TerminalScreen;
class TerminalView;
class HelpWindow;
enum class HelpOutcome;
struct TerminalKey;

class TerminalDesktop final : public platform::ui::Desktop {
  public:
    // A desktop on the terminal behind `input` and `output`, of terminal
    // type `type` (null: $TERM). Nothing is sent to it before a dialog
    // waits for input.
    TerminalDesktop(std::FILE* input, std::FILE* output, const char* type = nullptr);
    ~TerminalDesktop() override;
    TerminalDesktop(const TerminalDesktop&) = delete;
    TerminalDesktop& operator=(const TerminalDesktop&) = delete;

    bool supplyInput(HWND dialog) override;
    void modalLoopEnded() override;
    void beep() override;
    void cursorChanged(HCURSOR cursor) override;
    void helpRequested(const platform::ui::HelpRequest& request) override;
    // Whether the terminal is held (in full-screen mode) now.
    bool holdsTerminal() const;
    // The status line shown with the last picture ("" when none).
    const std::string& shownStatus() const { return shownStatus_; }
    // Lays the window stack out for a terminal of `size` cells, the active
    // dialog `dialog` taking input: draws the picture, moves the view to
    // keep the focus in sight where it moved, and returns the screen the
    // terminal shows next, before the status line.
    const CellGrid& layOut(HWND dialog, CellSize size);
    // The window onto the picture, as last laid out.
    const TerminalView& view() const { return *view_; }
    // The help window open over the dialogs, or null.
    const HelpWindow* helpWindow() const { return help_.get(); }

  private:
    void paint(HWND dialog);
    void paintStatus();
    // What a key or a click did to the help window.
    void helpTakes(HelpOutcome outcome);
    bool clickAt(HWND dialog, int x, int y, bool twice, unsigned modifiers);
    bool wheelAt(HWND dialog, int x, int y, bool down);
    // Whether `key` is Alt+PgUp or Alt+PgDn while the view scrolls: then it
    // moves the view a page by hand (a beep at the end) and goes no further.
    bool scrollsView(const TerminalKey& key);

    std::unique_ptr<TerminalScreen> screen_;
    std::unique_ptr<TerminalView> view_;
    CellGrid picture_{0, 0}; // the picture last laid out, where clicks are aimed
    CellGrid shown_{0, 0};   // the part of it on the screen, with the signs
    CellSize laidOutFor_{0, 0};
    HWND laidOutDialog_ = 0;
    std::vector<CellBox> sight_; // what the view kept in sight last
    bool inputEnded_ = false;
    bool interrupted_ = false;         // Ctrl+C: every dialog open is cancelled
    bool beepPending_ = false;         // a beep while the terminal was not held
    std::unique_ptr<HelpWindow> help_; // open over the dialogs, or none
    std::string shownStatus_;
};

// A key as the platform's keyboard gives it: either a typed character
// (`typed`, Shift as the character needs) or a key press with modifiers
// and the character it produces (0 for none).
struct TerminalKey {
    bool typed = false;
    WPARAM key = 0;
    unsigned modifiers = platform::ui::NoModifier;
    char character = 0;
    bool operator==(const TerminalKey&) const = default;
};

// The key that curses code `code` stands for (below 256, a character: its
// ANSI byte); `name` is curses' name of the code (the names of xterm's
// modified keys, "kDN3", carry the modifiers), `escaped` when an ESC came
// just before it (Alt). Nothing for codes that are no key of a dialog.
std::optional<TerminalKey> keyFromTerminal(int code, const char* name, bool escaped);

// Installs a terminal desktop on the process's standard input and output;
// false with the error when they are no terminal or its type is unknown.
// The desktop lives until the next installation.
bool installTerminalDesktop(std::string& error);

} // namespace desktops
