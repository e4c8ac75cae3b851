// The workstation session (see platform/session.h): the home folder, its
// workstation.ini, the drive map read from it, and the hooks of the other
// stand-ins.
//
// Invariants: at most one session runs at a time; while it runs, home is
// absolute and workstation.ini has been read once (its values are served
// from memory); every drive of its [Drives] is mapped to its folder or,
// when it names a server's volume, listed among the network drives. Start
// hooks run after the drive map is set, in the order they were registered;
// end hooks run in the opposite order, before the KERNEL parts close their
// files and forget their drives, so a hook may still use them. After
// endSession nothing of the session is left but global memory blocks the
// library did not free (see global_memory.cpp). The test controls (faults,
// a fixed clock) belong to the process, not to a session: a test may set
// them up before it starts the session that is to meet them; faults::clear
// and clock::useSystemClock turn them off.
#include "platform/session.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "../profile/text_case.h"
#include "kernel_parts.h"
#include "platform/dos_namespace.h"
#include "platform/ini_file.h"

namespace platform {
namespace {

struct Session {
    bool started = false;
    std::filesystem::path home;
    IniFile settings;
    std::vector<NetworkDrive> networkDrives;
};

Session session;

std::vector<SessionHook>& startHooks() {
    static std::vector<SessionHook> hooks;
    return hooks;
}

std::vector<SessionHook>& endHooks() {
    static std::vector<SessionHook> hooks;
    return hooks;
}

constexpr const char* SETTINGS_FILE = "workstation.ini";

// The defaults of a new home: drive C: with the Windows directory, drive F:
// for volume SYS of the simulated server FS1, wherever netware.ini keeps it.
constexpr const char* DEFAULT_SETTINGS =
    "; The workstation: drive letters mapped to folders (relative to this\n"
    "; home) or to a server's volume (SERVER/VOLUME:), the Windows directory,\n"
    "; the code pages.\n"
    "[Drives]\n"
    "C=drive_c\n"
    "F=FS1/SYS:\n"
    "\n"
    "[Windows]\n"
    "Directory=C:\\WINDOWS\n"
    "\n"
    "[CodePages]\n"
    "OEM=437\n"
    "ANSI=1252\n";
constexpr const char* DEFAULT_FOLDER = "drive_c/WINDOWS";

std::string homeOfUser() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return ".";
}

bool createDefaults(const std::filesystem::path& home, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(home / DEFAULT_FOLDER, failure);
    if (failure) {
        error = (home / DEFAULT_FOLDER).string() + ": " + failure.message();
        return false;
    }
    IniFile settings;
    settings.parse(DEFAULT_SETTINGS);
    return settings.save(home / SETTINGS_FILE, error);
}

// A drive's value that names a server's volume, SERVER/VOLUME: as NetWare's
// MAP writes it: two names, neither holding a separator or a colon.
std::optional<NetworkDrive> networkDriveOf(char letter, const std::string& value) {
    const std::size_t slash = value.find('/');
    if (value.size() < 4 || value.back() != ':' || slash == 0 || slash + 2 >= value.size()) {
        return std::nullopt;
    }
    const std::string server = value.substr(0, slash);
    const std::string volume = value.substr(slash + 1, value.size() - slash - 2);
    constexpr const char* NotInNames = "/\\:";
    if (server.find_first_of(NotInNames) != std::string::npos ||
        volume.find_first_of(NotInNames) != std::string::npos) {
        return std::nullopt;
    }
    return NetworkDrive{static_cast<char>('A' + (letter - 'a')), server, volume};
}

// Maps the drives of [Drives]: each key one drive letter, each value a
// folder, relative to the home unless absolute, or a server's volume, which
// is listed in `network` for the network shell to map.
bool mapConfiguredDrives(const IniFile& settings, const std::filesystem::path& home,
                         std::vector<NetworkDrive>& network, std::string& error) {
    for (const std::string& key : settings.keys("Drives")) {
        const char letter = key.size() == 1 ? asciiLower(key.front()) : '\0';
        if (letter < 'a' || letter > 'z') {
            error = SETTINGS_FILE + std::string(": [Drives] ") + key + " is not a drive letter";
            return false;
        }
        const std::string folder = settings.get("Drives", key, "");
        if (folder.empty()) {
            error = SETTINGS_FILE + std::string(": [Drives] ") + key + " names no folder";
            return false;
        }
        if (std::optional<NetworkDrive> drive = networkDriveOf(letter, folder)) {
            network.push_back(std::move(*drive));
            continue;
        }
        mapDrive(key.front(), home / folder);
    }
    return true;
}

bool openHome(const std::filesystem::path& home, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(home, failure);
    if (failure || !std::filesystem::is_directory(home)) {
        error = home.string() + ": cannot be used as a workstation home" +
                (failure ? " (" + failure.message() + ")" : std::string(" (not a folder)"));
        return false;
    }
    if (!std::filesystem::exists(home / SETTINGS_FILE) && !createDefaults(home, error)) {
        return false;
    }
    IniFile settings;
    if (!settings.load(home / SETTINGS_FILE, error)) {
        return false;
    }
    std::vector<NetworkDrive> networkDrives;
    if (!mapConfiguredDrives(settings, home, networkDrives, error)) {
        kernel::forgetDrives();
        return false;
    }
    session.settings = std::move(settings);
    session.networkDrives = std::move(networkDrives);
    return true;
}

} // namespace

std::filesystem::path defaultHome(const std::optional<std::filesystem::path>& requested) {
    if (requested && !requested->empty()) {
        return *requested;
    }
    if (const char* home = std::getenv("QVFAX_HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "qvfax";
    }
    return std::filesystem::path(homeOfUser()) / ".local" / "share" / "qvfax";
}

bool startSession(const std::filesystem::path& home, std::string& error) {
    if (session.started) {
        error = "a workstation session is already running in " + session.home.string();
        return false;
    }
    std::error_code failure;
    const std::filesystem::path absoluteHome = std::filesystem::absolute(home, failure);
    if (failure || home.empty()) {
        error = "no usable workstation home given";
        return false;
    }
    if (!openHome(absoluteHome.lexically_normal(), error)) {
        return false;
    }
    session.home = absoluteHome.lexically_normal();
    session.started = true;
    kernel::startGlobalMemorySession();
    for (SessionHook hook : startHooks()) {
        hook();
    }
    return true;
}

void endSession() {
    if (!session.started) {
        return;
    }
    for (auto hook = endHooks().rbegin(); hook != endHooks().rend(); ++hook) {
        (*hook)();
    }
    kernel::closeAllDosFiles();
    kernel::forgetDrives();
    session = Session{};
}

bool sessionStarted() {
    return session.started;
}

const std::filesystem::path& workstationHome() {
    return session.home;
}

std::string workstationSetting(const std::string& section, const std::string& key,
                               const std::string& fallback) {
    return session.settings.get(section, key, fallback);
}

const std::vector<NetworkDrive>& networkDrives() {
    return session.networkDrives;
}

void addSessionStartHook(SessionHook hook) {
    startHooks().push_back(hook);
}

void addSessionEndHook(SessionHook hook) {
    endHooks().push_back(hook);
}

} // namespace platform
