// The printer side of `send` and `print`; see print_job.h.
#include "qvfax/print/print_job.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/dos_namespace.h"
#include "platform/faults.h"
#include "platform/spool.h"
#include "qvfax/host/host.h"
#include "qvfax/job/job_decoder.h"
#include "qvfax/netware/port_capture.h"
#include "qvfax/server/job_wait.h"
#include "qvfax/server/lab_delivery.h"
#include "qvfax/server/server_settings.h"
#include "qvredir/qvredir.h"

namespace qvfax {

// The value "upd" alone selects the Universal driver and everything else means PostScript. On the
// command line the check on --driver lets nothing but "ps" and "upd" through, so the fallback
// there is plain "ps".
DriverKind PrintJobOptions::driverKind() const {
    return driver == "upd" ? DriverKind::Universal : DriverKind::PostScript;
}

WORD PrintJobOptions::portNumber() const {
    return portNumberOf(port);
}

std::string PrintJobOptions::name() const {
    if (!jobName.empty()) {
        return jobName;
    }
    // Only the first file names the job: "docs/letter.txt docs/more.txt" gives "letter.txt". A
    // leading "-" has no file name to show, so it counts as standard input even when real files
    // follow it.
    return files.empty() || files.front() == StandardStream
               ? "stdin"
               : std::filesystem::path(files.front()).filename().string();
}

void addPrintJobOptions(CLI::App& command, PrintJobOptions& options) {
    command.add_option("FILE", options.files, "Files to print (\"-\" or none: standard input)");
    command.add_option("--job", options.jobName, "The job name (default: the first file's name)")
        ->type_name("NAME");
    command
        .add_option("--driver", options.driver,
                    "The fax printer driver: PostScript (default) or Universal Printer Driver")
        ->check(CLI::IsMember({"ps", "upd"}).description(""))
        ->type_name("ps|upd");
    completePortNames(
        command.add_option("--port", options.port, "The printer port (LPT1 to LPT3; default LPT1)")
            ->type_name("LPTn"));
    command
        .add_option("--out", options.out,
                    "Write the job to this file (\"-\": standard output) instead of the port")
        ->type_name("FILE");
    command.add_flag("--no-capture", options.noCapture,
                     "Leave the port's capture as it is (no BEGINCAPTURE/RESTORECAPTURE)");
    CLI::Option* raw = command.add_flag(
        "--raw", options.raw,
        "Send the files' bytes as they are, not drawn into PostScript pages by the driver");
    // An encoding matters only where text is drawn into pages, so the parser refuses it together
    // with --raw.
    addEncodingOption(command, options.encoding)->excludes(raw);
    command.add_flag("-w,--wait", options.wait,
                     "Wait until the job was faxed (progress on stderr); without FaxServer, send "
                     "it through the home's fax lab, started when it does not run; exit 0 only "
                     "when every fax was sent");
}

void waitWhenAsked(Host& host, const PrintJobOptions& options, const std::string& jobFile) {
    if (!options.wait) {
        return;
    }
    // Only a file lying in the folder of a network queue has a queued name. A job written with
    // --out to some other folder, or to standard output, therefore ends here with an error instead
    // of a wait that could not finish.
    const std::optional<std::string> queued = queuedJobName(jobFile);
    if (!queued) {
        throw UserError("the job did not reach a fax queue: there is no fax to wait for");
    }
    if (server::usesFaxLab(host)) {
        server::sendThroughFaxLab(host, jobFile, *queued, std::cout, std::cerr);
    } else {
        // A `qvfax server` next to that HylaFAX server sends it.
        server::waitForFaxes(jobFile, *queued, std::cerr);
    }
}

CLI::Option* addEncodingOption(CLI::App& command, std::string& encoding) {
    return command
        .add_option("--encoding", encoding,
                    "The encoding of text files, as iconv names it (CP1252, ISO-8859-7, UTF-16; "
                    "default UTF-8)")
        ->type_name("NAME");
}

namespace {

constexpr const char* ScratchJobFile = "job.prn";

// The DOS path of a host file for the driver to write.
std::string dosOutputFile(const std::filesystem::path& hostFile, const std::string& shown) {
    // A bare "job.prn" has an empty parent path, which would fail the folder test below; made
    // absolute, its parent is the current folder.
    const std::filesystem::path file = std::filesystem::absolute(hostFile);
    std::error_code ignored;
    // The file itself need not exist yet, but its folder must, and the name must not be that of a
    // folder. With the error_code overloads a path that cannot be examined reads as "not a folder"
    // and gets the message below rather than a filesystem exception.
    if (std::filesystem::is_directory(file, ignored) ||
        !std::filesystem::is_directory(file.parent_path(), ignored)) {
        throw UserError("cannot write the job to " + shown + ": not a file in an existing folder");
    }
    // Only the folder is translated, since the file may still have to be created; its name is
    // appended unchanged.
    std::optional<std::string> dosPath = platform::dosPathFor(file.parent_path());
    if (!dosPath) {
        throw UserError("cannot write the job to " + shown);
    }
    // The root of a drive, such as "C:\", already ends in a backslash, while "C:\TMP" needs one
    // before the file name.
    if (dosPath->back() != '\\') {
        *dosPath += '\\';
    }
    return *dosPath + file.filename().string();
}

std::filesystem::path makeScratchFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs this writable buffer, and
    // afterwards the string holds the name of the folder it made.
    std::string pattern = std::filesystem::temp_directory_path() / "qvfax-job-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw UserError("cannot make a folder for the job in " +
                        std::filesystem::temp_directory_path().string());
    }
    return pattern;
}

} // namespace

