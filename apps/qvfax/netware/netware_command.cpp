// qvfax netware show: the simulated network as the workstation sees it:
// its servers by connection with their users, groups and members, print
// queues and volumes, the captures of the printer ports, and what was wrong
// with netware.ini or netware.state.
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "nwshell/network.h"
#include "nwshell/shell.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/host/host.h"
#include "qvfax/netware/port_capture.h"

namespace qvfax {

namespace {

// An empty list gives "(none)". A comma goes before a name once there is text ahead of it, so
// {"A", "B"} gives "A, B" with nothing to strip at the end.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "(none)" : text;
}

// Prints the indented lines below the heading that show() has already written for this server. An
// empty loginName is told as "(nobody)".
void printServer(const nwshell::Server& server) {
    std::cout << "    logged in as " << (server.loginName.empty() ? "(nobody)" : server.loginName)
              << "\n    users: " << joined(server.users) << '\n';
    for (const nwshell::Group& group : server.groups) {
        std::cout << "    group " << group.name << ": " << joined(group.members) << '\n';
    }
    std::cout << "    folder of its volumes and queues: " << server.folder.string()
              << "\n    print queues: " << joined(server.queues) << '\n';
    for (const nwshell::Volume& volume : server.volumes) {
        std::cout << "    volume " << volume.name << ": " << volume.folder.string() << '\n';
    }
}

// The connection number is not taken from the Server, so the caller passes it with the current and
// the preferred one. On connection 2, with 2 current and 1 preferred, "current" is true and
// "preferred" false.
nlohmann::ordered_json serverJson(const nwshell::Server& server, int connection, int current,
                                  int preferred) {
    // Made an array from the start: a default value would stay null, and a server without groups
    // would print null instead of [].
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const nwshell::Group& group : server.groups) {
        groups.push_back({{"name", group.name}, {"members", group.members}});
    }
    nlohmann::ordered_json volumes = nlohmann::ordered_json::array();
    for (const nwshell::Volume& volume : server.volumes) {
        volumes.push_back({{"name", volume.name}, {"folder", volume.folder.string()}});
    }
    // ordered_json keeps the keys in the order written here, so the report reads the same way each
    // time.
    return {{"connection", connection},
            {"name", server.name},
            {"current", connection == current},
            {"preferred", connection == preferred},
            {"loginName", server.loginName.empty() ? nlohmann::ordered_json(nullptr)
                                                   : nlohmann::ordered_json(server.loginName)},
            {"users", server.users},
            {"groups", groups},
            {"folder", server.folder.string()},
            {"queues", server.queues},
            {"volumes", volumes}};
}

// The session is ensured before the network is read. The JSON branch prints a single document and
// returns, so no line of the text report can mix with it.
void show(Host& host, bool json) {
    host.ensureSession();
    const nwshell::Network& network = nwshell::network();
    const int preferred = NwShellPreferredConnection();
    if (json) {
        nlohmann::ordered_json servers = nlohmann::ordered_json::array();
        for (int connection = 1; connection <= NW_MAX_CONNECTIONS; ++connection) {
            // A connection without a server is skipped, and the others keep their numbers: servers
            // on 1 and 3 are reported as 1 and 3.
            if (const nwshell::Server* server = nwshell::serverOn(connection)) {
                servers.push_back(
                    serverJson(*server, connection, network.currentConnection, preferred));
            }
        }
        // "problems" is present even when the list is empty, while the text report leaves out its
        // heading then.
        const nlohmann::ordered_json report = {
            {"servers", servers}, {"captures", capturesJson()}, {"problems", network.problems}};
        std::cout << report.dump(2) << '\n';
        return;
    }
    std::cout << "Servers:\n";
    bool anyServer = false;
    for (int connection = 1; connection <= NW_MAX_CONNECTIONS; ++connection) {
        const nwshell::Server* server = nwshell::serverOn(connection);
        if (server == nullptr) {
            continue;
        }
        anyServer = true;
        std::cout << "  connection " << connection << ": " << server->name
                  << (connection == network.currentConnection ? " (current)" : "")
                  << (connection == preferred ? " (preferred)" : "") << '\n';
        printServer(*server);
    }
    if (!anyServer) {
        std::cout << "  (none attached)\n";
    }
    std::cout << "Captures:\n";
    // Ports count from 1 here, as describeCapture expects.
    for (WORD port = 1; port <= NW_LPT_DEVICES; ++port) {
        std::cout << "  LPT" << port << "  " << describeCapture(port) << '\n';
    }
    if (!network.problems.empty()) {
        std::cout << "Problems of the network (netware.ini, netware.state):\n";
        for (const std::string& problem : network.problems) {
            std::cout << "  " << problem << '\n';
        }
    }
}

} // namespace

void addNetwareCommand(CLI::App& app, Host& host) {
    CLI::App* netware = addCommandGroup(app, "netware", "The simulated network of the workstation");
    // The callback runs after this function has returned. The flag writes through a reference to
    // *json, and the copy of the pointer in the callback keeps that bool alive. The host is held
    // by reference and must outlive the callback.
    auto json = std::make_shared<bool>(false);
    CLI::App* showCommand =
        netware->add_subcommand("show", "Servers, users, groups, queues, volumes and captures");
    showCommand->add_flag("--json", *json, "Print JSON");
    showCommand->callback([&host, json] { show(host, *json); });
}

} // namespace qvfax
