// Opening the library's own dialogs; see library_dialogs.h.
#include "dialogs/addressing/library_dialogs.h"

#include "handoff/shared_state.h"
#include "qvredir/qvredir.h"
#include "win/kernel.h"
#include "win/module.h"
#include "win/user.h"

INT RunLibraryDialog(HWND owner, LPCSTR templateName, LPCSTR procedureName, LPARAM initParam) {
    auto procedure =
        reinterpret_cast<DLGPROC>(GetProcAddress(Shared.LibraryInstance, procedureName));
    // A template without its procedure would show a dialog that no button
    // can end; without the template DialogBox fails by itself.
    if (procedure == nullptr &&
        FindModuleResource(Shared.LibraryInstance, RT_DIALOG, templateName) != nullptr) {
        _PRINTF_DEBUG("no dialog procedure %s", procedureName);
        return -1;
    }
    return DialogBoxParam(Shared.LibraryInstance, templateName, owner, procedure, initParam);
}
