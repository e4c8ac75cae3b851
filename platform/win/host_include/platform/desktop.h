// The desktop interface of USER: how a desktop feeds user input to the
// windows and reads the window stack to show it. The platform knows no
// concrete desktop; hosts and tests install one. Without one installed no
// input comes: a dialog that waits for input is cancelled as a desktop
// without input cancels it (WM_COMMAND IDCANCEL, then EndDialog(IDCANCEL);
// a message box with OK alone ends with IDOK), and a diagnostic says so.
//
// Input is queued as a keyboard and a mouse would queue it; a modal loop
// takes it in order and runs it through the message filter, the dialog
// manager and the window procedures. Points are in dialog units relative to
// the window they fall on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/export.h"
#include "win/resource_templates.h"
#include "win/user.h"

namespace platform::ui {

struct HelpRequest {
    std::string file;
    UINT command; // HELP_CONTEXT (data: the topic), HELP_INDEX ...
    DWORD data;
};

// What a help request shows, read from its help file (see help_file.cpp
// for where a file is found and what it holds): a title, and the text as
// lines to wrap to the viewer's width ("" between paragraphs; a line that
// starts with a blank is a line of a table, to be shown as it stands).
// HELP_CONTEXT shows its topic, HELP_INDEX the contents and every topic
// after them. Nothing, with the reason in `error` (for the user), when the
// file or the topic is not there.
struct HelpText {
    std::string title;
    std::vector<std::string> lines;
};
QVWIN_EXPORT std::optional<HelpText> readHelp(const HelpRequest& request, std::string& error);

class QVWIN_EXPORT Desktop {
  public:
    virtual ~Desktop() = default;
    // The modal loop of `dialog` (the topmost one) has nothing left to
    // process. Queue input with the functions below and return true, or
    // return false when no input will come: the dialog is then cancelled.
    virtual bool supplyInput(HWND dialog) = 0;
    // A modal loop has ended (its dialog is no longer in activeModalDialog());
    // a desktop that holds the terminal can give it back when none runs.
    virtual void modalLoopEnded() {}

    // What a program asks of the user's screen besides its windows, told
    // as it happens (also while no modal loop runs): a beep (MessageBeep),
    // a new cursor (SetCursor; the hourglass is waitCursor()), the help
    // viewer asked to show a topic (WinHelp).
    virtual void beep() {}
    virtual void cursorChanged(HCURSOR cursor) { (void)cursor; }
    virtual void helpRequested(const HelpRequest& request) { (void)request; }
};

// Replaces the installed desktop (null: none). The desktop must outlive its
// installation.
QVWIN_EXPORT void installDesktop(Desktop* desktop);
QVWIN_EXPORT Desktop* installedDesktop();

// ---- Input ---------------------------------------------------------------------
enum Modifier : unsigned { NoModifier = 0, Shift = 1, Control = 2, Alt = 4 };

// A key press: key down and the character it produces (0 for none).
// With Alt the key comes as a system key (WM_SYSKEYDOWN, WM_SYSCHAR), and
// so does F10. Alt alone is VK_MENU with Alt.
QVWIN_EXPORT void pressKey(WPARAM virtualKey, unsigned modifiers, char character = 0);
// A printable character typed on the keyboard (Shift as the character needs).
QVWIN_EXPORT void typeCharacter(char character);
// A mouse click (button down and up) at a point of a window.
QVWIN_EXPORT void click(HWND window, POINT point, unsigned modifiers = NoModifier);
QVWIN_EXPORT void doubleClick(HWND window, POINT point);
// Where a list box or a combo box shows item `index` once scrolled into
// view (scrolling it there as a user would); {-1, -1} when there is none.
QVWIN_EXPORT POINT pointOfItem(HWND control, int index);
// Picks a command from the window's system menu or its menu bar.
QVWIN_EXPORT void pickMenuCommand(HWND window, bool systemMenu, UINT id);

// The screen the desktop shows the dialogs on, in cells (80 x 30 unless
// told): a dialog opens centred on it and moves (SC_MOVE) only as far as it
// stays on it.
QVWIN_EXPORT void setScreenSize(INT columns, INT rows);

// ---- The window stack -------------------------------------------------------------
enum class WindowKind {
    Dialog,
    PushButton,
    CheckBox,
    GroupBox,
    StaticText,
    Icon,
    Frame,
    Edit,
    ListBox,
    ComboBox,
    ScrollBar,
    Other
};

struct MenuItemView {
    UINT id;
    std::string text; // empty for a separator
    bool enabled;
};

// A menu open for the keyboard over its window (the system menu opened
// with Alt+Space, or the menu bar with Alt or F10), with the item that
// Enter would pick.
struct OpenMenuView {
    bool open = false;
    bool system = false;
    INT highlighted = 0;
};

struct WindowView {
    HWND handle = 0;
    WindowKind kind = WindowKind::Other;
    INT id = 0;
    std::string text; // caption or text, with its "&" marks
    RECT rect{};      // dialog units, relative to the parent's client area
    DWORD style = 0;
    bool enabled = true;
    bool visible = true;
    bool focused = false;
    bool isDefault = false; // a push button that Enter presses
    bool checked = false;
    // Edit controls: the lines as shown (wrapped), the first one in view,
    // the caret's line and column. List and combo boxes: the items.
    std::vector<std::string> lines;
    INT firstLine = 0;
    INT caretLine = 0;
    INT caretColumn = 0;
    std::vector<std::string> items;
    std::vector<bool> selected;
    int caretIndex = -1; // a line of a list may be past what an INT holds
    int topIndex = 0;
    bool dropped = false;            // combo box
    const IconImage* icon = nullptr; // SS_ICON statics
    // What the parent chose in WM_CTLCOLOR when asked for this window: the
    // brush that fills its background (and the brush's colour), and the
    // background of its text.
    HBRUSH brush = 0;
    COLORREF brushColor = 0;
    COLORREF textBackground = 0;
    // Dialogs
    bool isMessageBox = false;
    UINT messageBoxStyle = 0; // MB_ICON... | MB_OK..., of a message box
    std::vector<MenuItemView> menuBar;
    std::vector<MenuItemView> systemMenu; // empty without WS_SYSMENU
    OpenMenuView openMenu;
    // How far the user moved the dialog from where it opened (dialog units
    // of whole cells), and whether it is being moved from the keyboard now.
    POINT moved{0, 0};
    bool moving = false;
};

// Top-level windows from the bottom of the stack to the top.
QVWIN_EXPORT std::vector<HWND> topLevelWindows();
QVWIN_EXPORT std::vector<HWND> childWindows(HWND window);
QVWIN_EXPORT WindowView describeWindow(HWND window);
// The topmost dialog that runs a modal loop, 0 when none runs.
QVWIN_EXPORT HWND activeModalDialog();

// ---- What happened -------------------------------------------------------------------
QVWIN_EXPORT const std::vector<HelpRequest>& helpRequests();
QVWIN_EXPORT HCURSOR currentCursor();
QVWIN_EXPORT HCURSOR waitCursor();
// Cursors set so far, in order.
QVWIN_EXPORT const std::vector<HCURSOR>& cursorHistory();
QVWIN_EXPORT std::string clipboardText();
QVWIN_EXPORT void setClipboardText(const std::string& text);

} // namespace platform::ui
