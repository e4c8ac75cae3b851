// Whole host files, read and written the way every part of the workstation
// does: the settings files, the network's state, jobs printed to a file.
// Used by the platform and the host program; the library never does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "win/export.h"

namespace platform {

// The content of a regular file of at most `limit` bytes. Nothing, with
// the reason in `error` (naming the file), for a file that is missing or
// cannot be read, a folder, anything that is not a regular file (a FIFO
// or a device is refused, not read) and a file past the limit.
QVWIN_EXPORT std::optional<std::string> readRegularFile(const std::filesystem::path& file,
                                                        std::uintmax_t limit, std::string& error);

// The file a path leads to: the symbolic links of its last component
// followed (one that leads nowhere leads to where a new file would be
// made) and its folders resolved.
QVWIN_EXPORT std::filesystem::path followLinks(const std::filesystem::path& path);

// Puts `bytes` in place of what `file` holds. A regular file, or a new one,
// is replaced atomically: a temporary file beside it takes the bytes, is
// flushed to the disk and renamed over it, with the old file's permissions;
// a symbolic link is followed, so the file it leads to is replaced and the
// link stays a link. Anything else (a device, a FIFO) is written into as it
// is and never replaced. False with the reason in `error`.
QVWIN_EXPORT bool replaceFileContent(const std::filesystem::path& file, std::string_view bytes,
                                     std::string& error);

} // namespace platform
