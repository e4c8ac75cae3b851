// The DOS namespace: drive letters mapped to host directories. A DOS path
// resolves component by component without regard to case; ".." never
// climbs above a drive's root; a drive that is not mapped fails like a
// missing drive.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "win/export.h"

namespace platform {

QVWIN_EXPORT void mapDrive(char letter, const std::filesystem::path& hostDirectory);
QVWIN_EXPORT void unmapDrive(char letter);
QVWIN_EXPORT std::optional<std::filesystem::path> driveRoot(char letter);

// The host path of a DOS path. For an existing file or directory the host
// names found without regard to case; a missing last component keeps the
// case it was given. Nothing when the drive is not mapped or a directory on
// the way is missing. Relative paths start at the current directory of
// drive C: (its root).
QVWIN_EXPORT std::optional<std::filesystem::path> hostPath(const std::string& dosPath);

// A DOS path for a host path: the file under a mapped drive when there is
// one, else through a drive mapped now to its directory (a free letter
// from the end of the alphabet).
QVWIN_EXPORT std::optional<std::string> dosPathFor(const std::filesystem::path& hostPath);

} // namespace platform
