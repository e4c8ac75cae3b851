// LoadLibrary, FreeLibrary and GetModuleHandle.
//
// Loading a module: its imports are loaded first; then the platform's
// start-up sets up its local heap when the definition asks for one
// (LocalInit over the module's data segment); then the module's
// initialisation routine runs with the heap size. A failed import, heap or
// initialisation fails the whole load and undoes what was done. A module
// loaded again only gains a reference. The last FreeLibrary calls the
// module's exit routine (WEP) with 0 and frees its imports. The end of the
// session unloads every module that is still loaded.
//
// A module name is a plain name with an optional extension ("UNIDRV",
// "qvredir.dll"); names are matched without regard to case. A name holding
// a path is refused, so no caller can make the loader open a file outside
// its module folders.
#include <algorithm>
#include <cctype>
#include <optional>

#include "local_heap.h"
#include "module_file.h"
#include "module_table.h"
#include "platform/session.h"
#include "win/kernel.h"
#include "win/strings.h"

namespace platform::modules {
namespace {

// Modules whose load is under way, to refuse an import cycle.
std::vector<std::string> loading;

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// The module name of a LoadLibrary argument: the text before an extension
// of up to three characters. Nothing for anything else.
std::optional<std::string> moduleNameOf(LPCSTR argument) {
    if (argument == nullptr || IS_INTRESOURCE(argument)) {
        return std::nullopt;
    }
    std::string name = argument;
    const auto dot = name.find('.');
    if (dot != std::string::npos) {
        const std::string extension = name.substr(dot + 1);
        if (extension.empty() || extension.size() > 3 ||
            !std::all_of(extension.begin(), extension.end(), isNameCharacter)) {
            return std::nullopt;
        }
        name.resize(dot);
    }
    if (name.empty() || !std::all_of(name.begin(), name.end(), isNameCharacter)) {
        return std::nullopt;
    }
    return name;
}

void freeImports(const std::vector<HINSTANCE>& imports) {
    for (auto import = imports.rbegin(); import != imports.rend(); ++import) {
        FreeLibrary(*import);
    }
}

WepProc exitRoutine(const ModuleDefinition& definition) {
    if (definition.exit != nullptr) {
        return definition.exit;
    }
    for (std::size_t i = 0; i < definition.exportCount; ++i) {
        const ModuleExport& entry = definition.exports[i];
        if (entry.name != nullptr && lstrcmpi(entry.name, "WEP") == 0) {
            return reinterpret_cast<WepProc>(entry.procedure);
        }
    }
    return nullptr;
}

// Loads the imports, sets up the heap and runs the initialisation routine.
HINSTANCE startModule(const ModuleDefinition& definition, void* library) {
    std::vector<HINSTANCE> imports;
    for (const LPCSTR* import = definition.imports; import != nullptr && *import != nullptr;
         ++import) {
        const HINSTANCE loaded = LoadLibrary(*import);
        if (loaded < 32) {
            freeImports(imports);
            closeModuleFile(library);
            return loaded;
        }
        imports.push_back(loaded);
    }

    const HINSTANCE instance = freeInstance();
    const WORD heapSize = definition.localHeapSize;
    // In the table before it initialises, so that it can load its own resources.
    addLoaded({&definition, instance, 1, library, imports});
    bool started = heapSize == 0 || LocalInit(instance, 0, heapSize);
    if (started && definition.initialize != nullptr) {
        char commandLine[1] = "";
        started = definition.initialize(instance, instance, heapSize, commandLine) != 0;
    }
    if (!started) {
        removeLoaded(instance);
        releaseLocalHeap(instance);
        freeImports(imports);
        closeModuleFile(library);
        return LOAD_ERROR_INIT_FAILED;
    }
    return instance;
}

void unloadModule(HINSTANCE instance) {
    LoadedModule* module = findLoaded(instance);
    if (WepProc exit = exitRoutine(*module->definition)) {
        exit(0);
    }
    module = findLoaded(instance); // the exit routine may have changed the table
    if (module == nullptr) {
        return;
    }
    const LoadedModule unloaded = *module;
    removeLoaded(instance);
    releaseLocalHeap(instance);
    freeImports(unloaded.imports);
    closeModuleFile(unloaded.library);
}

void unloadAll() {
    while (const LoadedModule* last = lastLoaded()) {
        unloadModule(last->instance);
    }
    resetLocalHeaps();
}

[[maybe_unused]] const bool registered = [] {
    addSessionEndHook(unloadAll);
    return true;
}();

} // namespace
} // namespace platform::modules

HINSTANCE LoadLibrary(LPCSTR moduleName) {
    using namespace platform::modules;
    const auto name = moduleNameOf(moduleName);
    if (!name) {
        return LOAD_ERROR_NOT_FOUND;
    }
    if (LoadedModule* module = findLoaded(*name)) {
        ++module->references;
        return module->instance;
    }
    const bool cycle = std::any_of(loading.begin(), loading.end(), [&name](const auto& m) {
        return lstrcmpi(m.c_str(), name->c_str()) == 0;
    });
    if (cycle) {
        return LOAD_ERROR_INVALID_MODULE;
    }

    ModuleFile file;
    file.definition = findBuiltin(*name);
    if (file.definition == nullptr) {
        if (const HINSTANCE error = openModuleFile(*name, file); error != 0) {
            return error;
        }
    }
    loading.push_back(*name);
    const HINSTANCE result = startModule(*file.definition, file.library);
    loading.pop_back();
    return result;
}

void FreeLibrary(HINSTANCE module) {
    using namespace platform::modules;
    LoadedModule* loaded = findLoaded(module);
    if (loaded == nullptr) {
        return;
    }
    if (--loaded->references == 0) {
        unloadModule(module);
    }
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
    using namespace platform::modules;
    const auto name = moduleNameOf(moduleName);
    const LoadedModule* loaded = name ? findLoaded(*name) : nullptr;
    return loaded != nullptr ? loaded->instance : 0;
}
