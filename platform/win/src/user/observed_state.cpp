// The state that USER keeps for desktops and tests to look at: help
// requests, the cursor, and the clipboard's text. WinHelp only records the
// request and tells the desktop (the help viewer lies outside the
// platform); the hourglass is the system cursor IDC_WAIT.
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "user_internal.h"

namespace user {
namespace {

constexpr HCURSOR ArrowCursor = 0x0C01;
constexpr HCURSOR WaitCursor = 0x0C02;

struct Observed {
    std::vector<platform::ui::HelpRequest> help;
    HCURSOR cursor = ArrowCursor;
    std::vector<HCURSOR> cursors;
    std::string clipboard;
};

Observed& observed() {
    static Observed state;
    return state;
}

} // namespace

void resetObservations() {
    observed() = Observed{};
}

} // namespace user

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD data) {
    const platform::ui::HelpRequest request{helpFile != nullptr ? helpFile : "", command, data};
    user::observed().help.push_back(request);
    if (platform::ui::Desktop* desktop = platform::ui::installedDesktop()) {
        desktop->helpRequested(request);
    }
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE module, LPCSTR name) {
    if (module != 0 || !IS_INTRESOURCE(name)) {
        return 0;
    }
    if (name == IDC_ARROW) {
        return user::ArrowCursor;
    }
    return name == IDC_WAIT ? user::WaitCursor : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& state = user::observed();
    const HCURSOR previous = state.cursor;
    state.cursor = cursor;
    state.cursors.push_back(cursor);
    if (platform::ui::Desktop* desktop = platform::ui::installedDesktop()) {
        desktop->cursorChanged(cursor);
    }
    return previous;
}

namespace platform::ui {

const std::vector<HelpRequest>& helpRequests() {
    return user::observed().help;
}
HCURSOR currentCursor() {
    return user::observed().cursor;
}
HCURSOR waitCursor() {
    return user::WaitCursor;
}
const std::vector<HCURSOR>& cursorHistory() {
    return user::observed().cursors;
}
std::string clipboardText() {
    return user::observed().clipboard;
}
void setClipboardText(const std::string& text) {
    user::observed().clipboard = text;
}

} // namespace platform::ui
