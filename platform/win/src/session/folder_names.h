// The names of host folders, looked up without regard to case. Internal to
// the DOS namespace.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::kernel {

// The entry of `folder` whose name equals `name` without regard to case,
// the first such in name order; nothing when there is none. A folder's
// names are listed again whenever it may have changed since they were
// listed (see folder_names.cpp).
std::optional<std::string> findNameNoCase(const std::filesystem::path& folder,
                                          std::string_view name);

// Every folder's names forgotten.
void forgetFolderNames();

} // namespace platform::kernel
