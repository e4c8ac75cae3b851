// The WH_MSGFILTER chain of the task. Installing a filter puts it at the
// head and returns the previous head, which the new filter calls through
// DefHookProc to pass a message on. Every modal loop of a dialog runs each
// message through the chain with MSGF_DIALOGBOX (a message box's loop with
// MSGF_MESSAGEBOX), the menu loop with MSGF_MENU and the loop of a dialog
// moved from the keyboard with MSGF_MOVE; lParam points to the message.
#include <algorithm>
#include <vector>

#include "user_internal.h"

namespace user {
namespace {
std::vector<HOOKPROC>& filters() { // the last one is the head
    static std::vector<HOOKPROC> chain;
    return chain;
}
} // namespace

bool callMessageFilter(INT code, MSG& message) {
    if (filters().empty()) {
        return false;
    }
    return filters().back()(code, 0, reinterpret_cast<LPARAM>(&message)) != 0;
}

void resetHooks() {
    filters().clear();
}

LoopInput meetLoopInput(INT filterCode, MSG& message) {
    const UINT kind = message.message;
    if (kind == WM_LBUTTONDOWN || kind == WM_LBUTTONUP) {
        return LoopInput::Click;
    }
    const bool key = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
    if (!key && kind != WM_CHAR && kind != WM_SYSCHAR) {
        return LoopInput::Other;
    }
    if (callMessageFilter(filterCode, message)) {
        return LoopInput::Filtered;
    }
    return key ? LoopInput::Key : LoopInput::Character;
}

} // namespace user

HOOKPROC SetWindowsHook(INT hookType, HOOKPROC procedure) {
    if (hookType != WH_MSGFILTER || procedure == nullptr) {
        return nullptr;
    }
    auto& chain = user::filters();
    HOOKPROC previous = chain.empty() ? nullptr : chain.back();
    chain.push_back(procedure);
    return previous;
}

BOOL UnhookWindowsHook(INT hookType, HOOKPROC procedure) {
    auto& chain = user::filters();
    auto found = std::find(chain.begin(), chain.end(), procedure);
    if (hookType != WH_MSGFILTER || found == chain.end()) {
        return FALSE;
    }
    chain.erase(found);
    return TRUE;
}

LRESULT DefHookProc(INT code, WPARAM wParam, LPARAM lParam, HOOKPROC* next) {
    if (next == nullptr || *next == nullptr) {
        return 0;
    }
    return (*next)(code, wParam, lParam);
}
