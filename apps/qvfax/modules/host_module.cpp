// Opening the host's modules; see host_module.h.
#include "qvfax/modules/host_module.h"

#include <filesystem>
#include <string>

#include <dlfcn.h>

#include "platform/modules.h"

namespace qvfax::modules {

namespace {

// Finds a module's file in the platform's module folders and hands out the table of entries it
// exports. findModule takes the first folder, in the order given, that holds the file; openEntries
// loads it and returns the table only if version and size equal the caller's. Either step fails
// with ModuleUnavailable.
std::filesystem::path findModule(const HostModule& module) {
    std::string searched;
    for (const std::filesystem::path& folder : platform::modules::moduleFolders()) {
        const std::filesystem::path candidate = folder / module.fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
        searched += (searched.empty() ? "" : ", ") + folder.string();
    }
    throw ModuleUnavailable(std::string("cannot load ") + module.title + ": no " + module.fileName +
                            " in " + searched +
                            " (QVFAX_MODULE_PATH may name the folder that holds it)");
}

} // namespace

const EntriesHeader& openEntries(const HostModule& module, int version, std::size_t size) {
    const std::filesystem::path file = findModule(module);
    const auto refused = [&](const std::string& why) {
        return ModuleUnavailable(std::string("cannot load ") + module.title + " " + file.string() +
                                 ": " + why);
    };
    // Kept open for the rest of the process: the libraries it loads are not
    // made to be unloaded.
    void* opened = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes unresolved functions fail here, not at their first call.
    if (opened == nullptr) {
        throw refused(dlerror());
    }
    // The exported symbol is itself a pointer to the table, hence the two levels and the two null
    // tests before the header is read.
    const auto* symbol =
        static_cast<const EntriesHeader* const*>(dlsym(opened, module.entriesName));
    if (symbol == nullptr || *symbol == nullptr || (*symbol)->version != version ||
        (*symbol)->size != size) {
        dlclose(opened);
        throw refused(std::string("the file is not ") + module.title + " of this qvfax");
    }
    return **symbol;
}

} // namespace qvfax::modules
