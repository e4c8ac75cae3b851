// qvfax send: addresses the next job as a client program does
// (REGISTERDISPATCH, then one DDEPOKEDESTINATION per option, in the order
// the options are given) and prints the files as the fax printer driver
// does (FAXDLGLAUNCH, FAXDISPATCH, then the document data). A job printed
// to a port is bracketed with BEGINCAPTURE and RESTORECAPTURE on that port
// unless --no-capture is given.
#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>

#include "fax_driver.h"
#include "handoff/qvredir.h"
#include "host.h"
#include "phonebook/records.h"
#include "phonebook_tools.h"
#include "port_capture.h"
#include "print_job.h"
#include "text_conversion.h"

namespace qvfax {

namespace {

struct SendOptions {
    PrintJobOptions job;
    std::vector<std::string> to, person, sender, at, cover, ids, groups;
    std::string commands;
};

// One step of the addressing: a poke, or an entry of the ID list.
struct AddressingStep {
    std::string option; // "--to", "--id", ...
    std::string value;
};

// The options that address the job, in the order they were given.
std::vector<AddressingStep> addressingSteps(const CLI::App& send) {
    static const std::array<const char*, 7> names = {"--to",    "--person", "--sender", "--at",
                                                     "--cover", "--id",     "--group"};
    std::map<std::string, std::size_t> used;
    std::vector<AddressingStep> steps;
    for (const CLI::Option* option : send.parse_order()) {
        if (option->get_lnames().empty()) {
            continue;
        }
        const std::string name = "--" + option->get_lnames().front();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            continue;
        }
        std::size_t index = used[name]++;
        steps.push_back({name, option->results().at(index)});
    }
    return steps;
}

std::string unescapeCommands(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'e') {
            result += '\x1b';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The ID list in the layout REGISTERDISPATCH takes: the count and the member
// capacity, then one word per ID with the group mark in the high half.
std::vector<DWORD> destinationList(const std::vector<AddressingStep>& steps) {
    constexpr WORD MemberCapacity = 16384;
    std::vector<DWORD> list{0};
    for (const AddressingStep& step : steps) {
        if (step.option == "--id" || step.option == "--group") {
            const WORD groupMark = step.option == "--group" ? 1 : 0;
            list.push_back(
                static_cast<DWORD>(MAKELONG(phonebook::parseRecordId(step.value), groupMark)));
        }
    }
    if (list.size() - 1 > MostRegisteredIds) {
        throw UserError("too many phonebook IDs for one job: at most " +
                        std::to_string(MostRegisteredIds));
    }
    list[0] = static_cast<DWORD>(MAKELONG(static_cast<WORD>(list.size() - 1), MemberCapacity));
    return list;
}

PersonRecord readPersonFile(const std::string& file) {
    const std::string bytes = readInputFile(file);
    if (bytes.size() != sizeof(PersonRecord)) {
        throw UserError(file + " does not hold one " + std::to_string(sizeof(PersonRecord)) +
                        "-byte person record (it has " + std::to_string(bytes.size()) + " bytes)");
    }
    PersonRecord record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

// The data of a kind 0 poke: the name in a 39-byte field, the number behind it.
std::array<char, 128> nameAndNumber(const std::string& value) {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) {
        throw UsageError("--to needs NAME=NUMBER, got \"" + value + "\"");
    }
    const std::string name = utf8ToAnsi(value.substr(0, equals));
    const std::string number = utf8ToAnsi(value.substr(equals + 1));
    std::array<char, 128> data{};
    name.copy(data.data(), PokeNumberOffset - 1);
    number.copy(data.data() + PokeNumberOffset, data.size() - PokeNumberOffset - 1);
    return data;
}

void poke(Host& host, const AddressingStep& step) {
    auto pokeDestination =
        reinterpret_cast<decltype(&DDEPOKEDESTINATION)>(host.libraryProc("DDEPOKEDESTINATION"));
    if (step.option == "--to" || step.option == "--person") {
        INT stored = 0;
        if (step.option == "--to") {
            stored = pokeDestination(nameAndNumber(step.value).data(), PokeNameAndNumber);
        } else {
            PersonRecord record = readPersonFile(step.value);
            stored = pokeDestination(&record, PokePersonRecord);
        }
        if (stored != 1) {
            throw UserError("the library could not store the recipient of " + step.option);
        }
        return;
    }
    static const std::map<std::string, WORD> commandKinds = {
        {"--sender", PokeSender}, {"--at", PokeSchedule}, {"--cover", PokeCoverText}};
    const auto kind = commandKinds.find(step.option);
    if (kind != commandKinds.end()) {
        pokeDestination(utf8ToAnsi(step.value).c_str(), kind->second);
    }
}

void runSend(Host& host, const CLI::App& command, const SendOptions& options) {
    const PrintJobOptions& job = options.job;
    const WORD port = job.portNumber();
    const std::string jobName = job.name();
    const std::string document = readDocument(job.files);

    host.ensureSession();
    const std::string ansiJobName = utf8ToAnsi(jobName);
    const std::vector<AddressingStep> steps = addressingSteps(command);
    const std::vector<DWORD> ids = destinationList(steps);
    const std::string commands = utf8ToAnsi(unescapeCommands(options.commands));

    auto registerDispatch =
        reinterpret_cast<decltype(&REGISTERDISPATCH)>(host.libraryProc("REGISTERDISPATCH"));
    const bool hasIds = ids.size() > 1;
    const bool hasCommands = !options.commands.empty();
    // Without addressing the launch would show the addressing dialog, which
    // is print's road, not a client program's.
    if (!hasIds && !hasCommands && steps.empty()) {
        throw UserError("nothing addresses the job; give a recipient with --to, --person, --id "
                        "or --group, or address it in the dialog with qvfax print");
    }
    if (registerDispatch(ansiJobName.c_str(), hasCommands ? commands.c_str() : nullptr,
                         hasIds ? ids.data() : nullptr) != 1 &&
        (hasIds || hasCommands)) {
        throw UserError("the library refused the job's commands or ID list (too long?)");
    }
    for (const AddressingStep& step : steps) {
        poke(host, step);
    }

    // A job printed to the port goes to the preferred fax queue while the
    // port is captured, and the port gets its own capture back afterwards.
    std::optional<FaxQueueCapture> capture;
    if (job.capturesPort()) {
        capture.emplace(host, port);
    }
    FaxDriver driver(job.driverKind(), job.output());
    auto launch = reinterpret_cast<decltype(&FAXDLGLAUNCH)>(host.libraryProc("FAXDLGLAUNCH"));
    const INT launched = launch(driver.callerName(), driver.device(), ansiJobName.c_str(), port);
    if (launched == LaunchCancelled) {
        throw UserError("the job was cancelled");
    }
    if (launched != LaunchFax && launched != LaunchPrintDocument) {
        throw UserError("the library could not address the job (FAXDLGLAUNCH gave " +
                        std::to_string(launched) + ")");
    }
    const std::string where =
        writeJob(host, driver, launched, ansiJobName, port, document, job.out);
    if (launched == LaunchFax) {
        warnWhenNobodyIsAddressed(where);
    }
    std::cout << (launched == LaunchFax ? "Fax job" : "Print job") << " \"" << jobName
              << "\" written to " << where << '\n';
}

} // namespace

void addSendCommand(CLI::App& app, Host& host) {
    auto options = std::make_shared<SendOptions>();
    CLI::App* send = app.add_subcommand("send", "Address a job and print files to the fax printer");
    addPrintJobOptions(*send, options->job);
    send->add_option("--to", options->to, "A recipient typed by hand: NAME=NUMBER")
        ->allow_extra_args(false);
    send->add_option("--person", options->person, "A file holding one 294-byte person record")
        ->allow_extra_args(false);
    send->add_option("--sender", options->sender, "The sender's name")->allow_extra_args(false);
    send->add_option("--at", options->at, "The sending time, as the fax server reads it")
        ->allow_extra_args(false);
    send->add_option("--cover", options->cover, "Cover page text")->allow_extra_args(false);
    send->add_option("--id", options->ids, "A person of the current phonebook, by ID")
        ->allow_extra_args(false);
    send->add_option("--group", options->groups, "A group of the current phonebook, by ID")
        ->allow_extra_args(false);
    send->add_option("--commands", options->commands,
                     "Command text to register for the job (\\e stands for ESC)");
    send->callback([&host, send, options] { runSend(host, *send, *options); });
}

} // namespace qvfax
