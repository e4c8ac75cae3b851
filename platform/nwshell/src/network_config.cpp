// netware.ini: the simulated network of the workstation. The file is read
// once when the session starts; every name in it is checked here, so the
// rest of the shell can trust a name to be a plain bindery name that is
// safe as a folder name.
#include "network_config.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <pwd.h>
#include <unistd.h>

#include "platform/ini_file.h"
#include "shell_internal.h"

namespace nwshell::detail {
namespace {

constexpr std::size_t MaxNameLength = 47;
constexpr std::size_t MaxObjectsPerKind = 0xFFF; // the position field of an ID
constexpr const char* VolumePrefix = "VOLUME.";
constexpr std::string_view ForbiddenCharacters = "/\\:;,*?\"";

bool reservedKey(const std::string& name) {
    return name == "USER" || name == "USERS" || name == "GROUPS" || name == "QUEUES" ||
           name == "FOLDER" || name.rfind(VolumePrefix, 0) == 0;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// A comma-separated list, each entry trimmed; empty entries kept.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> entries;
    if (trimmed(text).empty()) {
        return entries;
    }
    std::stringstream stream(text);
    std::string entry;
    while (std::getline(stream, entry, ',')) {
        entries.push_back(trimmed(entry));
    }
    if (!text.empty() && text.back() == ',') {
        entries.emplace_back();
    }
    return entries;
}

class NetworkReader {
  public:
    NetworkReader(const platform::IniFile& ini, const std::filesystem::path& home)
        : ini_(ini), home_(home) {}

    Network read() {
        if (!ini_.get("Shell", "Connections")) {
            problem("netware.ini has no Connections= in [Shell]: no server is attached");
        }
        const std::vector<std::string> names = splitList(ini_.get("Shell", "Connections", ""));
        if (names.size() > network_.connections.size()) {
            problem("more than 8 connections: the servers after the 8th are left out");
        }
        for (std::size_t slot = 0; slot < names.size() && slot < network_.connections.size();
             ++slot) {
            if (names[slot].empty()) {
                continue;
            }
            std::optional<std::string> name = binderyName(names[slot], "server");
            if (!name) {
                continue;
            }
            if (connectionOf(*name) != 0) {
                problem("server " + *name + " is listed twice in Connections");
                continue;
            }
            network_.connections[slot] = readServer(*name);
        }
        readCurrent();
        return std::move(network_);
    }

  private:
    void problem(const std::string& text) { network_.problems.push_back(text); }

    std::optional<std::string> binderyName(const std::string& text, const std::string& what) {
        const std::string name = upperCase(text);
        if (!validBinderyName(name)) {
            problem("not a valid " + what + " name: \"" + text + "\"");
            return std::nullopt;
        }
        return name;
    }

    int connectionOf(const std::string& server) const {
        for (std::size_t slot = 0; slot < network_.connections.size(); ++slot) {
            if (network_.connections[slot] && network_.connections[slot]->name == server) {
                return static_cast<int>(slot) + 1;
            }
        }
        return 0;
    }

    // The valid, distinct names of a list key, in order.
    std::vector<std::string> nameList(const std::string& server, const std::string& key,
                                      const std::string& what,
                                      std::vector<std::string> names = {}) {
        for (const std::string& entry : splitList(ini_.get(server, key, ""))) {
            if (entry.empty()) {
                continue;
            }
            std::optional<std::string> name = binderyName(entry, what);
            if (!name || std::find(names.begin(), names.end(), *name) != names.end()) {
                continue;
            }
            if (names.size() == MaxObjectsPerKind) {
                problem("server " + server + " has too many " + what + "s");
                break;
            }
            names.push_back(*name);
        }
        return names;
    }

