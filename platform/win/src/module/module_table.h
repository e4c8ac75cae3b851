// The modules loaded in this session, in load order, and the modules
// registered as built into the process.
//
// Invariants: every loaded module has a distinct instance handle of at
// least 32 and a reference count of at least 1; a module appears after
// every module it imports, so unloading from the end never leaves a module
// whose imports are gone.
#pragma once

#include <string>
#include <vector>

#include "win/module.h"

namespace platform::modules {

// Results of LoadLibrary below 32: why a module could not be loaded.
constexpr HINSTANCE LOAD_ERROR_NOT_FOUND = 2;
constexpr HINSTANCE LOAD_ERROR_INVALID_MODULE = 11;
constexpr HINSTANCE LOAD_ERROR_INIT_FAILED = 20;

struct LoadedModule {
    const ModuleDefinition* definition;
    HINSTANCE instance;
    int references;
    void* library; // from dlopen, null for a built-in module
    std::vector<HINSTANCE> imports;
};

// Null when no such module is loaded. The pointer is good until the next
// change of the table.
LoadedModule* findLoaded(HINSTANCE instance);
LoadedModule* findLoaded(const std::string& name);
// The instance handle for a new module: unused and at least 32.
HINSTANCE freeInstance();
void addLoaded(LoadedModule module);
void removeLoaded(HINSTANCE instance);
// The most recently loaded module, or null.
LoadedModule* lastLoaded();

const ModuleDefinition* findBuiltin(const std::string& name);

} // namespace platform::modules
