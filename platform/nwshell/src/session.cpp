// The shell's life in a workstation session. At the start it reads the
// network (netware.ini, created when missing), makes sure every volume's
// folder exists, maps the drives workstation.ini gives to volumes, notes
// the login time of each attached server the first time the workstation
// sees it, and routes printed jobs of captured ports to their queues. At
// the end it forgets the network and its faults. Also here: the lookups in
// the running network (servers by connection or name, queues by name,
// object IDs) and the names of the LPT devices.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "network_config.h"
#include "nwshell/shell.h"
#include "platform/dos_namespace.h"
#include "platform/faults.h"
#include "platform/session.h"
#include "platform/spool.h"
#include "queue_store.h"
#include "shell_internal.h"
#include "shell_state.h"
#include "win/kernel.h"

namespace nwshell {
namespace detail {
namespace {

bool running = false;
Network theNetwork;
char nameTable[NW_MAX_CONNECTIONS][NW_SERVER_NAME_SIZE];

} // namespace

std::string currentTimeText() {
    DOSDATE date{};
    DOSTIME time{};
    DosGetDate(&date);
    DosGetTime(&time);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", date.year, date.month,
                  date.day, time.hour, time.minute, time.second);
    return text;
}

namespace {

void makeVolumeFolders() {
    for (const std::optional<Server>& server : theNetwork.connections) {
        if (!server) {
            continue;
        }
        for (const Volume& volume : server->volumes) {
            std::error_code error;
            std::filesystem::create_directories(volume.folder, error);
            if (error) {
                theNetwork.problems.push_back("cannot make the folder of volume " + volume.name +
                                              " of server " + server->name + ": " +
                                              error.message());
            }
        }
    }
}

const Volume* volumeNamed(const Server& server, std::string_view name) {
    const std::string wanted = upperCase(name);
    for (const Volume& volume : server.volumes) {
        if (volume.name == wanted) {
            return &volume;
        }
    }
    return nullptr;
}

// Drives of workstation.ini that name a volume (F=FS1/SYS:) follow the
// volume to its folder, wherever netware.ini puts it.
void mapNetworkDrives() {
    for (const platform::NetworkDrive& drive : platform::networkDrives()) {
        const std::string shown =
            std::string(1, drive.letter) + ": (" + drive.server + "/" + drive.volume + ":)";
        const Server* server = serverNamed(drive.server);
        if (server == nullptr) {
            theNetwork.problems.push_back("drive " + shown + " is not mapped: the server " +
                                          drive.server + " is not attached");
            continue;
        }
        const Volume* volume = volumeNamed(*server, drive.volume);
        if (volume == nullptr) {
            theNetwork.problems.push_back("drive " + shown + " is not mapped: the server " +
                                          server->name + " has no volume " + drive.volume);
            continue;
        }
        platform::mapDrive(drive.letter, volume->folder);
    }
}

void noteLoginTimes() {
    std::optional<ShellState> state = ShellState::readToChange();
    if (!state) {
        theNetwork.problems.push_back("cannot read netware.state");
        return;
    }
    bool changed = false;
    for (const std::optional<Server>& server : theNetwork.connections) {
        if (server && !state->loginTime(server->name)) {
            state->setLoginTime(server->name, currentTimeText());
            changed = true;
        }
    }
    if (changed && !state->save()) {
        theNetwork.problems.push_back("cannot write netware.state");
    }
}

void startShell() {
    theNetwork = loadNetwork(platform::workstationHome());
    fillServerNameTable();
    makeVolumeFolders();
    running = true;
    mapNetworkDrives();
    noteLoginTimes();
    platform::spool::setJobRouter(routeToCapturedQueue);
}

void endShell() {
    platform::spool::setJobRouter(nullptr);
    running = false;
    theNetwork = Network{};
    fillServerNameTable();
    faults::clear();
}

} // namespace

bool sessionRunning() {
    return running && platform::sessionStarted();
}
Network& runningNetwork() {
    return theNetwork;
}
void noteFileFailure(const std::string& failure) {
    theNetwork.fileFailures.push_back(failure);
}
const char* serverNameTable() {
    return sessionRunning() ? &nameTable[0][0] : nullptr;
}

void fillServerNameTable() {
    std::memset(nameTable, 0, sizeof nameTable);
    for (std::size_t slot = 0; slot < theNetwork.connections.size(); ++slot) {
        if (theNetwork.connections[slot]) {
            theNetwork.connections[slot]->name.copy(nameTable[slot], NW_SERVER_NAME_SIZE - 1);
        }
    }
}

int answeringConnection() {
    std::optional<ShellState> state = ShellState::read();
    const int preferred = state ? state->preferredConnection() : 0;
    if (serverOn(preferred) != nullptr) {
        return preferred;
    }
    return theNetwork.currentConnection;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

int lptDeviceOf(std::string_view portName) {
    const std::string name = upperCase(portName);
    const bool colon = name.size() == 5 && name[4] == ':';
    if ((name.size() != 4 && !colon) || name.compare(0, 3, "LPT") != 0 || name[3] < '1' ||
        name[3] >= '1' + NW_LPT_DEVICES) {
        return -1;
    }
    return name[3] - '1';
}

} // namespace detail

void install() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    platform::faults::addFaultReset(detail::stopFailing);
    platform::addSessionStartHook(detail::startShell);
    platform::addSessionEndHook(detail::endShell);
}

namespace {
// The shell takes part in every session of a process that loads it.
[[maybe_unused]] const bool installedAtLoad = (install(), true);
} // namespace

const Network& network() {
    return detail::runningNetwork();
}

const Server* serverOn(int connection) {
    const Network& network = detail::runningNetwork();
    if (connection < 1 || connection > NW_MAX_CONNECTIONS || !network.connections[connection - 1]) {
        return nullptr;
    }
    return &*network.connections[connection - 1];
}

const Server* serverNamed(std::string_view name) {
    const std::string wanted = detail::upperCase(name);
    for (const std::optional<Server>& server : detail::runningNetwork().connections) {
        if (server && server->name == wanted) {
            return &*server;
        }
    }
    return nullptr;
}

const std::string* queueNamed(const Server& server, std::string_view queue) {
    const auto found =
        std::find(server.queues.begin(), server.queues.end(), detail::upperCase(queue));
    return found != server.queues.end() ? &*found : nullptr;
}

DWORD objectIdOf(const Server& server, ObjectKind kind, std::size_t position) {
    // FNV-1a of the server's name, folded to 16 bits, gives the high half.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : server.name) {
        hash = (hash ^ c) * 16777619u;
    }
    const DWORD serverPart = ((hash >> 16) ^ (hash & 0xFFFF)) & 0xFFFF;
    return (serverPart << 16) | (static_cast<DWORD>(kind) << 12) |
           static_cast<DWORD>((position + 1) & 0xFFF);
}

} // namespace nwshell
