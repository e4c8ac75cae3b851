// qvfax job decode FILE [--json]: the fax server's reading of a job file.
#include <iostream>

#include "qvfax/command_line/command_line.h"
#include "qvfax/host/host.h"
#include "qvfax/job/job_decoder.h"
#include "qvfax/job/job_report.h"

namespace qvfax {

// The callback runs while the command line is parsed, after this function has returned, so the
// option values live in shared pointers that its captures keep alive. The host is captured by
// reference and must outlive the app.
void addJobCommand(CLI::App& app, Host& host) {
    CLI::App* job = addCommandGroup(app, "job", "Print jobs as the fax server reads them");
    CLI::App* decode = job->add_subcommand("decode", "List the commands of a job file");
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    decode->add_option("FILE", *file, "The job file")->required();
    decode->add_flag("--json", *json, "Print the job as JSON");
    decode->callback([&host, file, json] {
        host.ensureSession();
        DecodedJob decoded = decodeJob(readInputFile(*file, "job file "));
        if (*json) {
            printJobJson(decoded, std::cout);
        } else {
            printJob(decoded, std::cout);
        }
        // The check follows the printing, so a broken job still shows the items read before the
        // problem, and then fails.
        if (!decoded.problems.empty()) {
            throw UserError("the job's command stream is broken");
        }
    });
}

} // namespace qvfax
