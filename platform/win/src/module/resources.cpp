// A loaded module's resources: FindModuleResource and LoadString.
//
// A resource is found by type and either by name, without regard to case,
// or by number (MAKEINTRESOURCE), which matches only resources named by
// number. LoadString copies a string resource into a caller's buffer of
// `size` bytes: at most size - 1 characters, always terminated; the result
// is the number of characters copied, 0 when there is no such string.
#include <algorithm>
#include <cstring>

#include "module_table.h"
#include "win/kernel.h"
#include "win/strings.h"

namespace {

bool matches(const ModuleResource& resource, WORD type, LPCSTR name) {
    if (resource.type != type) {
        return false;
    }
    if (IS_INTRESOURCE(name)) {
        return resource.name == nullptr && resource.id == INTRESOURCE_ID(name);
    }
    return resource.name != nullptr && lstrcmpi(resource.name, name) == 0;
}

} // namespace

LPCVOID FindModuleResource(HINSTANCE module, WORD type, LPCSTR name) {
    const auto* loaded = platform::modules::findLoaded(module);
    if (loaded == nullptr || name == nullptr) {
        return nullptr;
    }
    const ModuleDefinition& definition = *loaded->definition;
    for (std::size_t i = 0; i < definition.resourceCount; ++i) {
        if (matches(definition.resources[i], type, name)) {
            return definition.resources[i].data;
        }
    }
    return nullptr;
}

INT LoadString(HINSTANCE module, UINT id, LPSTR buffer, INT size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const auto* text =
        static_cast<const char*>(FindModuleResource(module, RT_STRING, MAKEINTRESOURCE(id)));
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    const std::size_t copied = std::min(length, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text != nullptr ? text : "", copied);
    buffer[copied] = '\0';
    return static_cast<INT>(copied);
}
