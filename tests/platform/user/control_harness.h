// A dialog of every control kind for the USER tests, run modally under a
// desktop that plays a list of steps: each step runs inside the modal loop
// (it may send messages, check state and queue input), then the loop
// processes what it queued before the next step runs. When the steps are
// done the dialog is cancelled; a dialog that ends with steps left over
// fails the test, as those steps (and what they check) never ran. The
// dialog's procedure logs every notification it receives as "ID:CODE".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "win/user.h"

namespace harness {

// Control IDs of the "Controls" template.
constexpr INT ExtendedList = 10; // sorted, extended selection, notifies
constexpr INT SingleList = 11;   // sorted, single selection, notifies
constexpr INT LimitedEdit = 20;  // sideways scrolling
constexpr INT NarrowEdit = 21;   // 4 cells wide, no sideways scrolling
constexpr INT MultiEdit = 22;    // 10 cells wide, multi-line
constexpr INT DropList = 30;
constexpr INT EditCombo = 31;
constexpr INT Scroll = 40;      // three rows high
constexpr INT ShortScroll = 41; // one row, two columns
constexpr INT TinyScroll = 42;  // one cell
constexpr INT Check = 50;
// The menu bar: "&First", "&Second" and "&Third", commands 60, 61, 62.
constexpr UINT FirstCommand = 60;

using Step = std::function<void(HWND dialog)>;

// Plays one step each time the topmost dialog waits for input; when the
// steps are done it gives no more input, so that dialog is cancelled.
class StepDesktop final : public platform::ui::Desktop {
  public:
    explicit StepDesktop(std::vector<Step> steps) : steps_(std::move(steps)) {}
    bool supplyInput(HWND dialog) override;
    std::size_t stepsLeft() const { return steps_.size() - next_; }

  private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

HINSTANCE load();
// Runs `name` ("Controls" or "Nested") with the steps; the dialog's result.
INT run(const char* name, std::vector<Step> steps, HWND owner = 0);

extern std::vector<std::string> notifications;
// Messages the dialog procedure saw, besides the notifications and OK and
// Cancel ("WM_INITDIALOG 10", "WM_DESTROY", "WM_VSCROLL 0 40",
// "WM_COMMAND 60", "WM_SYSCOMMAND 61536" ...).
extern std::vector<std::string> events;

// Queues a click on a control's line `index` (list and combo boxes) or on
// the control itself.
void clickItem(HWND dialog, INT id, int index, unsigned modifiers = platform::ui::NoModifier);
void clickControl(HWND dialog, INT id, unsigned modifiers = platform::ui::NoModifier);
void typeText(const std::string& text);
LRESULT send(HWND dialog, INT id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT sendText(HWND dialog, INT id, UINT message, WPARAM wParam, const char* text);
std::string textOf(HWND dialog, INT id);

} // namespace harness
