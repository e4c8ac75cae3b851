// Modal dialogs: creation from a template, WM_INITDIALOG and its focus
// rule (TRUE: the first tab stop that is enabled and visible after it),
// the modal loop, and EndDialog.
//
// The modal loop takes messages and input in order, runs each through the
// message filter (MSGF_DIALOGBOX; MSGF_MESSAGEBOX in a message box), then
// the dialog manager, then the window procedure; while a dialog is moved
// or a menu is open, the move's or the menu's loop takes the input instead. With nothing left to
// take, it asks the desktop for input; a desktop that has none cancels the dialog (WM_COMMAND
// IDCANCEL, then EndDialog(IDCANCEL) if the dialog stays). Nested dialogs
// nest loops; the owner is disabled while its dialog runs and gets its
// focus back after.
#include <string>

#include "dialog_state.h"
#include "platform/desktop.h"
#include "platform/diagnostics.h"
#include "user_internal.h"
#include "win/kernel.h"
#include "win/module.h"
#include "win/strings.h"

namespace user {
namespace {

std::vector<HWND>& runningDialogs() {
    static std::vector<HWND> stack;
    return stack;
}

// A numbered resource in a template's text (an icon) becomes "#number".
std::string itemText(LPCSTR text) {
    if (text == nullptr) {
        return "";
    }
    if (IS_INTRESOURCE(text)) {
        return "#" + std::to_string(INTRESOURCE_ID(text));
    }
    return text;
}

HWND createDialog(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC procedure,
                  bool isMessageBox, UINT messageBoxStyle) {
    const RECT rect{t.x, t.y, static_cast<INT>(t.x + t.width), static_cast<INT>(t.y + t.height)};
    HWND dialog =
        createWindow("#32770", t.caption != nullptr ? t.caption : "",
                     (t.style | WS_POPUP) & ~WS_VISIBLE, rect, 0, owner, 0, instance, nullptr);
    Window* window = findWindow(dialog);
    if (window == nullptr) {
        return 0;
    }
    window->dialog = std::make_unique<DialogState>();
    window->dialog->procedure = procedure;
    window->dialog->isMessageBox = isMessageBox;
    window->dialog->messageBoxStyle = messageBoxStyle;
    attachMenus(*window, t.menu);
    for (std::size_t i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& item = t.items[i];
        const RECT itemRect{item.x, item.y, static_cast<INT>(item.x + item.width),
                            static_cast<INT>(item.y + item.height)};
        HWND child =
            createWindow(item.className, itemText(item.text), item.style | WS_CHILD | WS_VISIBLE,
                         itemRect, dialog, 0, item.id, instance, nullptr);
        if (child == 0) {
            platform::reportDiagnostic("dialog \"" + window->text + "\": control " +
                                       std::to_string(item.id) + " of unknown class \"" +
                                       item.className + "\"");
            DestroyWindow(dialog);
            return 0;
        }
        if (lstrcmpi(item.className, "BUTTON") == 0 &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            window->dialog->defaultId = item.id;
            window->dialog->hasDefaultId = true;
        }
    }
    return dialog;
}

void cancelForLackOfInput(HWND dialog) {
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    if (DialogState* state = findDialog(dialog); state != nullptr && !state->ended) {
        EndDialog(dialog, IDCANCEL);
    }
}

bool askDesktop(HWND dialog) {
    if (platform::ui::Desktop* desktop = platform::ui::installedDesktop()) {
        return desktop->supplyInput(dialog);
    }
    const Window* window = findWindow(dialog);
    platform::reportDiagnostic("the dialog \"" + (window != nullptr ? window->text : "") +
                               "\" got no input, as no desktop is installed; it was cancelled");
    return false;
}

void processMessage(HWND dialog, const QueuedMessage& queued) {
    MSG message = queued.message;
    if (moveLoopTakes(message)) {
        return;
    }
    if (menuLoopTakes(message)) {
        // The menu's loop translates keys too: the character of a key that
        // left the menu open is the menu's next message.
        if (menuOpen()) {
            translateKey(queued);
        }
        return;
    }
    const DialogState* state = findDialog(dialog);
    const INT filterCode =
        state != nullptr && state->isMessageBox ? MSGF_MESSAGEBOX : MSGF_DIALOGBOX;
    if (callMessageFilter(filterCode, message)) {
        return;
    }
    if (isDialogMessage(dialog, message)) {
        return;
    }
    translateKey(queued);
    dispatchMessage(message);
}

} // namespace

const std::vector<HWND>& modalStack() {
    return runningDialogs();
}

void runModalLoop(HWND dialog) {
    runningDialogs().push_back(dialog);
    for (DialogState* state = findDialog(dialog); state != nullptr && !state->ended;
         state = findDialog(dialog)) {
        QueuedMessage queued;
        if (takeMessage(queued)) {
            processMessage(dialog, queued);
        } else if (!askDesktop(dialog)) {
            cancelForLackOfInput(dialog);
        }
    }
    runningDialogs().pop_back();
    if (platform::ui::Desktop* desktop = platform::ui::installedDesktop()) {
        desktop->modalLoopEnded();
    }
}

INT runDialog(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC procedure,
              LPARAM initParam, bool isMessageBox, UINT messageBoxStyle) {
    owner = topLevelOf(owner);
    // The window that gets the focus back afterwards: the owner's focused
    // control, or for a dialog without owner whatever had the focus.
    const HWND previousActive = owner != 0 ? owner : GetActiveWindow();
    HWND previousFocus = GetFocus();
    if (previousActive == 0 || !isDescendant(previousActive, previousFocus)) {
        previousFocus = 0;
    }
    HWND dialog = createDialog(t, instance, owner, procedure, isMessageBox, messageBoxStyle);
    if (dialog == 0) {
        return -1;
    }
    // WM_INITDIALOG is told the first tab stop as the dialog was made; the
    // focus goes to the first one that can take it once the dialog has
    // set itself up (it may have disabled or hidden that first one).
    setActiveWindow(dialog);
    if (SendMessage(dialog, WM_INITDIALOG, GetNextDlgTabItem(dialog, 0, FALSE), initParam) != 0) {
        setDialogFocus(dialog, GetNextDlgTabItem(dialog, 0, FALSE));
    }
    DialogState* state = findDialog(dialog);
    bool ownerWasEnabled = false;
    if (state != nullptr && !state->ended) {
        if (owner != 0) {
            if (DialogState* ownerState = findDialog(owner)) {
                ownerState->lastFocus = previousFocus;
            }
            ownerWasEnabled = EnableWindow(owner, FALSE) == FALSE;
        }
        ShowWindow(dialog, SW_SHOW);
        bringToTop(dialog);
        setActiveWindow(dialog);
        runModalLoop(dialog);
        if (owner != 0 && ownerWasEnabled) {
            EnableWindow(owner, TRUE);
        }
    }
    state = findDialog(dialog);
    const INT result = state != nullptr ? state->result : IDCANCEL;
    DestroyWindow(dialog);
    if (previousActive != 0 && IsWindow(previousActive)) {
        setActiveWindow(previousActive);
        if (previousFocus != 0 && IsWindow(previousFocus)) {
            SetFocus(previousFocus);
        } else if (findDialog(previousActive) != nullptr) {
            SendMessage(previousActive, WM_SETFOCUS, 0, 0);
        }
    }
    return result;
}

} // namespace user

INT DialogBox(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(module, templateName, owner, procedure, 0);
}

INT DialogBoxParam(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM initParam) {
    const auto* found =
        static_cast<const DialogTemplate*>(FindModuleResource(module, RT_DIALOG, templateName));
    if (found == nullptr) {
        platform::reportDiagnostic(
            IS_INTRESOURCE(templateName)
                ? "DialogBox: no dialog template #" + std::to_string(INTRESOURCE_ID(templateName))
                : "DialogBox: no dialog template \"" +
                      std::string(templateName != nullptr ? templateName : "") + "\"");
        return -1;
    }
    return user::runDialog(*found, module, owner, procedure, initParam);
}

void EndDialog(HWND dialog, INT result) {
    if (user::DialogState* state = user::findDialog(dialog); state != nullptr && !state->ended) {
        state->ended = true;
        state->result = result;
    }
}
