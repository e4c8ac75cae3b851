// A job sent through the home's fax lab (see lab_delivery.h).
#include "qvfax/server/lab_delivery.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "platform/spool.h"
#include "qvfax/lab/fax_lab.h"
#include "qvfax/lab/lab_error.h"
#include "qvfax/server/fax_server.h"
#include "qvfax/server/job_wait.h"
#include "qvfax/server/server_settings.h"

namespace qvfax::server {

namespace {

// The receiving modem's faxgetty logs a fax once its call is over, a
// little after the sender has its last page confirmed.
constexpr auto ArrivalPatience = std::chrono::seconds(60);
// With 60 seconds of patience this makes about 120 looks at the lab before awaitArrivals gives up.
constexpr auto ArrivalPoll = std::chrono::milliseconds(500);

// The TIFF's path identifies a received fax. sendThroughFaxLab takes this set from the status
// before sending, and awaitArrivals counts only faxes outside it.
std::set<std::filesystem::path> receivedTiffs(const lab::LabStatus& status) {
    std::set<std::filesystem::path> tiffs;
    for (const lab::ReceivedFax& fax : status.received.kept) {
        tiffs.insert(fax.tiff);
    }
    return tiffs;
}

// Returns only when the lab has started. A LabError becomes a UserError here, not in
// sendThroughFaxLab's own handler, because only at this point is it certain that nothing was sent
// and that the advice on other ways to send applies.
void startLab(const lab::FaxLab& lab, const std::string& jobName, std::ostream& progress) {
    progress << "qvfax: no fax server is set (FaxServer): starting the fax lab to send " << jobName
             << '\n'
             << std::flush;
    try {
        lab.start([&](const std::string& step) { progress << "qvfax: " << step << '\n'; });
    } catch (const lab::LabError& error) {
        throw UserError(jobName + " stays queued, not sent: " + error.what() +
                        "\nto fax through the lab, run the command as root (sudo, with root's "
                        "workstation home); to fax through a HylaFAX server, set it (qvfax "
                        "settings set FaxServer HOST[:PORT]) and serve the queue with qvfax "
                        "server");
    }
    progress << "qvfax: the fax lab runs in " << lab.folder().string()
             << " and stays running for the next faxes (qvfax lab stop stops it)\n"
             << std::flush;
}

// The job's queue (from its name SERVER/QUEUE/N), served for this job only.
ServedQueue queueOfJob(const std::filesystem::path& jobFile, const std::string& jobName) {
    // Splits at the first and the last slash: for "FS1/FAX/7" they are at 3 and 7, which gives
    // "FS1" and the 3 characters from 4, "FAX". The job's number is taken from its file, not from
    // the name's last part.
    const std::size_t first = jobName.find('/');
    const std::size_t last = jobName.rfind('/');
    return {jobName.substr(0, first), jobName.substr(first + 1, last - first - 1),
            platform::spool::jobFileNumber(jobFile)};
}

// Serves the job with a fax server of this process until every fax ended.
JobStatus serveJob(Host& host, const std::filesystem::path& jobFile, const std::string& jobName,
                   std::ostream& progress) {
    // The settings are read here, after startLab, because without FaxServer the address comes from
    // the running lab's port, and reading them throws while that port is 0. Only problems are
    // printed from the server's events; waitForFaxes reports the job's progress from its status.
    FaxServer server(readServerSettings(host), {queueOfJob(jobFile, jobName)},
                     [&](const ServerEvent& event) {
                         if (event.kind == ServerEvent::Kind::Problem) {
                             progress << "qvfax: warning: " << event.message << '\n';
                         }
                     });
    // The server has no thread of its own here: it advances only when waitForFaxes calls this
    // before a look, about twice a second. Throwing from the callback ends the wait at once, where
    // an unreachable server would otherwise keep it polling.
    return waitForFaxes(jobFile, jobName, progress, [&] {
        server.pass();
        if (!server.reachable()) {
            throw UserError("the fax lab's HylaFAX server cannot be reached (qvfax lab status); " +
                            jobName + " stays queued");
        }
    });
}

// The faxes that arrived at the lab and are not among `before`, once
// there are `expected` of them.
std::vector<lab::ReceivedFax> awaitArrivals(const lab::FaxLab& lab,
                                            const std::set<std::filesystem::path>& before,
                                            std::size_t expected, std::ostream& progress) {
    // `expected` is the job's number of recipients, as every recipient gets a fax of their own.
    progress << "qvfax: waiting for the fax lab to receive "
             << (expected == 1 ? "the fax" : std::to_string(expected) + " faxes") << '\n'
             << std::flush;
    // A steady clock, so setting the system time neither shortens nor lengthens the wait.
    const auto until = std::chrono::steady_clock::now() + ArrivalPatience;
    std::vector<std::string> problems;
    for (;;) {
        const lab::LabStatus status = lab.status();
        std::vector<lab::ReceivedFax> arrived;
        std::copy_if(status.received.kept.begin(), status.received.kept.end(),
                     std::back_inserter(arrived),
                     [&](const lab::ReceivedFax& fax) { return before.count(fax.tiff) == 0; });
        // Compared with at least, not equal: the lab may have received faxes of other jobs
        // meanwhile. All the new ones are returned then, so the list can be longer than
        // `expected`.
        if (arrived.size() >= expected) {
            return arrived;
        }
        // Replaced at each look, so the error below lists the problems of the last look and not
        // those that have passed since.
        problems = status.received.problems;
        // Checked after the look, so faxes that arrived during the last sleep are still found
        // before giving up.
        if (std::chrono::steady_clock::now() >= until) {
            break;
        }
        std::this_thread::sleep_for(ArrivalPoll);
    }
    std::string message = "the fax was sent, but the fax lab has not received it after " +
                          std::to_string(ArrivalPatience.count()) + " s (qvfax lab status)";
    for (const std::string& problem : problems) {
        message += "\n  " + problem;
    }
    throw UserError(message);
}

// Written to `out`, apart from the progress, so that the paths can be read by themselves.
void printArrival(const lab::ReceivedFax& fax, std::ostream& out) {
    out << "The fax arrived at the fax lab: " << fax.tiff.string() << " (" << fax.pages
        << (fax.pages == 1 ? " page" : " pages") << " from \"" << fax.senderId
        << "\"), its pages as PNG:\n";
    for (const std::filesystem::path& picture : fax.pictures) {
        out << "  " << picture.string() << '\n';
    }
}

} // namespace

void sendThroughFaxLab(Host& host, const std::filesystem::path& jobFile, const std::string& jobName,
                       std::ostream& out, std::ostream& progress) {
    const lab::FaxLab lab(faxLabFolder());
    try {
        // Must be taken before the job is served: a fax that arrived before this snapshot would be
        // counted as old, and awaitArrivals would wait for it in vain.
        const lab::LabStatus before = lab.status();
        if (!before.running) {
            startLab(lab, jobName, progress);
        }
        // It returns once every recipient's fax was sent.
        const JobStatus sent = serveJob(host, jobFile, jobName, progress);
        for (const lab::ReceivedFax& fax :
             awaitArrivals(lab, receivedTiffs(before), sent.recipients.size(), progress)) {
            printArrival(fax, out);
        }
    } catch (const lab::LabError& error) {
        throw UserError(error.what());
    }
}

} // namespace qvfax::server