    Server readServer(const std::string& name) {
        Server server;
        server.name = name;
        server.folder = home_;
        if (!ini_.hasSection(name)) {
            problem("netware.ini has no section [" + name + "]");
            return server;
        }
        if (const std::string folder = ini_.get(name, "Folder", ""); !folder.empty()) {
            server.folder = (home_ / folder).lexically_normal();
        }
        const std::string login = ini_.get(name, "User", "");
        if (login.empty()) {
            problem("server " + name + " has no User: nobody is logged in there");
        } else if (std::optional<std::string> loginName = binderyName(login, "user")) {
            server.loginName = *loginName;
            server.users.push_back(*loginName);
        }
        server.users = nameList(name, "Users", "user", server.users);
        for (const std::string& group : nameList(name, "Groups", "group")) {
            if (reservedKey(group)) {
                problem("group name " + group + " of server " + name + " is a key of its own");
                continue;
            }
            server.groups.push_back({group, members(server, group)});
        }
        server.queues = nameList(name, "Queues", "print queue");
        readVolumes(server);
        return server;
    }

    std::vector<std::string> members(const Server& server, const std::string& group) {
        std::vector<std::string> members;
        for (const std::string& member : nameList(server.name, group, "user")) {
            if (std::find(server.users.begin(), server.users.end(), member) == server.users.end()) {
                problem("member " + member + " of group " + group + " is no user of server " +
                        server.name);
                continue;
            }
            members.push_back(member);
        }
        return members;
    }

    void readVolumes(Server& server) {
        for (const std::string& key : ini_.keys(server.name)) {
            const std::string upper = upperCase(key);
            if (upper.rfind(VolumePrefix, 0) != 0) {
                continue;
            }
            std::optional<std::string> volume =
                binderyName(upper.substr(std::string_view(VolumePrefix).size()), "volume");
            const std::string folder = ini_.get(server.name, key, "");
            if (!volume) {
                continue;
            }
            if (folder.empty()) {
                problem("volume " + *volume + " of server " + server.name + " has no folder");
                continue;
            }
            server.volumes.push_back({*volume, server.folder / folder});
        }
    }

    void readCurrent() {
        const std::string current = upperCase(ini_.get("Shell", "Current", ""));
        if (!current.empty()) {
            network_.currentConnection = connectionOf(current);
            if (network_.currentConnection != 0) {
                return;
            }
            problem("the current server " + current + " is not attached");
        }
        for (std::size_t slot = 0; slot < network_.connections.size(); ++slot) {
            if (network_.connections[slot]) {
                network_.currentConnection = static_cast<int>(slot) + 1;
                return;
            }
        }
    }

    const platform::IniFile& ini_;
    std::filesystem::path home_;
    Network network_;
};

} // namespace

bool validBinderyName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength || name == "." || name == "..") {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > ' ' && byte != 0x7F && ForbiddenCharacters.find(c) == std::string::npos;
    });
}

std::string defaultLoginName() {
    const char* user = std::getenv("USER");
    std::string name = user != nullptr ? user : "";
    if (name.empty()) {
        if (const passwd* account = getpwuid(getuid())) {
            name = account->pw_name;
        }
    }
    name = upperCase(name).substr(0, MaxNameLength);
    for (char& c : name) {
        if (!validBinderyName(std::string_view(&c, 1))) {
            c = '_';
        }
    }
    return validBinderyName(name) ? name : "USER";
}

std::string defaultNetworkText(const std::string& loginName) {
    return "; The simulated network of this workstation: file servers in connection\n"
           "; order, and for each server its users, groups, print queues and volumes.\n"
           "[Shell]\n"
           "Connections=FS1\n"
           "Current=FS1\n"
           "\n"
           "[FS1]\n"
           "User=" +
           loginName +
           "\n"
           "Users=\n"
           "Groups=FAX_ADMIN\n"
           "FAX_ADMIN=" +
           loginName +
           "\n"
           "Queues=FAXQ\n"
           "Volume.SYS=netware/FS1/SYS\n";
}

Network loadNetwork(const std::filesystem::path& home) {
    const std::filesystem::path file = home / "netware.ini";
    platform::IniFile ini;
    std::string error;
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        ini.parse(defaultNetworkText(defaultLoginName()));
        if (!ini.save(file, error)) {
            Network network;
            network.problems.push_back("cannot write netware.ini: " + error);
            network.fileFailures.push_back(error);
            return network;
        }
    } else if (!ini.load(file, error)) {
        Network network;
        network.problems.push_back("cannot read netware.ini: " + error);
        network.fileFailures.push_back(error);
        return network;
    }
    return NetworkReader(ini, home).read();
}

} // namespace nwshell::detail
