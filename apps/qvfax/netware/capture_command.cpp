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

#include "nwshell/network.h"
#include "nwshell/shell.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/netware/port_capture.h"
#include "qvredir/qvredir.h"
#include "qvredir/settings_table.h"

namespace qvfax {

namespace {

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
    const std::size_t failuresBefore = networkFileFailures();
    const nwshell::DeviceCapture before = nwshell::deviceCapture(portNumber - 1);
    restoreCapture(static_cast<WORD>(portNumber - 1));
    const nwshell::DeviceCapture after = nwshell::deviceCapture(portNumber - 1);
    if (const std::optional<std::string> failure = networkFileFailure(failuresBefore)) {
        throw UserError(portName(portNumber) + " could not be restored: " + *failure + "; it is " +
                        describeCapture(portNumber));
    }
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
                        ": " + networkFileFailure().value_or("see qvfax netware show"));
    }
    std::cout << portName(portNumber) << " " << describeCapture(portNumber) << '\n';
}

// A port whose state cannot be read is shown as such, and the command
// then fails naming the file and why.
void show(Host& host, bool json) {
    host.ensureSession();
    if (json) {
        std::cout << capturesJson().dump(2) << '\n';
    } else {
        for (WORD portNumber = 1; portNumber <= NW_LPT_DEVICES; ++portNumber) {
            std::cout << portName(portNumber) << "  " << describeCapture(portNumber) << '\n';
        }
    }
    if (const std::optional<std::string> failure = networkFileFailure()) {
        throw UserError("the captures cannot all be told: " + *failure);
    }
}

} // namespace

void addCaptureCommand(CLI::App& app, Host& host) {
    CLI::App* capture =
        addCommandGroup(app, "capture", "Capture a printer port to the preferred fax queue");
    auto port = std::make_shared<std::string>("LPT1");

    CLI::App* beginCommand = capture->add_subcommand(
        "begin", "Point the port at the fax queue of the FaxQueue setting (BEGINCAPTURE)");
    completePortNames(beginCommand->add_option("PORT", *port, "LPT1 (default), LPT2 or LPT3"));
    beginCommand->callback([&host, port] { begin(host, portNumberOf(*port)); });

    CLI::App* restoreCommand = capture->add_subcommand(
        "restore", "Give the port back the capture it had before (RESTORECAPTURE)");
    completePortNames(restoreCommand->add_option("PORT", *port, "LPT1 (default), LPT2 or LPT3"));
    restoreCommand->callback([&host, port] { restore(host, portNumberOf(*port)); });

    CLI::App* endCommand = capture->add_subcommand(
        "end", "End the port's capture, whoever began it (the port prints to ports/LPTn/)");
    completePortNames(endCommand->add_option("PORT", *port, "LPT1 (default), LPT2 or LPT3"));
    endCommand->callback([&host, port] { endCapture(host, portNumberOf(*port)); });

    auto json = std::make_shared<bool>(false);
    CLI::App* showCommand = capture->add_subcommand("show", "The captures of LPT1 to LPT3");
    showCommand->add_flag("--json", *json, "Print JSON");
    showCommand->callback([&host, json] { show(host, *json); });
}

} // namespace qvfax
