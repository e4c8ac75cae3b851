// The workstation session: the host directory that stands for one Windows
// workstation (its drives, Windows directory, code pages, network and
// printer ports), opened once per process before any Windows service is
// used. Hosts and tests use this interface; the library never does.
//
// Layout of a workstation home:
//   workstation.ini   [Drives] C=drive_c F=FS1/SYS: ..., [Windows]
//                     Directory=C:\WINDOWS, [CodePages] OEM=437 ANSI=1252
//                     A drive is a folder (relative to the home unless
//                     absolute) or, written SERVER/VOLUME: as NetWare's MAP
//                     writes it, a volume of a network server.
//   drive_c/WINDOWS/  the Windows directory (quovel.ini, qv%i.msg)
//   ports/LPTn/       jobs printed to a port that is not captured
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "win/export.h"

namespace platform {

// --home DIR, else $QVFAX_HOME, else $XDG_DATA_HOME/qvfax, else
// ~/.local/share/qvfax.
QVWIN_EXPORT std::filesystem::path
defaultHome(const std::optional<std::filesystem::path>& requested);

// Creates the home with working defaults where it is missing (or has no
// workstation.ini), reads workstation.ini, maps its drives and runs the
// start hooks. Returns false with a reason when the home cannot be used, a
// drive of [Drives] is not a letter with a folder, or a session already
// runs.
QVWIN_EXPORT bool startSession(const std::filesystem::path& home, std::string& error);
// Runs the end hooks (jobs discarded, modules unloaded, ...), closes every
// open DOS file and forgets the drive map and the settings, so that a new
// session can start, in another home too. Global memory the library did not
// free stays allocated and counted until the next session starts. The test
// controls (faults, a fixed clock) are the process's and stay as they are.
QVWIN_EXPORT void endSession();
QVWIN_EXPORT bool sessionStarted();
QVWIN_EXPORT const std::filesystem::path& workstationHome();

// A value of workstation.ini (section and key without regard to case).
QVWIN_EXPORT std::string workstationSetting(const std::string& section, const std::string& key,
                                            const std::string& fallback);

// The drives of [Drives] that name a server's volume (F=FS1/SYS:) rather
// than a folder, in file order. The session leaves them unmapped: the
// network shell maps each to wherever its network keeps the volume.
struct NetworkDrive {
    char letter;        // upper case
    std::string server; // as written
    std::string volume;
    bool operator==(const NetworkDrive&) const = default;
};
QVWIN_EXPORT const std::vector<NetworkDrive>& networkDrives();

// Hooks that other stand-ins of the session register (the network shell
// adds its own start-up this way, before startSession runs them).
using SessionHook = void (*)();
QVWIN_EXPORT void addSessionStartHook(SessionHook hook);
QVWIN_EXPORT void addSessionEndHook(SessionHook hook);

} // namespace platform
