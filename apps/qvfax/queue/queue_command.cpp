// qvfax queue list [SERVER/QUEUE], queue show JOB and queue rm JOB...: the
// jobs that reached the print queues of the network, as the fax server
// finds them. A job is named SERVER/QUEUE/NUMBER, as the list shows it, or
// by its number where one queue holds a job of that number.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>

#include <nlohmann/json.hpp>

#include "nwshell/network.h"
#include "nwshell/queue_jobs.h"
#include "platform/spool.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/host/host.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/job/job_decoder.h"
#include "qvfax/job/job_report.h"
#include "qvfax/netware/port_capture.h"
#include "qvfax/render/render.h"
#include "qvfax/server/fax_status_text.h"
#include "qvfax/server/queue_status.h"
#include "qvfax/server/server_settings.h"

namespace qvfax {

namespace {

// The spelling kept here is that of the network's own records when the name comes from allQueues
// or findQueue, so two names of one queue have the same text().
struct QueueName {
    std::string server;
    std::string queue;
    std::string text() const { return server + "/" + queue; }
};

// Every queue of every attached server, in connection order.
std::vector<QueueName> allQueues() {
    std::vector<QueueName> queues;
    for (const std::optional<nwshell::Server>& server : nwshell::network().connections) {
        // A connection slot may be empty; it is skipped, and the order of the others stays.
        if (server) {
            for (const std::string& queue : server->queues) {
                queues.push_back({server->name, queue});
            }
        }
    }
    return queues;
}

// A queue of the network by "SERVER/QUEUE" (no regard to case).
std::optional<QueueName> findQueue(const std::string& text) {
    // The first slash divides server from queue. Without one, the whole text is tried as a server
    // name, and the npos test below keeps substr from being called with npos + 1, which wraps to 0
    // and would pass the whole text as the queue too.
    const std::size_t slash = text.find('/');
    const nwshell::Server* server = nwshell::serverNamed(text.substr(0, slash));
    const std::string* queue = server != nullptr && slash != std::string::npos
                                   ? nwshell::queueNamed(*server, text.substr(slash + 1))
                                   : nullptr;
    if (queue == nullptr) {
        return std::nullopt;
    }
    // The names come from the records found, not from the text typed: "fs1/faxq" gives "FS1/FAXQ"
    // where the network spells it so. Comparisons of text() rely on this.
    return QueueName{server->name, *queue};
}

QueueName queueNamed(const std::string& text) {
    const std::optional<QueueName> queue = findQueue(text);
    if (!queue) {
        throw UserError("no print queue \"" + text + "\" on the network (see qvfax netware show)");
    }
    return *queue;
}

std::string jobName(const nwshell::QueueJob& job) {
    return job.server + "/" + job.queue + "/" + std::to_string(job.number);
}

// The job's bytes; nothing when its file is gone (removed by hand, or by
// the fax server between the listing and the reading).
std::optional<std::string> readJob(const nwshell::QueueJob& job) {
    std::error_code error;
    // With the error_code overload a file that cannot be examined counts as gone, so a job
    // vanishing during a listing does not end the command.
    if (!std::filesystem::is_regular_file(job.file, error)) {
        return std::nullopt;
    }
    return readInputFile(job.file.string(), "job " + jobName(job) + " ");
}

std::string orUnknown(const std::string& text) {
    return text.empty() ? "-" : text;
}

// A job of a list with what the fax server reads from it.
struct ListedJob {
    // Everything a listing shows is gathered here once, for the text and the JSON form alike. The
    // job's content is not kept, only its size.
    nwshell::QueueJob job;
    std::size_t bytes;
    DecodedJob decoded;
    server::JobStatus status;
    std::optional<int> pages; // of its document, where it tells them
};

std::optional<int> documentPages(const std::string& bytes, const DecodedJob& decoded) {
    // The command stream ends at documentOffset and the document begins there. The view avoids
    // copying the job; its substr throws when the offset lies beyond the end, so the decoder's
    // offset must not exceed the size, while an offset equal to the size gives an empty document.
    return render::pageCountOf(std::string_view(bytes).substr(decoded.documentOffset));
}

nlohmann::json pagesJson(std::optional<int> pages) {
    return pages ? nlohmann::json(*pages) : nlohmann::json(nullptr);
}

std::vector<ListedJob> listedJobs(const QueueName& queue) {
    std::vector<ListedJob> listed;
    for (const nwshell::QueueJob& job : nwshell::queueJobs(queue.server, queue.queue)) {
        // A job whose file has gone since queueJobs named it is left out, so the count a list
        // prints is that of the jobs that could be read.
        if (const std::optional<std::string> bytes = readJob(job)) {
            DecodedJob decoded = decodeJob(*bytes);
            const std::optional<int> pages = documentPages(*bytes, decoded);
            server::JobStatus status = server::queuedJobStatus(job, decoded);
            // The pages and the status are worked out from the decoded job above, before it is
            // moved into the list; after this line it must not be read.
            listed.push_back({job, bytes->size(), std::move(decoded), std::move(status), pages});
        }
    }
    return listed;
}

void printListedJob(const ListedJob& listed) {
    const nwshell::QueueJob& job = listed.job;
    // The job name is turned into UTF-8 before dump, which throws on bytes that are not valid
    // UTF-8. The dump then quotes and escapes it, so a line break or a quotation mark in a name
    // cannot upset the layout of the list. An unknown page count leaves its column out.
    std::cout << "  " << jobName(job) << "  " << orUnknown(job.time) << "  " << orUnknown(job.user)
              << "  " << listed.bytes << " bytes  "
              << (listed.pages ? std::to_string(*listed.pages) +
                                     (*listed.pages == 1 ? " page  " : " pages  ")
                               : "")
              << nlohmann::json(ansiToUtf8(job.name)).dump() << "\n    to "
              << recipientsText(listed.decoded) << '\n';
    for (const std::string& sender : senders(listed.decoded)) {
        std::cout << "    from " << nlohmann::json(sender).dump() << '\n';
    }
    server::printJobStatus(listed.status, std::cout);
}

// The JSON counterpart of orUnknown: where the text form prints "-", a script gets null and need
// not know that sign.
nlohmann::json orNull(const std::string& text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

// What the queue knows of a job, as the text forms show it ("-", a value
// the job's metadata lacks, is null).
nlohmann::json queueEntryJson(const nwshell::QueueJob& job) {
    return {{"job", jobName(job)},      {"number", job.number},     {"name", ansiToUtf8(job.name)},
            {"user", orNull(job.user)}, {"time", orNull(job.time)}, {"port", orNull(job.port)}};
}

// The recipients of the decoded job, each with its fax's state (the
// status lists them in the job's order).
nlohmann::json recipientsWithState(const DecodedJob& decoded, const server::JobStatus& status) {
    const nlohmann::json states = server::jobStatusJson(status)["recipients"];
    nlohmann::json recipients = nlohmann::json::array();
    for (const JobItem& item : decoded.items) {
        if (item.kind == JobItem::Kind::Recipient) {
            nlohmann::json recipient = recipientJson(item.recipient);
            // The number of recipients gathered so far is the index of the current one, as other
            // items add nothing. For a recipient, a sender and a second recipient, the second
            // recipient meets states[1]. When the status holds fewer entries than the job, the
            // remaining recipients are listed without a state.
            if (recipients.size() < states.size()) {
                // The state is merged into the recipient's own object, and a key that both have
                // takes the value from the status.
                recipient.update(states[recipients.size()]);
            }
            recipients.push_back(recipient);
        }
    }
    return recipients;
}

nlohmann::json listedJobJson(const ListedJob& listed) {
    nlohmann::json entry = queueEntryJson(listed.job);
    // Being const, this object cannot gain keys by [], so jobStatusJson has to supply both "state"
    // and "failure" for the lines below.
    const nlohmann::json fax = server::jobStatusJson(listed.status);
    entry.update({{"bytes", listed.bytes},
                  {"pages", pagesJson(listed.pages)},
                  {"state", fax["state"]},
                  {"failure", fax["failure"]},
                  {"recipients", recipientsWithState(listed.decoded, listed.status)},
                  {"senders", senders(listed.decoded)}});
    return entry;
}

// The queue's record of finished jobs: each with the result of each
// recipient.
void listDone(const std::vector<QueueName>& queues, bool json) {
    // In JSON form nothing is printed until every queue has been read, so the output is one array,
    // with an entry even for a queue without finished jobs. The text form prints queue by queue.
    nlohmann::json report = nlohmann::json::array();
    for (const QueueName& queue : queues) {
        const std::vector<server::JobStatus> jobs =
            server::finishedJobs(nwshell::queueFolder(queue.server, queue.queue));
        if (json) {
            nlohmann::json entries = nlohmann::json::array();
            for (const server::JobStatus& job : jobs) {
                // These fields come from the status record alone, since a finished job is no
                // longer looked up among the queue's jobs.
                nlohmann::json entry = {
                    {"job", job.job},
                    {"name", job.name},
                    {"user", orNull(job.user)},
                    {"time", orNull(job.time)},
                    {"ended", job.ended ? nlohmann::json(server::localTimeText(*job.ended))
                                        : nlohmann::json(nullptr)}};
                // The merge comes after the fields above, so a key that jobStatusJson also sets
                // takes its value from there.
                entry.update(server::jobStatusJson(job));
                entries.push_back(entry);
            }
            report.push_back({{"queue", queue.text()}, {"done", entries}});
            continue;
        }
        std::cout << queue.text() << ": " << jobs.size()
                  << (jobs.size() == 1 ? " finished job" : " finished jobs") << '\n';
        for (const server::JobStatus& job : jobs) {
            std::cout << "  " << job.job << "  "
                      << (job.ended ? server::localTimeText(*job.ended) : "-") << "  "
                      << orUnknown(job.user) << "  " << nlohmann::json(job.name).dump() << '\n';
            server::printJobStatus(job, std::cout);
        }
    }
    if (json) {
        std::cout << report.dump(2) << '\n';
    }
}

void list(Host& host, const std::string& only, bool json, bool done) {
    host.ensureSession();
    // A queue given by name is looked up before anything is printed, so an unknown one ends in an
    // error with no partial list. An empty name stands for all queues, and a network without any
    // gives an empty JSON array or no text at all.
    const std::vector<QueueName> queues =
        only.empty() ? allQueues() : std::vector<QueueName>{queueNamed(only)};
    // Finished jobs come from the records in the queue's folder and not from its job files, so
    // they take a path of their own.
    if (done) {
        listDone(queues, json);
        return;
    }
    nlohmann::json report = nlohmann::json::array();
    for (const QueueName& queue : queues) {
        const std::vector<ListedJob> jobs = listedJobs(queue);
        if (json) {
            nlohmann::json entries = nlohmann::json::array();
            for (const ListedJob& job : jobs) {
                entries.push_back(listedJobJson(job));
            }
            report.push_back({{"queue", queue.text()}, {"jobs", entries}});
            continue;
        }
        std::cout << queue.text() << ": " << jobs.size() << (jobs.size() == 1 ? " job" : " jobs")
                  << '\n';
        for (const ListedJob& job : jobs) {
            printListedJob(job);
        }
    }
    if (json) {
        std::cout << report.dump(2) << '\n';
    }
}

// SERVER/QUEUE/NUMBER as a user gives it.
struct JobName {
    // The queue is one that was found on the network, but the number is only well formed:
    // parseJobName does not check that a job given with its queue exists.
    QueueName queue;
    unsigned long number = 0;
    std::string text() const { return queue.text() + "/" + std::to_string(number); }
    // Names are compared after the queue was resolved, so "fs1/faxq/7" and "FS1/FAXQ/007" are the
    // same job.
    bool operator==(const JobName& other) const {
        return queue.text() == other.queue.text() && number == other.number;
    }
};

bool isJobNumber(const std::string& text) {
    // Nine digits reach 999999999 at most, which fits even a 32-bit unsigned long, so std::stoul
    // cannot overflow on a text that passed. The digit test also refuses the signs and leading
    // blanks that std::stoul would accept.
    return !text.empty() && text.size() <= 9 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// A job by its number alone: the one queue that holds a job of that number.
JobName jobNumbered(unsigned long number) {
    // All matches are gathered instead of stopping at the first, because queues number their jobs
    // independently and the same number may occur in several. Only a single match is taken;
    // otherwise the error lists the full names to choose from.
    std::vector<JobName> holding;
    for (const QueueName& queue : allQueues()) {
        for (const nwshell::QueueJob& job : nwshell::queueJobs(queue.server, queue.queue)) {
            if (job.number == number) {
                holding.push_back({queue, number});
            }
        }
    }
    if (holding.empty()) {
        throw UserError("no job " + std::to_string(number) +
                        " in any queue (see qvfax queue list)");
    }
    if (holding.size() > 1) {
        std::string names;
        for (const JobName& name : holding) {
            names += (names.empty() ? "" : ", ") + name.text();
        }
        throw UserError("job " + std::to_string(number) + " is in " +
                        std::to_string(holding.size()) + " queues: " + names +
                        "; give the one you mean");
    }
    return holding.front();
}

JobName parseJobName(const std::string& text) {
    // The order of the tests decides the message. A bare number is searched for in all queues. A
    // text that names a whole queue is caught next; without that test "FS1/FAXQ" would be split at
    // its last slash and reported as an unknown queue "FS1".
    if (isJobNumber(text)) {
        return jobNumbered(std::stoul(text));
    }
    if (findQueue(text)) {
        throw UsageError("a job number is missing: " + text + " is a queue (its jobs are " + text +
                         "/NUMBER, as qvfax queue list names them)");
    }
    // The last slash parts the number from the queue: "FS1/FAXQ/7" gives "FS1/FAXQ" and "7".
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
        throw UsageError("a job is named SERVER/QUEUE/NUMBER, or by its number alone, got \"" +
                         text + "\"");
    }
    // The queue is resolved before the number is checked, so with both wrong the user hears of the
    // queue first.
    const QueueName queue = queueNamed(text.substr(0, slash));
    const std::string number = text.substr(slash + 1);
    if (!isJobNumber(number)) {
        throw UsageError("not a job number: \"" + number + "\"");
    }
    return {queue, std::stoul(number)};
}

// Marked noreturn because findJob dereferences its lookup right after calling this; a version that
// returned would leave it with an empty optional.
[[noreturn]] void noSuchJob(const JobName& name) {
    throw UserError("no job " + std::to_string(name.number) + " in " + name.queue.text() +
                    " (see qvfax queue list)");
}

// Reads the queue afresh at each call, so the answer holds for that moment only. The entry is
// returned as a copy, as the list it comes from ends with the loop.
std::optional<nwshell::QueueJob> jobNamed(const JobName& name) {
    for (const nwshell::QueueJob& job : nwshell::queueJobs(name.queue.server, name.queue.queue)) {
        if (job.number == name.number) {
            return job;
        }
    }
    return std::nullopt;
}

nwshell::QueueJob findJob(const std::string& text) {
    const JobName name = parseJobName(text);
    const std::optional<nwshell::QueueJob> job = jobNamed(name);
    // A bare number was already seen in its queue by parseJobName, yet the job may have left
    // since, so this lookup is checked for both forms of name.
    if (!job) {
        noSuchJob(name);
    }
    return *job;
}

std::filesystem::path metadataFile(const JobName& name) {
    char file[32];
    // Six digits are the least width, not the most: 7 gives "000007.inf" and 123456789 gives
    // "123456789.inf". The buffer holds even the 20 digits of the largest 64-bit number with the
    // extension and the closing zero.
    std::snprintf(file, sizeof file, "%06lu.inf", name.number);
    return nwshell::queueFolder(name.queue.server, name.queue.queue) / file;
}

// The metadata of a job whose bytes are gone (removed by hand), which no
// list shows; it goes as the job would have gone.
void removeLeftMetadata(const JobName& name) {
    const std::filesystem::path metadata = metadataFile(name);
    std::error_code error;
    // The call returns false in two cases. With an error set the file could not be removed;
    // without one there was no such file, and the name stands for no job at all.
    if (!std::filesystem::remove(metadata, error)) {
        if (error) {
            throw UserError("cannot remove " + metadata.string() + ": " + error.message());
        }
        noSuchJob(name);
    }
    std::cout << "removed what was left of " << name.text()
              << " (its metadata; the job file was gone)\n";
}

void show(Host& host, const std::string& name, bool json) {
    host.ensureSession();
    const nwshell::QueueJob job = findJob(name);
    const std::optional<std::string> bytes = readJob(job);
    // The job was in the queue a moment ago, but its file can vanish before it is read.
    if (!bytes) {
        throw UserError("job " + jobName(job) + " is gone");
    }
    const DecodedJob decoded = decodeJob(*bytes);
    const std::optional<int> pages = documentPages(*bytes, decoded);
    const server::JobStatus status = server::queuedJobStatus(job, decoded);
    if (json) {
        nlohmann::json report = queueEntryJson(job);
        // update replaces keys that are already there, so the order counts: the recipients with
        // their states are set after the decoded job's own fields and win over a plain list of the
        // same name.
        report.update(jobJson(decoded));
        report["pages"] = pagesJson(pages);
        const nlohmann::json fax = server::jobStatusJson(status);
        report.update({{"state", fax["state"]},
                       {"failure", fax["failure"]},
                       {"recipients", recipientsWithState(decoded, status)}});
        std::cout << report.dump(2) << '\n';
    } else {
        std::cout << "job " << jobName(job) << "\nname \"" << ansiToUtf8(job.name) << "\"\nuser "
                  << orUnknown(job.user) << "\ntime " << orUnknown(job.time) << "\nport "
                  << orUnknown(job.port) << "\npages " << (pages ? std::to_string(*pages) : "-")
                  << '\n';
        printJob(decoded, std::cout);
        server::printJobStatus(status, std::cout);
    }
    // Thrown only after the report is out, so the user sees what could be decoded and a script
    // still gets a failing exit.
    if (!decoded.problems.empty()) {
        throw UserError("the job's command stream is broken");
    }
}

// The job leaves the queue: its bytes, its faxes at HylaFAX, its metadata
// and its status beside it.
void removeJob(Host& host, const nwshell::QueueJob& job) {
    // The job leaves the queue first, so that a fax server does not take a
    // fax killed now for one that failed; then its faxes are killed.
    const std::optional<server::JobStatus> status = server::readJobStatus(job.file);
    std::error_code error;
    // A file that is already gone sets no error, so the rest is still cleaned up. A real failure
    // stops here, before any fax is killed, and leaves the job with its metadata and status.
    std::filesystem::remove(job.file, error);
    if (error) {
        throw UserError("cannot remove job " + jobName(job) + ": " + error.message());
    }
    // The status was read before the job file went. Without one there are no known faxes to kill.
    // A fax that cannot be killed gives a warning only, because the job has already left the queue
    // and cannot be put back.
    if (status) {
        for (const std::string& failure :
             server::killFaxes(*status, server::readServerSettings(host))) {
            std::cerr << "qvfax: warning: " << failure
                      << "; the fax server withdraws the job's faxes when it reaches HylaFAX\n";
        }
    }
    // The metadata and the status lie beside the job file and are found from its path;
    // replace_extension works on a copy, so job.file still serves for the status file below.
    std::filesystem::remove(std::filesystem::path(job.file).replace_extension(".inf"), error);
    std::filesystem::remove(server::statusFileOf(job.file), error);
    std::cout << "removed " << jobName(job) << '\n';
}

// Every job named is looked up before any is removed: a name that is
// malformed or names no job removes nothing.
void remove(Host& host, const std::vector<std::string>& texts) {
    host.ensureSession();
    std::vector<JobName> names;
    for (const std::string& text : texts) {
        const JobName name = parseJobName(text);
        std::error_code ignored;
        // Metadata without a job file is accepted too, which lets the second pass clear it away.
        // This needs the full SERVER/QUEUE/NUMBER form, since a bare number is searched for among
        // the jobs that queueJobs gives.
        if (!jobNamed(name) && !std::filesystem::exists(metadataFile(name), ignored)) {
            noSuchJob(name);
        }
        // A job named twice, say as "7" and as "FS1/FAXQ/7", is kept once. Otherwise the second
        // turn would find neither job nor metadata and fail after the first had removed them.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    for (const JobName& name : names) {
        // Looked up again, because the job may have changed or left since the first pass, or while
        // the jobs before it were being removed. If only its metadata remains, the other branch
        // takes that.
        if (const std::optional<nwshell::QueueJob> job = jobNamed(name)) {
            removeJob(host, *job);
        } else {
            removeLeftMetadata(name);
        }
    }
}

} // namespace

std::optional<std::string> queuedJobName(const std::filesystem::path& file) {
    // A result of 0 means that the file has no job number, and then no queue can match. The folder
    // is compared as a path, without resolving links, so the file has to be spelled the way
    // queueFolder spells it.
    const unsigned long number = platform::spool::jobFileNumber(file);
    for (const QueueName& queue : allQueues()) {
        if (number != 0 && file.parent_path() == nwshell::queueFolder(queue.server, queue.queue)) {
            return queue.text() + "/" + std::to_string(number);
        }
    }
    return std::nullopt;
}

// Takes the same forms of name as queue show and throws the same errors. Unlike the commands, it
// does not call ensureSession itself.
std::filesystem::path queuedJobFile(const std::string& name) {
    return findJob(name).file;
}

namespace {

// Values from each queue of the network, as a shell completes them; a
// home that is not there has none.
CLI::Option* completeFromQueues(
    CLI::Option* option, Host& host,
    std::function<void(const QueueName&, std::vector<CompletionValue>&)> valuesOfQueue) {
    // The lambda outlives this call, so it holds valuesOfQueue by value; host is held by reference
    // and must live as long as the option. The words typed so far are ignored, and the values of
    // every queue are offered.
    return completeValues(option, [&host, valuesOfQueue](const std::vector<std::string>&) {
        std::vector<CompletionValue> values;
        // Tested before ensureSession, so that pressing the completion key does not try to open a
        // session in a home that does not exist.
        if (host.homeExists()) {
            host.ensureSession();
            for (const QueueName& queue : allQueues()) {
                valuesOfQueue(queue, values);
            }
        }
        return values;
    });
}

CLI::Option* completeQueues(CLI::Option* option, Host& host) {
    return completeFromQueues(option, host,
                              [](const QueueName& queue, std::vector<CompletionValue>& values) {
                                  values.push_back({queue.text(), "print queue"});
                              });
}

CLI::Option* completeJobs(CLI::Option* option, Host& host) {
    return completeFromQueues(
        option, host, [](const QueueName& queue, std::vector<CompletionValue>& values) {
            for (const nwshell::QueueJob& job : nwshell::queueJobs(queue.server, queue.queue)) {
                // The value completed is the full name, which stays unambiguous when several
                // queues hold the same number; the job's own name serves as its description.
                values.push_back({jobName(job), ansiToUtf8(job.name)});
            }
        });
}

} // namespace

void addQueueCommand(CLI::App& app, Host& host) {
    constexpr const char* JobHelp =
        "SERVER/QUEUE/NUMBER, as the list names it, or the number alone where one queue holds it";
    CLI::App* queue = addCommandGroup(app, "queue", "Jobs in the print queues of the network");

    // The options write into these objects when the command line is parsed, long after this
    // function has returned. The callbacks hold the shared pointers by value and so keep them
    // alive; capturing plain locals by reference would leave them dangling.
    auto only = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    auto done = std::make_shared<bool>(false);
    CLI::App* listCommand = queue->add_subcommand(
        "list", "The jobs of every queue, or of one, with their recipients, sender and state");
    completeQueues(listCommand->add_option("QUEUE", *only, "SERVER/QUEUE"), host);
    listCommand->add_flag("--json", *json, "Print the list as JSON");
    listCommand->add_flag("--done", *done,
                          "The finished jobs instead, with the result of each recipient");
    listCommand->callback([&host, only, json, done] { list(host, *only, *json, *done); });

    auto job = std::make_shared<std::string>();
    CLI::App* showCommand =
        queue->add_subcommand("show", "A job of a queue, read as the fax server reads it");
    completeJobs(showCommand->add_option("JOB", *job, JobHelp)->required(), host);
    showCommand->add_flag("--json", *json, "Print the job as JSON");
    showCommand->callback([&host, job, json] { show(host, *job, *json); });

    auto removed = std::make_shared<std::vector<std::string>>();
    CLI::App* removeCommand = queue->add_subcommand("rm", "Remove jobs from their queues");
    // Being required, the option gives remove at least one name, and the vector lets several jobs
    // go in one command.
    completeJobs(removeCommand->add_option("JOB", *removed, JobHelp)->required(), host);
    removeCommand->callback([&host, removed] { remove(host, *removed); });
}

} // namespace qvfax
