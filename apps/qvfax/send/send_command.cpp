// qvfax send: addresses the next job as a client program does
// (REGISTERDISPATCH, then one DDEPOKEDESTINATION per option, in the order
// the options are given) and prints the files as the fax printer driver
// does (FAXDLGLAUNCH, FAXDISPATCH, then the document data). A job printed
// to a port is bracketed with BEGINCAPTURE and RESTORECAPTURE on that port
// unless --no-capture is given.
//
// Everything the options say is read and checked first (send_addressing,
// job_recipients): a job that would lose a text or reach nobody is refused
// before anything is registered or written.
#include <iostream>

#include "qvfax/host/host.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/netware/port_capture.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "qvfax/print/fax_document.h"
#include "qvfax/print/fax_driver.h"
#include "qvfax/print/print_job.h"
#include "qvfax/send/job_recipients.h"
#include "qvfax/send/schedule_time.h"
#include "qvfax/send/send_addressing.h"
#include "qvredir/qvredir.h"

namespace qvfax {

namespace {

void registerJob(Host& host, const JobAddressing& addressing) {
    auto registerDispatch =
        reinterpret_cast<decltype(&REGISTERDISPATCH)>(host.libraryProc("REGISTERDISPATCH"));
    auto pokeDestination =
        reinterpret_cast<decltype(&DDEPOKEDESTINATION)>(host.libraryProc("DDEPOKEDESTINATION"));
    // A list of phonebook entries that all name nobody is registered too
    // (with no entry), so that the job goes out without the dialog.
    const std::vector<DWORD> ids = destinationList(addressing);
    const bool hasIds = !addressing.entries.empty();
    const bool hasCommands = !addressing.commands.empty();
    // Something is always registered (empty command text at least), so that
    // the library records the job's name: a name it does not know makes the
    // dispatch beep as for a recipient it cannot read.
    if (registerDispatch(addressing.jobName.c_str(), hasCommands ? addressing.commands.c_str() : "",
                         hasIds ? ids.data() : nullptr) != 1) {
        throw UserError("the library could not register the job's commands and phonebook IDs");
    }
    for (const JobPoke& poke : addressing.pokes) {
        const INT stored = pokeDestination(poke.data.data(), poke.kind);
        const bool recipient = poke.kind == PokeNameAndNumber || poke.kind == PokePersonRecord;
        if (recipient && stored != 1) {
            throw UserError("the library could not store the recipient of " + poke.source);
        }
    }
}

void runSend(Host& host, const CLI::App& command, const SendOptions& options) {
    const PrintJobOptions& job = options.job;
    const WORD port = job.portNumber();
    host.ensureSession();
    const JobAddressing addressing = readAddressing(host, command, options);
    // Without addressing the launch would show the addressing dialog, which
    // is print's road, not a client program's.
    if (!addressing.registered) {
        throw UserError("nothing addresses the job; give a recipient with --to, --person, --id "
                        "or --group, or address it in the dialog with qvfax print");
    }
    checkRecipients(host, addressing, options.force);
    const DriverDocument document = driverDocument(host, job);
    const JobOutput output(job);
    registerJob(host, addressing);

    // A job printed to the port goes to the preferred fax queue while the
    // port is captured, and the port gets its own capture back afterwards.
    std::optional<FaxQueueCapture> capture;
    if (job.capturesPort()) {
        capture.emplace(host, port);
        if (!capture->captured()) {
            std::cerr << "qvfax: warning: the job does not reach the fax queue: "
                      << captureFailure(host) << '\n';
        }
    }
    FaxDriver driver(job.driverKind(), output.driverOutput());
    auto launch = reinterpret_cast<decltype(&FAXDLGLAUNCH)>(host.libraryProc("FAXDLGLAUNCH"));
    const INT launched =
        launch(driver.callerName(), driver.device(), addressing.jobName.c_str(), port);
    if (launched == LaunchCancelled) {
        throw UserError("the job was cancelled");
    }
    if (launched != LaunchFax && launched != LaunchPrintDocument) {
        throw UserError("the library could not address the job (FAXDLGLAUNCH gave " +
                        std::to_string(launched) + ")");
    }
    const WrittenJob written =
        writeJob(host, driver, launched, addressing.jobName, port, document.bytes, job.out);
    output.finish(std::string(launched == LaunchFax ? "Fax job" : "Print job") + " \"" +
                      ansiToUtf8(addressing.jobName) + "\"" + ofPages(document.pages),
                  written.file);
    if (capture) {
        capture->restore();
    }
    requireEveryRecipient(written);
    if (launched == LaunchFax) {
        waitWhenAsked(host, job, written.file);
    }
}

} // namespace

void addSendCommand(CLI::App& app, Host& host) {
    auto options = std::make_shared<SendOptions>();
    CLI::App* send = app.add_subcommand("send", "Address a job and print files to the fax printer");
    addPrintJobOptions(*send, options->job);
    send->add_option("-d,--to", options->to, "A recipient typed by hand: NUMBER or NAME=NUMBER")
        ->type_name("NUMBER|NAME=NUMBER")
        ->allow_extra_args(false);
    send->add_option("--person", options->person, "A file holding one 294-byte person record")
        ->type_name("FILE")
        ->allow_extra_args(false);
    send->add_option("-f,--sender", options->sender, "The sender (default: the From setting)")
        ->allow_extra_args(false);
    send->add_option("-a,--at", options->at, std::string("The sending time: ") + ScheduleForms)
        ->type_name("TIME")
        ->allow_extra_args(false);
    send->add_option("-c,--cover", options->cover, "Cover page text")->allow_extra_args(false);
    phonebook::completeEntries(
        send->add_option(
                "--id", options->ids,
                "A person of the current phonebook, by ID or display text (\"Smith, John\"), "
                "whole or its beginning, without regard to case (digits alone are an ID)")
            ->type_name("ID|TEXT")
            ->allow_extra_args(false),
        host, phonebook::EntryKind::Person);
    phonebook::completeEntries(
        send->add_option("--group", options->groups,
                         "A group of the current phonebook, by ID or name, whole or its beginning")
            ->type_name("ID|NAME")
            ->allow_extra_args(false),
        host, phonebook::EntryKind::Group);
    send->add_option("--commands", options->commands,
                     "Command text to register for the job (\\e stands for ESC)");
    send->add_flag("-P,--high-priority", options->highPriority, "Send the job with high priority");
    send->add_flag("--force", options->force,
                   "Write a job with no recipient or an empty dial string (refused without)");
    addLossyFlag(*send, options->lossy);
    send->callback([&host, send, options] { runSend(host, *send, *options); });
}

} // namespace qvfax
