// The script desktop: a script of user actions and expectations drives the
// dialogs, one line at a time. Whenever a dialog waits for input, the lines
// up to and including the next action run: expectations are checked at
// once, `dump` prints the screen, an action queues the input a user would
// give. Controls are named by ID; texts are in double quotes (\" \\ \n \r
// \t escapes). A script is UTF-8: its texts are typed and matched in the
// workstation's ANSI code page, and what it reports and dumps is UTF-8.
//
//   type 202 "Smith"         focus 202, replace its text by typing
//   key Enter | key Shift+Tab | key Alt+Down | key F1 | key Ctrl+Insert
//   key Alt | key F10 | key Alt+F4
//   click 207                press a button or toggle a check box
//   select 206 "Smith, John" click that list line
//   select+ 206 "[Sales]"    Ctrl+click that line
//   select-to 206 "Zed"      Shift+click that line (from the anchor to it)
//   open 1121 "[..]"         double-click that list line
//   combo 213 "System"       choose that line of a combo box
//   scroll 602 up | down     click the scroll bar's arrow
//   sysmenu 150 | menu 702   choose a system menu or menu bar command
//   answer "Yes"             press that button of the topmost message box
//   expect text|caption ID "..." | expect enabled|checked|visible ID true|false
//   expect focus ID | expect dialog "..." | expect caret ID "line"
//   expect message "..." [stop|question|exclamation|noicon] [ok|okcancel|yesno]
//   expect items ID "..." ... | expect selected ID "..." ...
//   expect help N | expect help index | expect help none | expect beeps N
//   expect cursor wait|arrow
//   dump
//
// A failed expectation, an action on a control that does not exist or is
// disabled, a line that cannot be read, and a script that ends while a
// dialog waits for input stop the run: the error names the script line and
// what was expected and found, and every dialog still open is cancelled.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "desktops/ansi_code_page.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"

namespace desktops {

namespace script {
struct ScriptLine;
class Context;
} // namespace script

class ScriptDesktop final : public platform::ui::Desktop {
  public:
    ScriptDesktop();
    ~ScriptDesktop() override;
    ScriptDesktop(const ScriptDesktop&) = delete;
    ScriptDesktop& operator=(const ScriptDesktop&) = delete;

    // Reads a script; false with the error (naming the line) when a line
    // cannot be read.
    bool load(const std::string& script, std::string& error);
    bool loadFile(const std::filesystem::path& file, std::string& error);
    // Where `dump` prints (stdout unless set) and the screen size it draws.
    void setOutput(std::ostream* output) { output_ = output; }
    void setScreenSize(int width, int height);

    bool supplyInput(HWND dialog) override;
    void beep() override { ++beeps_; }
    // Runs the lines left after the last dialog closed: expectations and
    // dumps; an action there is an error. True when the whole script ran
    // without error.
    bool finish();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    friend class script::Context;

    // Runs one line; `acted` tells whether it was an action (which gives
    // the waiting dialog its input).
    bool runLine(const script::ScriptLine& line, HWND dialog, bool& acted);
    bool fail(int lineNumber, const std::string& message);
    void dump();

    AnsiCodePage codePage_;
    std::vector<script::ScriptLine> lines_;
    std::size_t next_ = 0;
    int lastLine_ = 0;
    std::string error_;
    std::ostream* output_ = nullptr;
    int beeps_ = 0; // since the script was loaded
    int width_ = platform::cells::ScreenColumns;
    int height_ = platform::cells::ScreenRows;
};

// Installs a script desktop that runs the given file; false with the error
// when it cannot be read. The desktop lives until the next installation.
bool installScriptDesktop(const std::filesystem::path& file, std::string& error);
// The installed script desktop, null when none is installed.
ScriptDesktop* installedScriptDesktop();

} // namespace desktops
