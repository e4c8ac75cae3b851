// qvfax print: a document printed to the fax printer with a person at the
// screen, as the fax printer driver prints it. FAXDLGLAUNCH shows the
// addressing dialog on the chosen desktop; its answer decides the job:
//   LaunchFax            a fax: the port is captured to the fax queue
//                        (unless --no-capture or --out), FAXDISPATCH writes
//                        the addressing and the document follows; the port
//                        gets its own capture back when the job is written
//   LaunchPrintDocument  a plain print: the document alone, to the port as
//                        it stands
//   LaunchCancelled      nothing is printed (exit status 1)
// The capture comes after the dialog, so that a queue chosen in its
// Preferences serves this very job.
#include <iostream>
#include <memory>
#include <optional>

#include "qvfax/command_line/desktop_option.h"
#include "qvfax/host/host.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/netware/port_capture.h"
#include "qvfax/print/fax_document.h"
#include "qvfax/print/fax_driver.h"
#include "qvfax/print/print_job.h"
#include "qvredir/qvredir.h"

namespace qvfax {

namespace {

void runPrint(Host& host, const PrintJobOptions& options) {
    chooseDesktopForPerson();
    const WORD port = options.portNumber();
    const std::string jobName = options.name();
    host.ensureSession();
    // The document is drawn before the dialog, so that one that cannot be
    // faxed is refused before the user addresses it.
    const DriverDocument document = driverDocument(host, options);
    const std::string ansiJobName = utf8ToAnsi(jobName, {"--job"});
    const JobOutput output(options);
    FaxDriver driver(options.driverKind(), output.driverOutput());
    auto launch = reinterpret_cast<decltype(&FAXDLGLAUNCH)>(host.libraryProc("FAXDLGLAUNCH"));
    // A job written to a file has no port of its own.
    const WORD jobPort = options.out.empty() ? port : 0;
    const INT launched = launch(driver.callerName(), driver.device(), ansiJobName.c_str(), jobPort);
    if (launched == LaunchCancelled) {
        throw UserError(desktopHasUser()
                            ? "the job \"" + jobName + "\" was cancelled; nothing was printed"
                            : "the addressing dialog needs a person (run print in a terminal, or "
                              "give --ui script:FILE); the job \"" +
                                  jobName + "\" was cancelled, nothing was printed");
    }
    if (launched == LaunchNoDialog) {
        throw UserError("the addressing dialog could not be shown; nothing was printed");
    }
    if (launched != LaunchFax && launched != LaunchPrintDocument) {
        throw UserError("FAXDLGLAUNCH gave " + std::to_string(launched) +
                        ", an answer it does not give; nothing was printed");
    }

    std::optional<FaxQueueCapture> capture;
    if (launched == LaunchFax && options.capturesPort()) {
        capture.emplace(host, port);
    }
    const bool reachedFaxQueue = capture && capture->captured();
    const WrittenJob written =
        writeJob(host, driver, launched, ansiJobName, jobPort, document.bytes, options.out);
    const std::string& where = written.file;
    if (launched == LaunchFax) {
        warnWhenNobodyIsAddressed(where);
        if (options.capturesPort() && !reachedFaxQueue) {
            std::cerr << "qvfax: warning: the job does not reach the fax queue: "
                      << captureFailure(host) << '\n';
        }
        output.finish("Fax job \"" + jobName + "\"" + ofPages(document.pages), where);
        if (capture) {
            capture->restore();
        }
        requireEveryRecipient(written);
        waitWhenAsked(host, options, where);
    } else {
        output.finish("Printed \"" + jobName + "\"" + ofPages(document.pages) +
                          " without fax commands,",
                      where);
    }
}

} // namespace

void addPrintCommand(CLI::App& app, Host& host) {
    auto options = std::make_shared<PrintJobOptions>();
    CLI::App* print = app.add_subcommand(
        "print", "Print files to the fax printer, addressing the job in the dialog");
    addPrintJobOptions(*print, *options);
    print->callback([&host, options] { runPrint(host, *options); });
}

} // namespace qvfax
