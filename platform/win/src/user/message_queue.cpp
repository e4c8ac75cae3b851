// Messages: sending calls the window procedure at once; posting queues.
// Input from a desktop is queued in the same queue, so posted messages and
// input are taken in the order they came. Keyboard input is given to the
// window that has the focus when it is taken, and the state of Shift, Ctrl
// and Alt (GetKeyState) is that of the input being processed.
#include <deque>

#include "platform/desktop.h"
#include "user_internal.h"

namespace user {
namespace {

std::deque<QueuedMessage>& queue() {
    static std::deque<QueuedMessage> messages;
    return messages;
}

unsigned heldModifiers = 0;

bool isMouseMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
}

} // namespace

void postQueued(const QueuedMessage& queued) {
    queue().push_back(queued);
}

bool takeMessage(QueuedMessage& taken) {
    auto& messages = queue();
    while (!messages.empty()) {
        taken = messages.front();
        messages.pop_front();
        if (taken.toFocus) {
            HWND target = GetFocus();
            taken.message.hwnd = target != 0 ? target : GetActiveWindow();
        }
        if (taken.toFocus || isMouseMessage(taken.message.message)) {
            heldModifiers = taken.modifiers;
        }
        if (findWindow(taken.message.hwnd) != nullptr) {
            return true;
        }
    }
    return false;
}

void translateKey(const QueuedMessage& key) {
    const UINT kind = key.message.message;
    if (key.character == 0 || (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN)) {
        return;
    }
    QueuedMessage character = key;
    character.message.message = kind == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    character.message.wParam = static_cast<BYTE>(key.character);
    character.toFocus = false;
    queue().push_front(character);
}

void dispatchMessage(const MSG& message) {
    if (isMouseMessage(message.message) && !acceptsInput(message.hwnd)) {
        return; // a disabled window, or one inside a disabled dialog, gets no mouse input
    }
    if (runMenuPick(message)) {
        return;
    }
    SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

void clearQueue() {
    queue().clear();
    heldModifiers = 0;
}

} // namespace user

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    user::Window* target = user::findWindow(window);
    if (target == nullptr || target->procedure == nullptr) {
        return 0;
    }
    return target->procedure(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (user::findWindow(window) == nullptr) {
        return FALSE;
    }
    user::QueuedMessage queued;
    queued.message = MSG{window, message, wParam, lParam, 0, {0, 0}};
    user::postQueued(queued);
    return TRUE;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

INT GetKeyState(INT virtualKey) {
    unsigned bit = 0;
    switch (virtualKey) {
    case VK_SHIFT:
        bit = platform::ui::Shift;
        break;
    case VK_CONTROL:
        bit = platform::ui::Control;
        break;
    case VK_MENU:
        bit = platform::ui::Alt;
        break;
    default:
        return 0;
    }
    return (user::heldModifiers & bit) != 0 ? static_cast<INT>(0x8000) : 0;
}
