// The built-in modules of the loader tests (see test_modules.h).
#include "test_modules.h"

#include <iterator>

#include "platform/modules.h"
#include "win/kernel.h"
#include "win/module.h"

std::vector<std::string> moduleEvents;
const int testDialogTemplate = 5;
const int testIcon = 3;

INT testDateProc() {
    return 3;
}

namespace {

enum Module { TESTMOD, NOHEAP, FAILINIT, DEPENDENT, BADIMPORT, CYCLEA, CYCLEB };
const char* const names[] = {"TESTMOD",   "NOHEAP", "FAILINIT", "DEPENDENT",
                             "BADIMPORT", "CYCLEA", "CYCLEB"};

template <Module M> INT initialize(HINSTANCE instance, WORD segment, WORD heapSize, LPSTR line) {
    std::string event = std::string("init ") + names[M] + " heap=" + std::to_string(heapSize);
    if (platform::modules::dataSegmentLocked(segment)) {
        event += " locked";
    }
    if (segment != instance || line == nullptr || *line != '\0') {
        event += " bad arguments";
    }
    moduleEvents.push_back(event);
    if (heapSize != 0) {
        UnlockData(segment);
    }
    return M == FAILINIT ? 0 : 1;
}

template <Module M> INT exitRoutine(INT exitType) {
    moduleEvents.push_back(std::string("wep ") + names[M] + " " + std::to_string(exitType));
    return 1;
}

const ModuleExport testmodExports[] = {
    {1, "WEP", reinterpret_cast<FARPROC>(exitRoutine<TESTMOD>)},
    {2, "FNDATEPROC", reinterpret_cast<FARPROC>(testDateProc)},
    {3, "NOPROC", nullptr},
};
const ModuleResource testmodResources[] = {
    {RT_STRING, nullptr, 100, "QVRedir"},
    {RT_STRING, nullptr, 101, "quovel.ini"},
    {RT_STRING, nullptr, 102, "Needs a fax number in order to be defined."},
    {RT_DIALOG, "FAXDLG", 0, &testDialogTemplate},
    {RT_ICON, nullptr, 102, &testIcon},
};
const LPCSTR failinitImports[] = {"TESTMOD", nullptr};
const LPCSTR dependentImports[] = {"testmod", "NOHEAP.DLL", nullptr};
const LPCSTR badImports[] = {"MISSING", nullptr};
const LPCSTR cycleAImports[] = {"CYCLEB", nullptr};
const LPCSTR cycleBImports[] = {"CYCLEA", nullptr};

template <Module M> constexpr ModuleDefinition plainModule(const LPCSTR* imports, WORD heap = 0) {
    return {names[M], nullptr, 0, nullptr, 0, imports, heap, initialize<M>, exitRoutine<M>};
}

const ModuleDefinition definitions[] = {
    {names[TESTMOD], testmodExports, std::size(testmodExports), testmodResources,
     std::size(testmodResources), nullptr, 8192, initialize<TESTMOD>, nullptr},
    plainModule<NOHEAP>(nullptr),
    plainModule<FAILINIT>(failinitImports, 1024),
    plainModule<DEPENDENT>(dependentImports),
    plainModule<BADIMPORT>(badImports),
    plainModule<CYCLEA>(cycleAImports),
    plainModule<CYCLEB>(cycleBImports),
};

} // namespace

void registerTestModules() {
    for (const auto& definition : definitions) {
        platform::modules::registerBuiltin(&definition);
    }
}
