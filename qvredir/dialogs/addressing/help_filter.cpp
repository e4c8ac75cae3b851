// F1 help through the task's message filter; see help_filter.h.
#include "dialogs/addressing/help_filter.h"

#include "dialogs/addressing/fax_dialog_ids.h"
#include "handoff/shared_state.h"

namespace {
constexpr LPCSTR HelpFile = "qvredir.hlp";
} // namespace

void InstallHelpFilter(HWND faxDialog) {
    Shared.FaxDialogWindow = faxDialog;
    Shared.PreviousFilterHook = SetWindowsHook(WH_MSGFILTER, FNFILTERFUNC);
}

void RemoveHelpFilter() {
    UnhookWindowsHook(WH_MSGFILTER, FNFILTERFUNC);
}

void ShowContextHelp(HWND faxDialog) {
    if (Shared.HelpContext != 0) {
        WinHelp(faxDialog, HelpFile, HELP_CONTEXT, Shared.HelpContext);
    }
}

void ShowHelpIndex(HWND faxDialog) {
    WinHelp(faxDialog, HelpFile, HELP_INDEX, 0);
}

LRESULT FNFILTERFUNC(INT code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if ((code == MSGF_DIALOGBOX || code == MSGF_MENU) && message->message == WM_KEYDOWN &&
        message->wParam == VK_F1) {
        PostMessage(Shared.FaxDialogWindow, WM_FAXDLG_HELP, static_cast<WPARAM>(code), 0);
    }
    DefHookProc(code, wParam, lParam, &Shared.PreviousFilterHook);
    return 0;
}
