// A module file for the loader tests. Export 1 "ANSWER" gives 42; string 1
// is the module's name. Its initialisation routine loads that string
// through the loader, so a dlopen'ed module is seen to share the session.
#include <iterator>

#include "win/kernel.h"
#include "win/module.h"

namespace {

char loadedName[16];

INT answer() {
    return 42;
}

INT initialize(HINSTANCE instance, WORD, WORD, LPSTR) {
    return LoadString(instance, 1, loadedName, sizeof loadedName) > 0 ? 1 : 0;
}

const ModuleExport exports[] = {
    {1, "ANSWER", reinterpret_cast<FARPROC>(answer)},
    {2, "LOADEDNAME", reinterpret_cast<FARPROC>(+[]() -> LPCSTR { return loadedName; })},
};
const ModuleResource resources[] = {{RT_STRING, nullptr, 1, TEST_MODULE_NAME}};

const ModuleDefinition definition = {
    TEST_MODULE_NAME, exports, std::size(exports), resources, std::size(resources),
    nullptr,          0,       initialize,         nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) const ModuleDefinition* const QvModuleDefinition =
    &definition;
