// Opening the renderer's module; see renderer_module.h.
#include "renderer_module.h"

#include <filesystem>
#include <string>

#include <dlfcn.h>

#include "platform/modules.h"

namespace qvfax::render {

namespace {

constexpr const char* ModuleFileName = "libqvfaxrender.so";

std::filesystem::path findModule() {
    std::string searched;
    for (const std::filesystem::path& folder : platform::modules::moduleFolders()) {
        const std::filesystem::path candidate = folder / ModuleFileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
        searched += (searched.empty() ? "" : ", ") + folder.string();
    }
    throw RendererUnavailable(std::string("cannot load the renderer: no ") + ModuleFileName +
                              " in " + searched +
                              " (QVFAX_MODULE_PATH may name the folder that holds it)");
}

const RenderEntries& openModule() {
    const std::filesystem::path file = findModule();
    const auto refused = [&file](const std::string& why) {
        return RendererUnavailable("cannot load the renderer " + file.string() + ": " + why);
    };
    // Kept open for the rest of the process: the libraries it loads are not
    // made to be unloaded.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        throw refused(dlerror());
    }
    const auto* symbol =
        static_cast<const RenderEntries* const*>(dlsym(module, QV_RENDER_ENTRIES_SYMBOL));
    if (symbol == nullptr || *symbol == nullptr || (*symbol)->version != RenderEntriesVersion ||
        (*symbol)->size != sizeof(RenderEntries)) {
        dlclose(module);
        throw refused("the file is not the renderer of this qvfax");
    }
    return **symbol;
}

} // namespace

const RenderEntries& rendererEntries() {
    // Opened once, by whichever thread is first; a failed open leaves it
    // to the next call.
    static const RenderEntries& entries = openModule();
    return entries;
}

} // namespace qvfax::render
