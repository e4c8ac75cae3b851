// Links between the parts of USER that are not part of its interface: the
// message queue and key state, focus bookkeeping, hooks, menus, the modal
// loop, and the reset when the session ends.
#pragma once

#include "platform/desktop.h"
#include "window_table.h"

namespace user {

void registerBuiltinClasses();

// ---- Queue ----------------------------------------------------------------------
struct QueuedMessage {
    MSG message{};
    unsigned modifiers = 0; // platform::ui::Modifier bits held with this input
    char character = 0;     // what a key produces when translated
    bool toFocus = false;   // keyboard input: goes to the focus when taken
};
void postQueued(const QueuedMessage& queued);
// The next message in order; keyboard input is given to the focus (or the
// active window) now, and the key state becomes that of the input.
bool takeMessage(QueuedMessage& taken);
// A key that no one took as a dialog key produces its character.
void translateKey(const QueuedMessage& key);
void dispatchMessage(const MSG& message);
void clearQueue();

// ---- Focus --------------------------------------------------------------------------
// Called before a window goes: the focus leaves it and its children.
void forgetFocusWithin(HWND window);
// The focus window was disabled or hidden: nothing has the focus now.
void dropFocus();
void setActiveWindow(HWND window);
void resetFocus();

// ---- Hooks -----------------------------------------------------------------------------
// Runs the WH_MSGFILTER chain; true when a filter took the message.
bool callMessageFilter(INT code, MSG& message);
void resetHooks();
// How the loop of a mode that holds the keyboard and the mouse (an open
// menu, a dialog being moved) meets a message: a click (which ends the
// mode), a key or a character that the message filter took (filtered with
// `filterCode`), a key, a character; Other for what the mode leaves alone.
enum class LoopInput { Other, Click, Filtered, Key, Character };
LoopInput meetLoopInput(INT filterCode, MSG& message);

// ---- Menus ----------------------------------------------------------------------------
// The menu bar from a template and the standard system menu of a window.
void attachMenus(Window& window, LPCSTR menuName);
void destroyWindowMenus(Window& window);
// The menu pick that a desktop queued: runs the menu loop's filter and
// sends the command. Returns false when the message is not a menu pick.
bool runMenuPick(const MSG& message);
void resetMenus();
// Grays the Move command of the window's system menu where the window
// cannot move.
void refreshMoveCommand(Window& window);
// Opens the window's system menu or its menu bar for the keyboard; false
// when it has none.
bool openSystemMenu(HWND window);
bool openMenuBar(HWND window);
// While a menu is open its loop takes the keyboard and the mouse: true when
// the message was the menu's (filtered with MSGF_MENU and acted on).
bool menuLoopTakes(MSG& message);
bool menuOpen();
platform::ui::OpenMenuView openMenuOf(HWND window);
std::vector<platform::ui::MenuItemView> menuItems(HMENU menu);
constexpr UINT WM_QV_MENUPICK = 0x03F0; // wParam id, lParam 1 system menu, 0 bar

// The character after a single "&" in a label, button or menu item, in
// lower case ("&&" shows one "&"); 0 when there is none.
char mnemonicOf(const std::string& text);

// A click as the mouse or a mnemonic gives it, sent to a button.
constexpr UINT WM_QV_CLICK = 0x03F1;
// Where a list or combo box shows item wParam, scrolling it into view:
// the point in dialog units, or -1 when there is no such item.
constexpr UINT WM_QV_ITEMPOINT = 0x03F2;

// ---- Moving a dialog ---------------------------------------------------------------------
// Starts moving the dialog from the keyboard (SC_MOVE); nothing when it has
// no room to move on the screen.
void startMove(HWND dialog);
// While a dialog is moved, the move takes the keyboard and the mouse: true
// when the message was the move's (filtered with MSGF_MOVE and acted on).
bool moveLoopTakes(MSG& message);
bool moving(HWND dialog);
// The window goes, or the session ends: its move, or every move, ends.
void endMoveOf(HWND window);
void resetMoves();
// Whether the dialog has room to move on the screen the desktop shows.
bool canMove(const Window& dialog);
// The screen changed: every dialog moved back as far as it must to stay on
// it, and the Move command of each system menu grayed where it cannot move.
void fitMovesToScreen();

// ---- Modal loop ---------------------------------------------------------------------------
void runModalLoop(HWND dialog);
// Modal dialogs now running, outermost first.
const std::vector<HWND>& modalStack();

void resetObservations();

// The icons of message boxes, by their system numbers.
const IconImage* systemIcon(WORD id);

} // namespace user
