// Module files: lib<name>.so (the module name in lower case), looked for
// in the folders of $QVFAX_MODULE_PATH (separated by ":"), then in those a
// host added, then in the folder of the running program.
#pragma once

#include <string>

#include "win/module.h"

namespace platform::modules {

struct ModuleFile {
    void* library = nullptr; // from dlopen
    const ModuleDefinition* definition = nullptr;
};

// Opens the module file of `name` (a plain module name). Returns 0 with
// `file` filled, or the LoadLibrary error. The definition must carry the
// requested name.
HINSTANCE openModuleFile(const std::string& name, ModuleFile& file);
void closeModuleFile(void* library);

} // namespace platform::modules
