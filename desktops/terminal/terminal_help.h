// The help window of the terminal desktop: what a program asked WinHelp to
// show, read by the platform from the help file (readHelp), in a box over
// the dialogs. The dialog keeps its state meanwhile: every key and click
// goes to the help window until it closes.
//
//   +------------------ Help: Addressing a fax -------------------+
//   | This dialog comes up when you print to the fax printer.    ^|
//   | ...                                                         #|
//   | [ Close ]  [ Contents ]         Up, Down, PgUp, PgDn: scroll |
//   +-------------------------------------------------------------+
//
// Keys: Up and Down scroll a line, PgUp and PgDn a page (the rows in view
// but one), Home and End to either end, C shows the contents (every topic
// of the file), Esc or Enter closes. Mouse: the wheel scrolls, the bar's
// arrows a line and the bar beside its thumb a page; a click on a button,
// or beside the window, closes it or shows the contents.
#pragma once

#include <string>
#include <vector>

#include "desktops/cell_renderer.h"
#include "desktops/terminal_desktop.h"
#include "platform/desktop.h"

namespace desktops {

// What a key or a click did: kept the window (scrolled, or nothing
// changed), closed it, or meant nothing to it.
enum class HelpOutcome { Kept, Closed, Unknown };

class HelpWindow {
  public:
    // The window of a request: its topic, or why there is none.
    explicit HelpWindow(const platform::ui::HelpRequest& request);

    // Lays the window out on a screen of `size`: the text wraps to the
    // window's width, and the first line in view stays where it can.
    void fit(CellSize size);
    // Draws it over `screen` (of the size last fitted), centred.
    void draw(CellGrid& screen) const;

    HelpOutcome key(const TerminalKey& key);
    HelpOutcome click(int x, int y);
    void wheel(bool down);

    const std::string& title() const { return title_; }
    int firstLine() const { return first_; }

  private:
    void show(const platform::ui::HelpRequest& request);
    int textRows() const;
    int lastFirstLine() const;
    void scrollBy(int lines);
    CellBox box() const;

    std::string file_;
    bool showsContents_ = false;
    std::string title_;
    std::vector<std::string> text_;    // as the help file gives it
    std::vector<std::string> wrapped_; // as it is shown at the width fitted
    CellSize screen_{80, 24};
    int first_ = 0;
};

} // namespace desktops