JobOutput::JobOutput(const PrintJobOptions& options) {
    if (options.out.empty()) {
        driverOutput_ = "LPT" + std::to_string(options.portNumber()) + ":";
    } else if (options.out == StandardStream) {
        scratch_ = makeScratchFolder();
        driverOutput_ = dosOutputFile(scratch_ / ScratchJobFile, "standard output");
    } else {
        driverOutput_ = dosOutputFile(options.out, options.out);
    }
}

JobOutput::~JobOutput() {
    // An empty path means that no scratch folder was made, so a file the user chose with --out is
    // never touched. Errors are swallowed because a destructor must not throw.
    if (!scratch_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

void JobOutput::finish(const std::string& what, const std::string& delivered) const {
    // This case comes first and returns, so that standard output carries the job's bytes and no
    // message after them. The driver must have closed the job by now, or the scratch file would be
    // read too early.
    if (!scratch_.empty()) {
        writeOutputFile(StandardStream, readInputFile((scratch_ / ScratchJobFile).string()));
        return;
    }
    if (const std::optional<std::string> queued = queuedJobName(delivered)) {
        std::cout << what << " queued as " << *queued << " (" << delivered << ")\n";
        return;
    }
    std::cout << what << " written to " << delivered << '\n';
}

WrittenJob writeJob(Host& host, FaxDriver& driver, INT launched, const std::string& ansiJobName,
                    WORD port, const std::string& document, const std::string& out) {
    auto dispatch = reinterpret_cast<decltype(&FAXDISPATCH)>(host.libraryProc("FAXDISPATCH"));
    WrittenJob job;
    driver.openJob(ansiJobName);
    if (launched == LaunchFax) {
        // The job's name is the one the launch gave, so every beep of the
        // dispatch is a recipient it could not read.
        const int beeps = platform::observe::beepCount();
        dispatch(driver.callerName(), driver.device(), ansiJobName.c_str(), port);
        // The counter keeps running, so only the difference belongs to this job: 3 before and 5
        // after the dispatch make 2 lost recipients. A plain print skips the block and leaves the
        // count at 0.
        job.lostRecipients = platform::observe::beepCount() - beeps;
    }
    driver.writeDocument(document);
    driver.closeJob();
    // Asked only after closeJob, because closing is what sends the job on its way. Without a
    // delivered file the --out text stands in, which is empty for a job to the port.
    const std::optional<std::filesystem::path> delivered = platform::spool::lastDeliveredJob();
    job.file = delivered ? delivered->string() : out;
    return job;
}

void requireEveryRecipient(const WrittenJob& job) {
    // The count is checked here and not in writeJob, so that the caller can report the written job
    // and give the port its capture back before the exception ends the command.
    if (job.lostRecipients > 0) {
        throw UserError(
            std::to_string(job.lostRecipients) +
            (job.lostRecipients == 1 ? " phonebook recipient" : " phonebook recipients") +
            " could not be read (no such person or group, or the phonebook could " +
            "not be read) and " + (job.lostRecipients == 1 ? "is" : "are") +
            " missing from the job");
    }
}

void warnWhenNobodyIsAddressed(const std::string& jobFile) {
    // A job written into a device or a FIFO cannot be read back.
    std::error_code ignored;
    // An empty name, as writeJob may return, is no regular file either and ends the check quietly.
    if (!std::filesystem::is_regular_file(jobFile, ignored)) {
        return;
    }
    const DecodedJob job = decodeJob(readInputFile(jobFile));
    const bool addressed = std::any_of(job.items.begin(), job.items.end(), [](const JobItem& item) {
        return item.kind == JobItem::Kind::Recipient;
    });
    if (!addressed) {
        // Phonebook IDs that name nobody, or a typed recipient without a
        // number, leave the fax server nobody to send to.
        std::cerr << "qvfax: warning: the job has no recipient\n";
    }
}

} // namespace qvfax
