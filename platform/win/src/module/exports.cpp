// GetProcAddress: the procedure of a loaded module's export, found by
// ordinal (MAKEINTRESOURCE) or by name without regard to case, so
// "fnDateProc" finds FNDATEPROC. Null for a module that is not loaded, an
// export that does not exist, and an export without a procedure.
#include "module_table.h"
#include "win/kernel.h"
#include "win/strings.h"

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
    const auto* loaded = platform::modules::findLoaded(module);
    if (loaded == nullptr || name == nullptr) {
        return nullptr;
    }
    const ModuleDefinition& definition = *loaded->definition;
    for (std::size_t i = 0; i < definition.exportCount; ++i) {
        const ModuleExport& entry = definition.exports[i];
        const bool match = IS_INTRESOURCE(name)
                               ? entry.ordinal == INTRESOURCE_ID(name)
                               : entry.name != nullptr && lstrcmpi(entry.name, name) == 0;
        if (match) {
            return entry.procedure;
        }
    }
    return nullptr;
}
