// Module registration. LoadLibrary looks for a module first among those
// registered in the process, then for lib<name>.so (the name in lower case)
// in $QVFAX_MODULE_PATH, in the folders a host added and in the folder of
// the running program.
#pragma once

#include <filesystem>
#include <vector>

#include "win/export.h"
#include "win/module.h"

namespace platform::modules {

// A module built into the process, loadable by its definition's name. The
// definition must live as long as the process; registering another one of
// the same name replaces it.
QVWIN_EXPORT void registerBuiltin(const ModuleDefinition* definition);

// A folder to look for module files in, after those of $QVFAX_MODULE_PATH
// (an installed host's module folder). Kept for the process.
QVWIN_EXPORT void addModuleFolder(const std::filesystem::path& folder);
// The folders looked in for module files, in the order they are tried.
QVWIN_EXPORT std::vector<std::filesystem::path> moduleFolders();

// The local heap start-up (LocalInit) fails while set. Turned off by
// faults::clear() and when the session ends.
QVWIN_EXPORT void failLocalInit(bool fail);

// Whether the data segment of a module (its instance handle) is still
// locked after its local heap was set up, i.e. it has not called UnlockData.
QVWIN_EXPORT bool dataSegmentLocked(WORD segment);

} // namespace platform::modules
