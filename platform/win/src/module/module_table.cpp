// The table of loaded and built-in modules (see module_table.h).
#include "module_table.h"

#include <algorithm>

#include "platform/modules.h"
#include "win/strings.h"

namespace platform::modules {
namespace {

std::vector<LoadedModule> loaded;
std::vector<const ModuleDefinition*> builtins;
HINSTANCE nextInstance = 32;

bool named(const ModuleDefinition* definition, const std::string& name) {
    return lstrcmpi(definition->name, name.c_str()) == 0;
}

} // namespace

LoadedModule* findLoaded(HINSTANCE instance) {
    const auto found = std::find_if(loaded.begin(), loaded.end(),
                                    [instance](const auto& m) { return m.instance == instance; });
    return found != loaded.end() ? &*found : nullptr;
}

LoadedModule* findLoaded(const std::string& name) {
    const auto found = std::find_if(loaded.begin(), loaded.end(),
                                    [&name](const auto& m) { return named(m.definition, name); });
    return found != loaded.end() ? &*found : nullptr;
}

HINSTANCE freeInstance() {
    while (nextInstance < 32 || findLoaded(nextInstance) != nullptr) {
        ++nextInstance; // wraps past 0xFFFF back to 0, then up to 32 again
    }
    return nextInstance++;
}

void addLoaded(LoadedModule module) {
    loaded.push_back(std::move(module));
}

void removeLoaded(HINSTANCE instance) {
    std::erase_if(loaded, [instance](const auto& m) { return m.instance == instance; });
    if (loaded.empty()) {
        nextInstance = 32;
    }
}

LoadedModule* lastLoaded() {
    return loaded.empty() ? nullptr : &loaded.back();
}

const ModuleDefinition* findBuiltin(const std::string& name) {
    const auto found = std::find_if(builtins.begin(), builtins.end(),
                                    [&name](const auto* d) { return named(d, name); });
    return found != builtins.end() ? *found : nullptr;
}

// A module registered again under the same name replaces the earlier one.
void registerBuiltin(const ModuleDefinition* definition) {
    if (definition == nullptr || definition->name == nullptr) {
        return;
    }
    std::erase_if(builtins, [definition](const auto* d) { return named(d, definition->name); });
    builtins.push_back(definition);
}

} // namespace platform::modules
