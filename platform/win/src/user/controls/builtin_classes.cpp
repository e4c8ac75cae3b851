// The built-in window classes: the dialog class and the controls. Each
// control class makes one control object per window and hands it every
// message; what the object leaves alone goes to DefWindowProc.
#include "builtin_classes.h"

#include "../user_internal.h"

namespace user {
namespace {

LRESULT controlProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = findWindow(handle);
    if (window == nullptr || window->control == nullptr) {
        return DefWindowProc(handle, message, wParam, lParam);
    }
    return window->control->handle(message, wParam, lParam);
}

} // namespace

void registerBuiltinClasses() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    registerClass({"#32770", DefDlgProc, nullptr});
    registerClass({"BUTTON", controlProcedure, makeButton});
    registerClass({"STATIC", controlProcedure, makeStatic});
    registerClass({"EDIT", controlProcedure, makeEdit});
    registerClass({"LISTBOX", controlProcedure, makeListBox});
    registerClass({"COMBOBOX", controlProcedure, makeComboBox});
    registerClass({"SCROLLBAR", controlProcedure, makeScrollBar});
}

} // namespace user
