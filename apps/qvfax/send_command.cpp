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
#include "job_decoder.h"
#include "phonebook/records.h"
#include "phonebook_tools.h"
#include "platform/dos_namespace.h"
#include "platform/spool.h"
#include "port_capture.h"
#include "text_conversion.h"

namespace qvfax {

namespace {

struct SendOptions {
    std::vector<std::string> files;
    std::vector<std::string> to, person, sender, at, cover, ids, groups;
    std::string commands;
    std::string jobName;
    std::string driver = "ps";
    std::string port = "LPT1";
    std::string out;
    bool noCapture = false;
};

// One step of the addressing: a poke, or an entry of the ID list.
struct AddressingStep {
    std::string option; // "--to", "--id", ...
    std::string value;
};

std::string readDocument(const std::vector<std::string>& files) {
    if (files.empty()) {
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    }
    std::string document;
    for (const std::string& file : files) {
        document += readInputFile(file);
    }
    return document;
}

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

bool hasRecipient(const DecodedJob& job) {
    return std::any_of(job.items.begin(), job.items.end(),
                       [](const JobItem& item) { return item.kind == JobItem::Kind::Recipient; });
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
    if (list.size() > 0x3FFF) {
        throw UserError("too many phonebook IDs for one job");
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

std::string jobOutput(const SendOptions& options) {
    if (options.out.empty()) {
        return "LPT" + std::to_string(portNumberOf(options.port)) + ":";
    }
    const std::filesystem::path out = std::filesystem::absolute(options.out);
    std::error_code ignored;
    if (std::filesystem::is_directory(out, ignored) ||
        !std::filesystem::is_directory(out.parent_path(), ignored)) {
        throw UserError("cannot write the job to " + options.out +
                        ": not a file in an existing folder");
    }
    std::optional<std::string> dosPath = platform::dosPathFor(out.parent_path());
    if (!dosPath) {
        throw UserError("cannot write the job to " + options.out);
    }
    if (dosPath->back() != '\\') {
        *dosPath += '\\';
    }
    return *dosPath + out.filename().string();
}

void runSend(Host& host, const CLI::App& command, const SendOptions& options) {
    const DriverKind driverKind =
        options.driver == "upd" ? DriverKind::Universal : DriverKind::PostScript;
    const WORD port = portNumberOf(options.port);
    std::string jobName = options.jobName;
    if (jobName.empty()) {
        jobName = options.files.empty()
                      ? "stdin"
                      : std::filesystem::path(options.files.front()).filename().string();
    }
    const std::string document = readDocument(options.files);

    host.ensureSession();
    const std::string ansiJobName = utf8ToAnsi(jobName);
    const std::vector<AddressingStep> steps = addressingSteps(command);
    const std::vector<DWORD> ids = destinationList(steps);
    const std::string commands = utf8ToAnsi(unescapeCommands(options.commands));

    auto registerDispatch =
        reinterpret_cast<decltype(&REGISTERDISPATCH)>(host.libraryProc("REGISTERDISPATCH"));
    const bool hasIds = ids.size() > 1;
    const bool hasCommands = !options.commands.empty();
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
    if (!options.noCapture && options.out.empty()) {
        capture.emplace(host, port);
    }
    FaxDriver driver(driverKind, jobOutput(options));
    auto launch = reinterpret_cast<decltype(&FAXDLGLAUNCH)>(host.libraryProc("FAXDLGLAUNCH"));
    auto dispatch = reinterpret_cast<decltype(&FAXDISPATCH)>(host.libraryProc("FAXDISPATCH"));
    const INT launched = launch(driver.callerName(), driver.device(), ansiJobName.c_str(), port);
    if (launched == 2) {
        throw UserError("the job was cancelled");
    }
    if (launched != 1 && launched != 212) {
        throw UserError("nothing addresses the job and the addressing dialog could not be shown; "
                        "give a recipient with --to, --person, --id or --group");
    }
    driver.openJob(ansiJobName);
    if (launched == 1) {
        dispatch(driver.callerName(), driver.device(), ansiJobName.c_str(), port);
    }
    driver.writeDocument(document);
    driver.closeJob();

    const std::optional<std::filesystem::path> delivered = platform::spool::lastDeliveredJob();
    const std::string where = delivered ? delivered->string() : options.out;
    if (launched == 1 && delivered && !hasRecipient(decodeJob(readInputFile(where)))) {
        // Phonebook IDs that name nobody, or a typed recipient without a
        // number, leave the fax server nobody to send to.
        std::cerr << "qvfax: warning: the job has no recipient\n";
    }
    std::cout << (launched == 1 ? "Fax job" : "Print job") << " \"" << jobName << "\" written to "
              << where << '\n';
}

} // namespace

void addSendCommand(CLI::App& app, Host& host) {
    auto options = std::make_shared<SendOptions>();
    CLI::App* send = app.add_subcommand("send", "Address a job and print files to the fax printer");
    send->add_option("FILE", options->files, "Files to print (standard input when none)");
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
    send->add_option("--job", options->jobName, "The job name (default: the first file's name)");
    send->add_option("--driver", options->driver, "The fax printer driver")
        ->check(CLI::IsMember({"ps", "upd"}));
    send->add_option("--port", options->port, "The printer port (LPT1 to LPT3)");
    send->add_option("--out", options->out, "Write the job to this file instead of the port");
    send->add_flag("--no-capture", options->noCapture,
                   "Leave the port's capture as it is (no BEGINCAPTURE/RESTORECAPTURE)");
    send->callback([&host, send, options] { runSend(host, *send, *options); });
}

} // namespace qvfax
