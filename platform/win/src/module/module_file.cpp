// Finding and opening module files (see module_file.h). A module file
// exports a pointer to its ModuleDefinition under the C name
// QV_MODULE_DEFINITION_SYMBOL.
#include "module_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include <dlfcn.h>

#include "module_table.h"
#include "platform/diagnostics.h"
#include "platform/modules.h"
#include "win/strings.h"

namespace platform::modules {
namespace {

std::vector<std::filesystem::path>& addedFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

std::string fileName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "lib" + name + ".so";
}

} // namespace

void addModuleFolder(const std::filesystem::path& folder) {
    addedFolders().push_back(folder);
}

std::vector<std::filesystem::path> moduleFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* path = std::getenv("QVFAX_MODULE_PATH")) {
        std::istringstream list(path);
        for (std::string folder; std::getline(list, folder, ':');) {
            if (!folder.empty()) {
                folders.emplace_back(folder);
            }
        }
    }
    folders.insert(folders.end(), addedFolders().begin(), addedFolders().end());
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(program.parent_path());
    }
    return folders;
}

HINSTANCE openModuleFile(const std::string& name, ModuleFile& file) {
    for (const auto& folder : moduleFolders()) {
        const auto candidate = folder / fileName(name);
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) {
            continue;
        }
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            platform::reportDiagnostic("LoadLibrary(" + name + "): " + dlerror());
            return LOAD_ERROR_INVALID_MODULE;
        }
        const auto* symbol = static_cast<const ModuleDefinition* const*>(
            dlsym(library, QV_MODULE_DEFINITION_SYMBOL));
        if (symbol == nullptr || *symbol == nullptr || (*symbol)->name == nullptr ||
            lstrcmpi((*symbol)->name, name.c_str()) != 0) {
            platform::reportDiagnostic("LoadLibrary(" + name + "): " + candidate.string() +
                                       " holds no module definition of that name");
            dlclose(library);
            return LOAD_ERROR_INVALID_MODULE;
        }
        file.library = library;
        file.definition = *symbol;
        return 0;
    }
    return LOAD_ERROR_NOT_FOUND;
}

void closeModuleFile(void* library) {
    if (library != nullptr) {
        dlclose(library);
    }
}

} // namespace platform::modules
