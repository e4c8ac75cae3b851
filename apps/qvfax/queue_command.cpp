// qvfax queue list [SERVER/QUEUE] and qvfax queue show JOB: the jobs that
// reached the print queues of the network, as the fax server finds them.
// A job is named SERVER/QUEUE/NUMBER, as the list shows it.
#include <fstream>
#include <iostream>
#include <sstream>

#include "host.h"
#include "job_decoder.h"
#include "job_report.h"
#include "nwshell/network.h"
#include "nwshell/queue_jobs.h"
#include "text_conversion.h"

namespace qvfax {

namespace {

struct QueueName {
    std::string server;
    std::string queue;
};

// Every queue of every attached server, in connection order.
std::vector<QueueName> allQueues() {
    std::vector<QueueName> queues;
    for (const std::optional<nwshell::Server>& server : nwshell::network().connections) {
        if (server) {
            for (const std::string& queue : server->queues) {
                queues.push_back({server->name, queue});
            }
        }
    }
    return queues;
}

// A queue of the network by "SERVER/QUEUE" (no regard to case).
QueueName queueNamed(const std::string& text) {
    const std::size_t slash = text.find('/');
    const nwshell::Server* server = nwshell::serverNamed(text.substr(0, slash));
    const std::string* queue = server != nullptr && slash != std::string::npos
                                   ? nwshell::queueNamed(*server, text.substr(slash + 1))
                                   : nullptr;
    if (queue == nullptr) {
        throw UserError("no print queue \"" + text + "\" on the network (see qvfax netware show)");
    }
    return {server->name, *queue};
}

std::string jobName(const nwshell::QueueJob& job) {
    char number[16];
    std::snprintf(number, sizeof number, "%06lu", job.number);
    return job.server + "/" + job.queue + "/" + number;
}

std::string readJob(const nwshell::QueueJob& job) {
    std::ifstream in(job.file, std::ios::binary);
    if (!in) {
        throw UserError("cannot read job " + jobName(job) + " (" + job.file.string() + ")");
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string orUnknown(const std::string& text) {
    return text.empty() ? "-" : text;
}

void printJobLine(const nwshell::QueueJob& job) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(job.file, error);
    std::cout << "  " << jobName(job) << "  " << orUnknown(job.time) << "  " << orUnknown(job.user)
              << "  " << (error ? 0 : bytes) << " bytes  \"" << ansiToUtf8(job.name) << "\"\n";
}

void list(Host& host, const std::string& only) {
    host.ensureSession();
    const std::vector<QueueName> queues =
        only.empty() ? allQueues() : std::vector<QueueName>{queueNamed(only)};
    for (const QueueName& queue : queues) {
        const auto jobs = nwshell::queueJobs(queue.server, queue.queue);
        std::cout << queue.server << "/" << queue.queue << ": " << jobs.size()
                  << (jobs.size() == 1 ? " job" : " jobs") << '\n';
        for (const nwshell::QueueJob& job : jobs) {
            printJobLine(job);
        }
    }
}

nwshell::QueueJob findJob(const std::string& text) {
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
        throw UserError("a job is named SERVER/QUEUE/NUMBER, got \"" + text + "\"");
    }
    const QueueName queue = queueNamed(text.substr(0, slash));
    const std::string number = text.substr(slash + 1);
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        throw UserError("not a job number: \"" + number + "\"");
    }
    const unsigned long wanted = std::stoul(number);
    for (const nwshell::QueueJob& job : nwshell::queueJobs(queue.server, queue.queue)) {
        if (job.number == wanted) {
            return job;
        }
    }
    throw UserError("no job " + number + " in " + queue.server + "/" + queue.queue);
}

void show(Host& host, const std::string& name, bool json) {
    host.ensureSession();
    const nwshell::QueueJob job = findJob(name);
    const DecodedJob decoded = decodeJob(readJob(job));
    if (json) {
        printJobJson(decoded, std::cout);
    } else {
        std::cout << "job " << jobName(job) << "\nname \"" << ansiToUtf8(job.name) << "\"\nuser "
                  << orUnknown(job.user) << "\ntime " << orUnknown(job.time) << "\nport "
                  << orUnknown(job.port) << '\n';
        printJob(decoded, std::cout);
    }
    if (!decoded.problems.empty()) {
        throw UserError("the job's command stream is broken", 2);
    }
}

} // namespace

void addQueueCommand(CLI::App& app, Host& host) {
    CLI::App* queue = app.add_subcommand("queue", "Jobs in the print queues of the network");
    queue->require_subcommand(1);

    auto only = std::make_shared<std::string>();
    CLI::App* listCommand = queue->add_subcommand("list", "The jobs of every queue, or of one");
    listCommand->add_option("QUEUE", *only, "SERVER/QUEUE");
    listCommand->callback([&host, only] { list(host, *only); });

    auto job = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    CLI::App* showCommand =
        queue->add_subcommand("show", "A job of a queue, read as the fax server reads it");
    showCommand->add_option("JOB", *job, "SERVER/QUEUE/NUMBER, as the list names it")->required();
    showCommand->add_flag("--json", *json, "Print the job as JSON");
    showCommand->callback([&host, job, json] { show(host, *job, *json); });
}

} // namespace qvfax
