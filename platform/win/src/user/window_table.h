// The windows of the session: one Window record per handle, the classes
// they are made from, and the parent/child and owner links between them.
//
// Invariants: a handle names at most one live window and is never 0;
// handles are reused only after their window is destroyed; a child is
// listed in its parent's `children` in creation (template) order; top-level
// windows are kept in stacking order, the last one on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/user.h"

namespace platform::ui {
struct WindowView;
}

namespace user {

// The behaviour of a built-in control class, one object per window. The
// class's window procedure hands every message to it.
class Control {
  public:
    explicit Control(HWND self) : self_(self) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void describe(platform::ui::WindowView& view) const = 0;

  protected:
    HWND self() const { return self_; }
    // WM_COMMAND to the parent: ID in wParam, MAKELONG(self, code) in lParam.
    void notifyParent(WORD code) const;

  private:
    HWND self_;
};

struct Window;
using ControlFactory = std::unique_ptr<Control> (*)(Window& window);

struct WindowClass {
    std::string name;
    WNDPROC procedure;
    ControlFactory makeControl; // null for classes without built-in behaviour
};

struct DialogState;

struct Window {
    HWND handle = 0;
    const WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    INT id = 0;
    std::string text;
    RECT rect{};
    HWND parent = 0;
    HWND owner = 0;
    HINSTANCE instance = 0;
    std::vector<HWND> children;
    bool enabled = true;
    bool visible = false;
    HMENU menu = 0;
    HMENU systemMenu = 0;
    std::unique_ptr<Control> control;
    std::unique_ptr<DialogState> dialog;
};

// Classes are registered once per process; the built-in ones on first use.
const WindowClass* findClass(const std::string& name);
void registerClass(WindowClass windowClass);

Window* findWindow(HWND handle);
// The window or its dialog state when the handle names a dialog.
DialogState* findDialog(HWND handle);
const std::vector<HWND>& topLevelOrder();
// Moves a top-level window to the top of the stack.
void bringToTop(HWND handle);
bool isDescendant(HWND ancestor, HWND window);
// The top-level window a window lies in (itself when it has no parent).
HWND topLevelOf(HWND handle);
// Whether input can reach the window: it and every window it lies in are
// enabled, so a control of a disabled dialog takes no mouse input either.
bool acceptsInput(HWND handle);
// Unlinks and forgets one window (its children are gone already).
void eraseWindow(HWND handle);
// Forgets every window (the session ended).
void resetWindows();

// Creates the window record and sends WM_CREATE. Null on a bad class or
// parent, or when the table is full.
HWND createWindow(const std::string& className, const std::string& text, DWORD style,
                  const RECT& rect, HWND parent, HWND owner, INT id, HINSTANCE instance,
                  LPVOID createParam);

// The control object of a window, when it is of the given type.
template <typename T> T* controlOf(HWND handle) {
    Window* window = findWindow(handle);
    return window != nullptr ? dynamic_cast<T*>(window->control.get()) : nullptr;
}

} // namespace user
