// qvfax capture begin|restore|end [LPTn] and qvfax capture show: the
// library's capture of a port to the preferred fax queue, the shell's end of
// a port's capture, and the captures of the workstation's ports.
//
// The library keeps the port's previous capture in its shared state, which
// lives as long as the library is loaded: within one run of qvfax (one
// Windows session). A restore in a later run finds nothing begun and says
// so; the capture itself, kept by the network shell, outlives every run,
// which is why `capture end` asks the shell directly to end it.
#include <iostream>
#include <vector>

#include "nwshell/network.h"
#include "nwshell/shell.h"
#include "nwshell/wnet.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/netware/port_capture.h"
#include "qvredir/qvredir.h"
#include "qvredir/settings_table.h"
#include "win/kernel.h"
#include "win/strings.h"

namespace qvfax {

namespace {

std::string portName(WORD portNumber) {
    return "LPT" + std::to_string(portNumber);
}

// "SERVER/QUEUE" a port's started capture leads to, or nothing.
std::optional<std::string> portQueue(WORD portNumber) {
    std::vector<char> connection(64);
    UINT size = static_cast<UINT>(connection.size());
    UINT result = WNetGetConnection(portName(portNumber).c_str(), connection.data(), &size);
    if (result == WN_MORE_DATA) {
        connection.resize(size);
        result = WNetGetConnection(portName(portNumber).c_str(), connection.data(), &size);
    }
    if (result != WN_SUCCESS) {
        return std::nullopt;
    }
    return std::string(connection.data());
}

// The library reads FaxQueue with a buffer of 64 bytes.
constexpr std::size_t FaxQueueLength = 63;

std::string faxQueueSetting(Host& host) {
    return host.settings().text(SettingFaxQueue.Key, FaxQueueLength + 1).value_or("");
}

void begin(Host& host, WORD portNumber) {
    host.ensureSession();
    const WorkstationLock noJobMeanwhile(host);
    auto beginCapture = reinterpret_cast<decltype(&BEGINCAPTURE)>(host.libraryProc("BEGINCAPTURE"));
    if (beginCapture(static_cast<WORD>(portNumber - 1)) == 1) {
        std::cout << portName(portNumber) << " " << describeCapture(portNumber) << '\n';
        return;
    }
    if (host.settings().integer(SettingRedirectOff) != 0) {
        std::cout << portName(portNumber) << " not captured: " << captureFailure(host) << '\n';
        return;
    }
    throw UserError(portName(portNumber) + " was not captured to the fax queue: " +
                    captureFailure(host) + "; it is " + describeCapture(portNumber));
}

void restore(Host& host, WORD portNumber) {
    host.ensureSession();
    const WorkstationLock noJobMeanwhile(host);
    auto restoreCapture =
        reinterpret_cast<decltype(&RESTORECAPTURE)>(host.libraryProc("RESTORECAPTURE"));
    const nwshell::DeviceCapture before = nwshell::deviceCapture(portNumber - 1);
    restoreCapture(static_cast<WORD>(portNumber - 1));
    const nwshell::DeviceCapture after = nwshell::deviceCapture(portNumber - 1);
    if (before == after) {
        std::cout << portName(portNumber)
                  << ": nothing to restore (the library notes the capture it replaces only "
                     "for the run that began it); it stays "
                  << describeCapture(portNumber) << '\n';
        if (after.queued) {
            std::cout << "  to end the capture: qvfax capture end " << portName(portNumber) << '\n';
        }
        return;
    }
    std::cout << portName(portNumber) << " restored: " << describeCapture(portNumber) << '\n';
}

void endCapture(Host& host, WORD portNumber) {
    host.ensureSession();
    const WorkstationLock noJobMeanwhile(host);
    if (NwShellEndCapture(static_cast<BYTE>(portNumber - 1)) != NW_SUCCESS) {
        throw UserError("the network shell could not end the capture of " + portName(portNumber) +
                        " (is netware.state writable?)");
    }
    std::cout << portName(portNumber) << " " << describeCapture(portNumber) << '\n';
}

void show(Host& host, bool json) {
    host.ensureSession();
    if (json) {
        std::cout << capturesJson().dump(2) << '\n';
        return;
    }
    for (WORD portNumber = 1; portNumber <= NW_LPT_DEVICES; ++portNumber) {
        std::cout << portName(portNumber) << "  " << describeCapture(portNumber) << '\n';
    }
}

} // namespace

std::string captureFailure(Host& host) {
    if (host.settings().integer(SettingRedirectOff) != 0) {
        return "capturing is switched off (RedirectOff)";
    }
    const std::string faxQueue = faxQueueSetting(host);
    return faxQueueProblem(faxQueue).value_or("the network shell refused the capture to " +
                                              faxQueue + " (see qvfax netware show)");
}

std::optional<std::string> faxQueueProblem(const std::string& faxQueue) {
    if (faxQueue.size() > FaxQueueLength) {
        return "FaxQueue is longer than the " + std::to_string(FaxQueueLength) +
               " characters the library reads";
    }
    const std::size_t slash = faxQueue.find('/');
    if (slash == std::string::npos) {
        return (faxQueue.empty() ? std::string("FaxQueue is not set")
                                 : "FaxQueue \"" + faxQueue + "\" is not SERVER/QUEUE") +
               " (qvfax settings set FaxQueue FS1/FAXQ)";
    }
    const std::string serverName = faxQueue.substr(0, slash);
    const std::string queueName = faxQueue.substr(slash + 1);
    const nwshell::Server* server = nwshell::serverNamed(serverName);
    if (server == nullptr) {
        return "the server \"" + serverName +
               "\" of FaxQueue is not attached (see qvfax netware show)";
    }
    if (nwshell::queueNamed(*server, queueName) == nullptr) {
        return "the server " + server->name + " has no print queue \"" + queueName +
               "\" (see qvfax netware show)";
    }
    return std::nullopt;
}

WORD portNumberOf(const std::string& port) {
    std::string name = port;
    if (name.size() == 5 && name[4] == ':') {
        name.pop_back();
    }
    if (name.size() == 4 && lstrcmpi(name.substr(0, 3).c_str(), "LPT") == 0 && name[3] >= '1' &&
        name[3] <= '3') {
        return static_cast<WORD>(name[3] - '0');
    }
    throw UsageError("not a printer port: \"" + port + "\" (LPT1, LPT2 or LPT3)");
}

nlohmann::ordered_json capturesJson() {
    nlohmann::ordered_json captures = nlohmann::ordered_json::array();
    for (WORD portNumber = 1; portNumber <= NW_LPT_DEVICES; ++portNumber) {
        const nwshell::DeviceCapture capture = nwshell::deviceCapture(portNumber - 1);
        const std::optional<std::string> queue = portQueue(portNumber);
        captures.push_back(
            {{"port", portName(portNumber)},
             {"captured", queue.has_value()},
             {"queue", queue ? nlohmann::ordered_json(*queue) : nullptr},
             {"connection", capture.queued ? nlohmann::ordered_json(capture.connection) : nullptr},
             {"text", describeCapture(portNumber)}});
    }
    return captures;
}

std::string describeCapture(WORD portNumber) {
    if (const std::optional<std::string> queue = portQueue(portNumber)) {
        return "captured to " + *queue;
    }
    const nwshell::DeviceCapture capture = nwshell::deviceCapture(portNumber - 1);
    if (capture.queued) {
        const nwshell::Server* server = nwshell::serverOn(capture.connection);
        return "not captured (a queue on connection " + std::to_string(capture.connection) +
               (server != nullptr ? " (" + server->name + ")" : std::string()) +
               " is set, the capture is not started)";
    }
    return "not captured";
}

FaxQueueCapture::FaxQueueCapture(Host& host, WORD portNumber)
    : lock_(host),
      restore_(reinterpret_cast<decltype(&RESTORECAPTURE)>(host.libraryProc("RESTORECAPTURE"))),
      device_(static_cast<WORD>(portNumber - 1)) {
    auto beginCapture = reinterpret_cast<decltype(&BEGINCAPTURE)>(host.libraryProc("BEGINCAPTURE"));
    captured_ = beginCapture(device_) == 1;
}

FaxQueueCapture::~FaxQueueCapture() {
    restore_(device_);
}

void addCaptureCommand(CLI::App& app, Host& host) {
    CLI::App* capture =
        addCommandGroup(app, "capture", "Capture a printer port to the preferred fax queue");
    auto port = std::make_shared<std::string>("LPT1");

    CLI::App* beginCommand = capture->add_subcommand(
        "begin", "Point the port at the fax queue of the FaxQueue setting (BEGINCAPTURE)");
    beginCommand->add_option("PORT", *port, "LPT1 (default), LPT2 or LPT3");
    beginCommand->callback([&host, port] { begin(host, portNumberOf(*port)); });

    CLI::App* restoreCommand = capture->add_subcommand(
        "restore", "Give the port back the capture it had before (RESTORECAPTURE)");
    restoreCommand->add_option("PORT", *port, "LPT1 (default), LPT2 or LPT3");
    restoreCommand->callback([&host, port] { restore(host, portNumberOf(*port)); });

    CLI::App* endCommand = capture->add_subcommand(
        "end", "End the port's capture, whoever began it (the port prints to ports/LPTn/)");
    endCommand->add_option("PORT", *port, "LPT1 (default), LPT2 or LPT3");
    endCommand->callback([&host, port] { endCapture(host, portNumberOf(*port)); });

    auto json = std::make_shared<bool>(false);
    CLI::App* showCommand = capture->add_subcommand("show", "The captures of LPT1 to LPT3");
    showCommand->add_flag("--json", *json, "Print JSON");
    showCommand->callback([&host, json] { show(host, *json); });
}

} // namespace qvfax
