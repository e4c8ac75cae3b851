// The capture of a port to the fax queue around a job, and how the ports'
// captures are told.
//
// A capture is judged by what the network shell holds for the port before
// and after it, and by the failures of the network's files that the shell
// noted meanwhile: a job whose capture met such a failure is not printed,
// and a port that does not end as it was is told with its state.
#include <iostream>
#include <vector>

#include "nwshell/wnet.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/netware/port_capture.h"
#include "qvredir/qvredir.h"
#include "qvredir/settings_table.h"
#include "win/strings.h"

namespace qvfax {

namespace {

// "SERVER/QUEUE" a port's started capture leads to, or nothing.
std::optional<std::string> portQueue(WORD portNumber) {
    // The size goes in as the room available and comes back as the room needed. If the name needs
    // 80 bytes, the first call answers WN_MORE_DATA with size 80, the buffer grows to that and the
    // second call fills it.
    std::vector<char> connection(64);
    UINT size = static_cast<UINT>(connection.size());
    UINT result = WNetGetConnection(portName(portNumber).c_str(), connection.data(), &size);
    if (result == WN_MORE_DATA) {
        connection.resize(size);
        result = WNetGetConnection(portName(portNumber).c_str(), connection.data(), &size);
    }
    // Every other result counts as no queue, a second failure after growing the buffer included.
    if (result != WN_SUCCESS) {
        return std::nullopt;
    }
    // Built from the character pointer, so the text ends at the terminating null and not at the
    // buffer's size.
    return std::string(connection.data());
}

// The library reads FaxQueue with a buffer of 64 bytes.
constexpr std::size_t FaxQueueLength = 63;

// One more than the length leaves room for the terminating null: 63 + 1 = 64. A setting that is
// absent becomes an empty text, which faxQueueProblem reports as not set.
std::string faxQueueSetting(Host& host) {
    return host.settings().text(SettingFaxQueue.Key, FaxQueueLength + 1).value_or("");
}

// The queue's name on its server, or nothing.
std::optional<std::string> queueNamed(const nwshell::Server& server, DWORD queueId) {
    // The server lists its queues by name only, so the id of each position is asked for and
    // compared until one matches.
    for (std::size_t position = 0; position < server.queues.size(); ++position) {
        if (nwshell::objectIdOf(server, nwshell::ObjectKind::PrintQueue, position) == queueId) {
            return server.queues[position];
        }
    }
    return std::nullopt;
}

// A capture as describeCapture tells it.
std::string describe(const nwshell::DeviceCapture& capture) {
    const nwshell::Server* server = nwshell::serverOn(capture.connection);
    if (!capture.queued) {
        return "not captured";
    }
    // A queue is found only when there is a server, so the use of server->name below, which first
    // tests queue, cannot meet a null pointer.
    const std::optional<std::string> queue =
        server != nullptr ? queueNamed(*server, capture.queueId) : std::nullopt;
    if (capture.started && queue) {
        return "captured to " + server->name + "/" + *queue;
    }
    return "not captured (a queue on connection " + std::to_string(capture.connection) +
           (server != nullptr ? " (" + server->name + ")" : std::string()) +
           " is set, the capture is not started)";
}

// The restored capture is the one the port had: the same queue (the
// library starts a capture it puts back), or none as before.
bool sameQueue(const nwshell::DeviceCapture& now, const nwshell::DeviceCapture& before) {
    // Connection and queue id count only when a queue is set, so two ports without one are equal
    // whatever those fields hold. Whether the capture is started is not compared.
    return now.queued == before.queued && (!before.queued || (now.connection == before.connection &&
                                                              now.queueId == before.queueId));
}

} // namespace

// Takes the number from 1, while the shell and the library count devices from 0: LPT1 is passed to
// them as portNumber - 1 = 0.
std::string portName(WORD portNumber) {
    return "LPT" + std::to_string(portNumber);
}

// A count taken earlier serves as the index of the first failure noted after it. With 2 failures
// before a call and 3 after it, 3 > 2 and failures[2] is the new one. This relies on the list only
// growing at its end.
std::optional<std::string> networkFileFailure(std::size_t since) {
    const std::vector<std::string>& failures = nwshell::network().fileFailures;
    if (failures.size() <= since) {
        return std::nullopt;
    }
    return failures[since];
}

std::size_t networkFileFailures() {
    return nwshell::network().fileFailures.size();
}

// Asked after a capture did not come about. The causes are tried in order and the first that holds
// is told: the switch, then a file failure of this session, then the setting. The shell's refusal
// is what remains when none of them explains it.
std::string captureFailure(Host& host) {
    if (host.settings().integer(SettingRedirectOff) != 0) {
        return "capturing is switched off (RedirectOff)";
    }
    if (const std::optional<std::string> failure = networkFileFailure()) {
        return *failure;
    }
    const std::string faxQueue = faxQueueSetting(host);
    return faxQueueProblem(faxQueue).value_or("the network shell refused the capture to " +
                                              faxQueue + " (see qvfax netware show)");
}

std::optional<std::string> faxQueueProblem(const std::string& faxQueue) {
    // 63 characters pass, 64 are refused.
    if (faxQueue.size() > FaxQueueLength) {
        return "FaxQueue is longer than the " + std::to_string(FaxQueueLength) +
               " characters the library reads";
    }
    // The first slash divides the value: "FS1/FAXQ" gives "FS1" and "FAXQ". Any further slash
    // stays in the queue's name.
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
    // The shell's own queueNamed, which looks up by name; the one in this file looks up by id.
    if (nwshell::queueNamed(*server, queueName) == nullptr) {
        return "the server " + server->name + " has no print queue \"" + queueName +
               "\" (see qvfax netware show)";
    }
    return std::nullopt;
}

// "lpt2:" loses its colon, matches LPT without regard to case and gives '2' - '0' = 2. The message
// quotes the text as it was given, not the shortened copy.
WORD portNumberOf(const std::string& port) {
    std::string name = port;
    if (name.size() == 5 && name[4] == ':') {
        name.pop_back();
    }
    // The length is tested first, so substr and name[3] stay inside the text. "LPT4" and "LPT10"
    // are refused.
    if (name.size() == 4 && lstrcmpi(name.substr(0, 3).c_str(), "LPT") == 0 && name[3] >= '1' &&
        name[3] <= '3') {
        return static_cast<WORD>(name[3] - '0');
    }
    throw UsageError("not a printer port: \"" + port + "\" (LPT1, LPT2 or LPT3)");
}

CLI::Option* completePortNames(CLI::Option* option) {
    std::vector<std::string> ports;
    for (WORD portNumber = 1; portNumber <= NW_LPT_DEVICES; ++portNumber) {
        ports.push_back("LPT" + std::to_string(portNumber));
    }
    return completeValues(option, ports);
}

// Each port gets an entry, readable or not. "captured" is null when the state cannot be read,
// which differs from false, and "connection" comes from the shell's record while "queue" comes
// from portQueue, so a connection can be given where no queue is.
nlohmann::ordered_json capturesJson() {
    nlohmann::ordered_json captures = nlohmann::ordered_json::array();
    for (WORD portNumber = 1; portNumber <= NW_LPT_DEVICES; ++portNumber) {
        const std::optional<nwshell::DeviceCapture> read =
            nwshell::readDeviceCapture(portNumber - 1);
        const nwshell::DeviceCapture capture = read.value_or(nwshell::DeviceCapture{});
        const std::optional<std::string> queue = portQueue(portNumber);
        captures.push_back(
            {{"port", portName(portNumber)},
             {"captured", read ? nlohmann::ordered_json(queue.has_value()) : nullptr},
             {"queue", queue ? nlohmann::ordered_json(*queue) : nullptr},
             {"connection", capture.queued ? nlohmann::ordered_json(capture.connection) : nullptr},
             {"text", describeCapture(portNumber)}});
    }
    return captures;
}

// Reads the state anew at each call, so a message built with it tells the port as it is at that
// moment.
std::string describeCapture(WORD portNumber) {
    const std::optional<nwshell::DeviceCapture> capture =
        nwshell::readDeviceCapture(portNumber - 1);
    return capture ? describe(*capture) : "in a state that cannot be read (netware.state)";
}

// The members are initialized first, so the lock is held and RESTORECAPTURE looked up before the
// port is touched. If the body throws, the destructor does not run and nothing is given back; the
// message therefore tells the port's state.
FaxQueueCapture::FaxQueueCapture(Host& host, WORD portNumber)
    : lock_(host),
      restore_(reinterpret_cast<decltype(&RESTORECAPTURE)>(host.libraryProc("RESTORECAPTURE"))),
      portNumber_(portNumber) {
    auto beginCapture = reinterpret_cast<decltype(&BEGINCAPTURE)>(host.libraryProc("BEGINCAPTURE"));
    const std::string cannot = "cannot capture " + portName(portNumber) + " to the fax queue: ";
    const std::optional<nwshell::DeviceCapture> previous =
        nwshell::readDeviceCapture(portNumber - 1);
    // Without the previous capture giveBack would have nothing to compare with, so this stops
    // before BEGINCAPTURE is called.
    if (!previous) {
        throw UserError(cannot + networkFileFailure().value_or("netware.state cannot be read") +
                        "; nothing was printed");
    }
    previous_ = *previous;
    captured_ = beginCapture(static_cast<WORD>(portNumber - 1)) == 1;
    // With RedirectOff set, an uncaptured port is no error: the object is made and captured() says
    // false. The same holds below when no file failure was noted.
    if (captured_ || host.settings().integer(SettingRedirectOff) != 0) {
        return;
    }
    // A failure since the session began: netware.ini too, without which
    // no server is known.
    if (const std::optional<std::string> failure = networkFileFailure()) {
        std::string state = "; " + portName(portNumber) + " is " + describeCapture(portNumber);
        const std::optional<nwshell::DeviceCapture> now =
            nwshell::readDeviceCapture(portNumber - 1);
        // What the port was is added only when it has changed or can no longer be read.
        if (!now || !sameQueue(*now, previous_)) {
            state += "; it was " + describe(previous_) + " before";
        }
        throw UserError(cannot + *failure + "; nothing was printed" + state);
    }
}

// An exception leaving a destructor would end the program, so a failure goes to standard error.
// The body runs before the members are destroyed, so the port is given back while the lock is
// still held.
FaxQueueCapture::~FaxQueueCapture() {
    if (!restored_) {
        if (const std::optional<std::string> failure = giveBack()) {
            std::cerr << "qvfax: " << *failure << '\n';
        }
    }
}

// Once this has been called the destructor does nothing more, even if this threw.
void FaxQueueCapture::restore() {
    if (const std::optional<std::string> failure = giveBack()) {
        throw UserError(*failure);
    }
}

std::optional<std::string> FaxQueueCapture::giveBack() {
    // Set before the attempt, so a failed one is not repeated by the destructor.
    restored_ = true;
    // Counted first, so that a failure from before this call is not given as its reason.
    const std::size_t failuresBefore = networkFileFailures();
    // RESTORECAPTURE returns nothing; success is judged by reading the port again and comparing it
    // with previous_.
    restore_(static_cast<WORD>(portNumber_ - 1));
    const std::optional<nwshell::DeviceCapture> now = nwshell::readDeviceCapture(portNumber_ - 1);
    if (now && sameQueue(*now, previous_)) {
        return std::nullopt;
    }
    const std::string what = now ? " could not be given back its capture: "
                                 : "'s capture cannot be read after the job: ";
    return portName(portNumber_) + what +
           networkFileFailure(failuresBefore)
               .value_or("the network shell refused it (see qvfax netware show)") +
           "; it is " + describeCapture(portNumber_) + " and was " + describe(previous_) +
           " before the job";
}

} // namespace qvfax
