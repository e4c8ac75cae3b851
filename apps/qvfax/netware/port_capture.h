// The captures of the printer ports: a port captured to the preferred fax
// queue for the length of a print job, as a client program brackets its
// fax printing (the library's BEGINCAPTURE, then RESTORECAPTURE once the
// job is printed), and what the network shell holds for each port.
#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "nwshell/network.h"
#include "qvfax/host/host.h"
#include "qvfax/host/workstation_lock.h"

namespace qvfax {

// The workstation's lock (workstation_lock.h) is held for the capture's
// whole life, so no other job captures or prints through a port meanwhile.
class FaxQueueCapture {
  public:
    // portNumber 1 to 3 (LPT1 to LPT3). Throws UserError, naming the file
    // and what the port is now, when the network's files fail under it (the
    // port's capture cannot be read, or BEGINCAPTURE met such a failure):
    // the job is not to be printed then.
    FaxQueueCapture(Host& host, WORD portNumber);
    // Gives the port its capture back unless restore() did; says on
    // standard error when it cannot.
    ~FaxQueueCapture();
    FaxQueueCapture(const FaxQueueCapture&) = delete;
    FaxQueueCapture& operator=(const FaxQueueCapture&) = delete;

    // Whether BEGINCAPTURE captured the port to the fax queue.
    bool captured() const { return captured_; }
    // Gives the port back the capture it had before (RESTORECAPTURE).
    // Throws UserError when the port is not as it was: why (a failure of
    // the network's files, or the network shell's refusal), what the port
    // is now and what it was.
    void restore();

  private:
    // The same, with what went wrong as the message, or nothing.
    std::optional<std::string> giveBack();

    WorkstationLock lock_; // first made, last gone
    void (*restore_)(WORD device);
    WORD portNumber_;
    nwshell::DeviceCapture previous_;
    bool captured_ = false;
    bool restored_ = false;
};

// The first failure of the network's files (netware.ini, netware.state, a
// queue's folder) noted in this session after the first `since` of them,
// naming the file and why; nothing when there is none.
std::optional<std::string> networkFileFailure(std::size_t since = 0);
// How many failures of the network's files were noted so far in this
// session: the `since` of a later networkFileFailure.
std::size_t networkFileFailures();

// Why BEGINCAPTURE did not capture a port: RedirectOff, a failure of the
// network's files, the FaxQueue setting (see faxQueueProblem), or the
// network shell's refusal.
std::string captureFailure(Host& host);

// Why a FaxQueue value cannot lead a port to a queue of the network (not
// SERVER/QUEUE, the server not attached, no such queue), or nothing.
std::optional<std::string> faxQueueProblem(const std::string& faxQueue);

// The port's name: "LPT1" to "LPT3".
std::string portName(WORD portNumber);

// "LPT1" to "LPT3" (no regard to case, a ":" allowed) as the port number
// 1 to 3. Throws UserError for anything else.
WORD portNumberOf(const std::string& port);
// An option or argument that names a port completes to LPT1 to LPT3.
CLI::Option* completePortNames(CLI::Option* option);

// The name (SERVER/QUEUE/N) of a job file of a print queue, as the queue
// commands name it; nothing for any other file.
std::optional<std::string> queuedJobName(const std::filesystem::path& file);
// The job file of a queued job, by its name SERVER/QUEUE/N. Throws
// UsageError for a text of another form, UserError for no such job.
std::filesystem::path queuedJobFile(const std::string& name);

// The captures of LPT1 to LPT3 for JSON reports: port, captured, queue
// (SERVER/QUEUE or null), connection (of a queue set, or null), text (as
// describeCapture says it).
nlohmann::ordered_json capturesJson();

// The port's capture for people: "captured to FS1/FAXQ", "not captured";
// "in a state that cannot be read" when netware.state cannot be read.
std::string describeCapture(WORD portNumber);

} // namespace qvfax
