// qvfax server [QUEUE...] [--once] [--json] [--interval SECONDS]: the fax
// server's reader. It serves the queues named (SERVER/QUEUE), by default
// the FaxQueue setting's, until it is stopped (SIGINT, SIGTERM: it ends
// after the step it is in); with --once it makes one pass over the queues,
// then follows what it submitted to its end, and exits 0 when every fax of
// those jobs was sent. One line on standard output per event; --json
// prints each as a JSON object on a line of its own.
#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "nwshell/network.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/host/host.h"
#include "qvfax/server/fax_server.h"
#include "qvfax/server/fax_status_text.h"
#include "qvfax/server/server_settings.h"

namespace qvfax {

namespace {

// Shared by the signal handler, sleepFor and runServer's loop.
std::atomic<bool> stopRequested = false;

// Does no more than set the flag, as little else is allowed in a signal handler; the loop sees it
// after the current pass or during the sleep.
void requestStop(int) {
    stopRequested = true;
}

struct ServerOptions {
    std::vector<std::string> queues;
    bool once = false;
    bool json = false;
    double interval = 2;
};

// Splits at the first slash. A missing slash, an unknown server and an unknown queue all leave
// `queue` null and end in the same error. The names returned are the network's own entries, not
// the text typed.
server::ServedQueue servedQueue(const std::string& text) {
    const std::size_t slash = text.find('/');
    const nwshell::Server* server =
        slash == std::string::npos ? nullptr : nwshell::serverNamed(text.substr(0, slash));
    const std::string* queue =
        server != nullptr ? nwshell::queueNamed(*server, text.substr(slash + 1)) : nullptr;
    if (queue == nullptr) {
        throw UserError("no print queue \"" + text + "\" on the network (see qvfax netware show)");
    }
    // No job number, so the whole queue is served; sendThroughFaxLab puts one job's number here.
    return {server->name, *queue, std::nullopt};
}

// Queues named on the command line replace the FaxQueue setting, they do not add to it. The result
// has at least one entry, which runServer needs when it prints the first.
std::vector<server::ServedQueue> servedQueues(Host& host, const std::vector<std::string>& named) {
    std::vector<server::ServedQueue> queues;
    if (named.empty()) {
        const std::string preferred = host.settings().text("FaxQueue", 256).value_or("");
        if (preferred.empty()) {
            throw UserError("no queue to serve: name one (SERVER/QUEUE) or set FaxQueue");
        }
        queues.push_back(servedQueue(preferred));
    }
    for (const std::string& name : named) {
        queues.push_back(servedQueue(name));
    }
    return queues;
}

std::string recipientText(const server::RecipientStatus& recipient) {
    return "#" + std::to_string(recipient.place) + " " + nlohmann::json(recipient.name).dump() +
           " " + nlohmann::json(recipient.dial).dump();
}

void printEvent(const server::ServerEvent& event, bool json) {
    // The time of printing, in local time; the event carries none that is used here.
    const std::string now = server::localTimeText(std::time(nullptr));
    if (json) {
        // time, event, job and message are in every line, with job null for an event of the server
        // itself; recipient and state are there only when the event has them.
        nlohmann::json line = {
            {"time", now},
            {"event", server::eventKindName(event.kind)},
            {"job", event.job.empty() ? nlohmann::json(nullptr) : nlohmann::json(event.job)},
            {"message", event.message}};
        if (event.recipient) {
            nlohmann::json recipient = server::recipientStateJson(*event.recipient);
            recipient.update({{"place", event.recipient->place},
                              {"name", event.recipient->name},
                              {"dial", event.recipient->dial}});
            line["recipient"] = recipient;
        }
        if (event.jobState) {
            line["state"] = server::faxStateName(*event.jobState);
        }
        // endl flushes, so a program reading through a pipe gets an event when it happens and not
        // when a buffer fills.
        std::cout << line.dump() << std::endl;
        return;
    }
    std::string text = now + " " + (event.job.empty() ? "server" : event.job) + " " +
                       server::eventKindName(event.kind);
    // In the text form a recipient's state takes the place of the job's; the JSON form gives both
    // when both are set.
    if (event.recipient) {
        text += " " + recipientText(*event.recipient) + ": " +
                server::recipientStateText(*event.recipient);
    } else if (event.jobState) {
        text += ": " + std::string(server::faxStateName(*event.jobState));
    }
    // A message that only repeats the recipient's reason is left out, though the JSON form keeps
    // it. Others are quoted as JSON strings, so they cannot break the line.
    if (!event.message.empty() && !(event.recipient && event.message == event.recipient->reason)) {
        text += " (" + nlohmann::json(event.message).dump() + ")";
    }
    std::cout << text << std::endl;
}

// Sleeps in slices of 50 ms, so a stop signal is noticed soon even with an interval of 3600
// seconds.
void sleepFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopRequested && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void runServer(Host& host, const ServerOptions& options) {
    host.ensureSession();
    const server::ServerSettings settings = server::readServerSettings(host);
    const std::vector<server::ServedQueue> queues = servedQueues(host, options.queues);
    // Declared before faxServer, whose event callback writes to it by reference, so it outlives
    // the server.
    bool everySent = true;
    server::FaxServer faxServer(settings, queues, [&](const server::ServerEvent& event) {
        // jobState is optional, and an empty one also differs from Done: a finished event without
        // a state counts as not sent. The flag is never set back, so one failed job decides the
        // result.
        if ((event.kind == server::ServerEvent::Kind::Finished &&
             event.jobState != server::FaxState::Done) ||
            event.kind == server::ServerEvent::Kind::NotSent ||
            event.kind == server::ServerEvent::Kind::Removed) {
            everySent = false;
        }
        printEvent(event, options.json);
    });
    // Installed after the settings and queues were read and before the first pass. Until here a
    // signal ends the process at once; from here on a running pass is completed first.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Goes to standard error, so that standard output holds events only, as readers of --json
    // expect.
    std::cerr << "qvfax: serving " << queues.front().name()
              << (queues.size() > 1 ? " and " + std::to_string(queues.size() - 1) + " more" : "")
              << " with the fax server at " << settings.address.text() << '\n';
    std::size_t held = faxServer.pass();
    while (!stopRequested) {
        if (options.once) {
            // The count of jobs still held is looked at before the server's reachability, so a run
            // with nothing left to follow ends well even if HylaFAX is down. Without --once
            // neither check applies, and an unreachable server is simply tried again at the next
            // pass.
            if (held == 0) {
                break;
            }
            if (!faxServer.reachable()) {
                throw UserError("the fax server cannot be reached; the jobs stay queued");
            }
        }
        sleepFor(options.interval);
        // A stop during the sleep must not start another pass. With --once the argument is false
        // from the second pass on, as only the first is to look for new jobs; otherwise each pass
        // does.
        if (!stopRequested) {
            held = faxServer.pass(!options.once);
        }
    }
    if (options.once && !everySent) {
        throw UserError("not every fax was sent");
    }
}

} // namespace

void addServerCommand(CLI::App& app, Host& host) {
    // Shared with the callback, as the parser fills the options and runs the callback after this
    // function has returned. `host` is captured by reference and must live until then.
    auto options = std::make_shared<ServerOptions>();
    CLI::App* command = app.add_subcommand(
        "server", "The fax server's reader: fax the jobs of fax queues through HylaFAX");
    command->add_option("QUEUE", options->queues,
                        "SERVER/QUEUE to serve (default: the FaxQueue setting's queue)");
    command->add_flag("--once", options->once,
                      "One pass over the queues, then follow what it submitted to its end");
    command->add_flag("--json", options->json, "Print each event as a line of JSON");
    command->add_option("--interval", options->interval, "Seconds between passes (default 2)")
        ->check(CLI::Range(0.05, 3600.0));
    command->callback([&host, options] { runServer(host, *options); });
}

} // namespace qvfax
