// What `send` and `print` share: printing a document as the fax printer
// driver prints it. The options that say how (job name, driver, port, a
// file instead of the port, no capture), the document from the files or
// standard input, where the driver writes, and what became of the job.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "qvfax/host/host.h"
#include "qvfax/print/fax_driver.h"
#include "win/types.h"

namespace qvfax {

struct PrintJobOptions {
    std::vector<std::string> files;
    std::string jobName;
    std::string driver = "ps";
    std::string port = "LPT1";
    std::string out;
    bool noCapture = false;
    bool raw = false;     // the files' bytes as they are, not drawn into pages
    std::string encoding; // of text files; empty: UTF-8
    bool wait = false;

    DriverKind driverKind() const;
    // 1 to 3; throws UserError for a port that is not LPT1 to LPT3.
    WORD portNumber() const;
    // --job, else the first file's name, else "stdin".
    std::string name() const;
    // The port is captured to the fax queue for a fax job.
    bool capturesPort() const { return !noCapture && out.empty(); }
};

// FILE..., --job, --driver, --port, --out, --no-capture, --raw,
// --encoding and --wait.
void addPrintJobOptions(CLI::App& command, PrintJobOptions& options);

// --encoding, for the commands that read text documents.
CLI::Option* addEncodingOption(CLI::App& command, std::string& encoding);

// Where the driver writes the job: the port, the --out file, or for
// "--out -" a scratch file whose bytes go to standard output once the job
// is written (and nothing else goes there).
class JobOutput {
  public:
    // Throws UserError when --out is not a file in an existing folder.
    explicit JobOutput(const PrintJobOptions& options);
    ~JobOutput();
    JobOutput(const JobOutput&) = delete;
    JobOutput& operator=(const JobOutput&) = delete;

    // "LPTn:" or the DOS path of the file, for the driver.
    const std::string& driverOutput() const { return driverOutput_; }
    // After the job was written (`delivered`: the host file it went to):
    // the job to standard output for "-", else "WHAT queued as FS1/FAXQ/7
    // (FILE)" or "WHAT written to FILE" on standard output.
    void finish(const std::string& what, const std::string& delivered) const;

  private:
    std::filesystem::path scratch_; // empty unless --out -
    std::string driverOutput_;
};

struct WrittenJob {
    std::string file; // the host file the job was delivered to
    // Phonebook recipients the library could not read (it beeps for each),
    // missing from the job.
    int lostRecipients = 0;
};

// The driver's part after FAXDLGLAUNCH answered `launched`: the job is
// opened, for a fax (1) the library writes its commands (FAXDISPATCH),
// then the document follows and the job is closed.
WrittenJob writeJob(Host& host, FaxDriver& driver, INT launched, const std::string& ansiJobName,
                    WORD port, const std::string& document, const std::string& out);

// A job that went out without some of its recipients is a failure: throws
// UserError naming how many, once the job has been reported.
void requireEveryRecipient(const WrittenJob& job);

void warnWhenNobodyIsAddressed(const std::string& jobFile);

// With --wait, follows the fax job delivered to `jobFile` until each of
// its faxes was sent (progress on stderr): with FaxServer set, as a
// `qvfax server` there sends it; without, through the home's fax lab
// (lab_delivery.h), printing where the faxes arrived. Throws UserError
// when a fax was not sent, or when the job did not reach a fax queue.
void waitWhenAsked(Host& host, const PrintJobOptions& options, const std::string& jobFile);

} // namespace qvfax
