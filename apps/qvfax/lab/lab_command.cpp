// qvfax lab [--folder DIR] start|status|stop: the fax lab, one machine's
// fax network for trying the fax server (fax_lab.h). Its folder is
// lab/ of the workstation home unless --folder names another. start says
// on standard error what it waits for; status prints what runs, the
// modems' states and the faxes that arrived (--json: the same as JSON).
#include <chrono>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/session.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/host/host.h"
#include "qvfax/lab/fax_lab.h"
#include "qvfax/lab/lab_error.h"

namespace qvfax {

namespace {

// Adds the lab's subcommands to the command line and shows a FaxLab's state as text or JSON. Each
// callback builds its own FaxLab from the chosen folder, so no lab object lives on from one
// command to the next. The work runs inside labStep, which turns a LabError into the UserError
// that the command line shows. For status, one LabStatus is taken and handed to either the text or
// the JSON form, so neither asks again halfway through what runs.
constexpr const char* ServerAddress = "127.0.0.1";

// A relative --folder counts from the current directory: lab2 given in /tmp becomes /tmp/lab2. An
// empty option is the same as none.
std::filesystem::path labFolder(const Host& host, const std::string& folderOption) {
    if (!folderOption.empty()) {
        return std::filesystem::absolute(folderOption);
    }
    return platform::defaultHome(host.requestedHome) / "lab";
}

// Runs a step of the lab, its failure shown as the user's error.
template <typename Step> void labStep(Step step) {
    try {
        // Only LabError is turned into a UserError; other exceptions, such as those of
        // std::filesystem, pass through unchanged.
        step();
    } catch (const lab::LabError& error) {
        throw UserError(error.what());
    }
}

std::string serverText(std::uint16_t port) {
    return std::string("HylaFAX server ") + ServerAddress + ":" + std::to_string(port);
}

std::string modemText(const lab::LabModem& modem) {
    // The spaces after "sends" make both words equally wide, so the identifiers of the two modems
    // line up.
    return std::string("modem ") + modem.letter + (modem.sends ? " sends    (" : " receives (") +
           modem.localIdentifier() + ")";
}

void start(const lab::FaxLab& lab) {
    const auto began = std::chrono::steady_clock::now();
    // The steps go to standard error as they happen, which leaves standard output to the result
    // alone.
    const bool started =
        lab.start([](const std::string& step) { std::cerr << "qvfax: " << step << "\n"; });
    // Read only after start(), because both messages below name the port of a running server.
    const std::uint16_t port = lab.spool().port();
    if (!started) {
        std::cout << "The fax lab in " << lab.folder().string() << " runs already ("
                  << serverText(port) << ").\n";
        return;
    }
    // The cast cuts off fractions: 9.8 seconds are shown as 9.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    std::cout << "The fax lab runs in " << lab.folder().string() << " (" << serverText(port)
              << "), started in " << seconds.count() << " s.\n";
}

void stop(const lab::FaxLab& lab) {
    // Asked before stop(), which would make the answer false. A server that runs while the lab as
    // a whole does not also counts, so clearing up a half-running lab is reported as a stop.
    const bool wasRunning = lab.status().running || lab.spool().running();
    lab.stop();
    std::cout << "The fax lab in " << lab.folder().string()
              << (wasRunning ? " is stopped.\n" : " was not running.\n");
}

nlohmann::ordered_json statusJson(const lab::FaxLab& lab, const lab::LabStatus& status) {
    nlohmann::ordered_json modems = nlohmann::ordered_json::array();
    for (const lab::ModemStatus& modem : status.modems) {
        // A braced list of pairs that each begin with a string becomes a JSON object. A modem that
        // does not run gets a null state, so that an old state is not taken for a current one.
        modems.push_back(
            {{"modem", std::string(1, modem.modem.letter)},
             {"sends", modem.modem.sends},
             {"faxId", modem.modem.localIdentifier()},
             {"hylafaxName", modem.modem.hylafaxName()},
             {"running", modem.running},
             {"state", modem.running ? nlohmann::ordered_json(modem.state) : nullptr}});
    }
    nlohmann::ordered_json received = nlohmann::ordered_json::array();
    for (const lab::ReceivedFax& fax : status.received.kept) {
        // Made an array from the beginning, so a fax without pictures gives [] and not null.
        nlohmann::ordered_json pictures = nlohmann::ordered_json::array();
        for (const std::filesystem::path& picture : fax.pictures) {
            pictures.push_back(picture.string());
        }
        received.push_back({{"tiff", fax.tiff.string()},
                            {"pages", fax.pages},
                            {"senderId", fax.senderId},
                            {"pictures", pictures}});
    }
    // Port 0 means that no server port is known; "server" then stays null instead of showing an
    // address nobody could use.
    nlohmann::ordered_json server = nullptr;
    if (status.port != 0) {
        server = {{"host", ServerAddress}, {"port", status.port}};
    }
    return {{"folder", lab.folder().string()},
            {"running", status.running},
            {"server", server},
            {"spool", lab.spool().spoolFolder().string()},
            {"modems", modems},
            {"received", received},
            {"problems", status.received.problems}};
}

void printStatus(const lab::FaxLab& lab, const lab::LabStatus& status) {
    std::cout << "The fax lab in " << lab.folder().string()
              << (status.running ? " is running.\n"
                                 : " is not running (qvfax lab start starts it).\n");
    if (status.port != 0) {
        std::cout << serverText(status.port) << ", spool " << lab.spool().spoolFolder().string()
                  << "\n";
    }
    for (const lab::ModemStatus& modem : status.modems) {
        std::cout << modemText(modem.modem) << ": "
                  << (modem.running ? modem.state : std::string("not running")) << "\n";
    }
    // Printed before the early return below, so that problems show even when no fax was kept. They
    // go to standard error, while the JSON form carries them in "problems".
    for (const std::string& problem : status.received.problems) {
        std::cerr << "qvfax: warning: " << problem << "\n";
    }
    if (status.received.kept.empty()) {
        std::cout << "No fax has arrived.\n";
        return;
    }
    std::cout << "Received faxes, as TIFF and PNG pages (NAME-1.png ...) in "
              << lab.receivedFolder().string() << ":\n";
    for (const lab::ReceivedFax& fax : status.received.kept) {
        std::cout << "  " << fax.tiff.filename().string() << "  " << fax.pages
                  << (fax.pages == 1 ? " page" : " pages") << " from \"" << fax.senderId << "\"\n";
    }
}

void showStatus(const lab::FaxLab& lab, bool json) {
    const lab::LabStatus status = lab.status();
    if (json) {
        std::cout << statusJson(lab, status).dump(2) << '\n';
    } else {
        printStatus(lab, status);
    }
}

} // namespace

// The callbacks hold a reference to host, so it must outlive the parsing of app. They work out the
// folder when they run, not here, because the options have no values yet.
void addLabCommand(CLI::App& app, Host& host) {
    // Static because the option writes to it and the callbacks read it after this function has
    // returned. All the lab's subcommands share this one value.
    static std::string folderOption;
    CLI::App* command = addCommandGroup(
        app, "lab",
        "The fax lab: a private HylaFAX server with two software modems that fax each other "
        "(needs root)");
    // With --folder given twice the last one wins, where CLI11 would otherwise report an error.
    command->add_option("--folder", folderOption, "The lab's folder (default: lab/ of the home)")
        ->type_name("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    command
        ->add_subcommand("start", "Start the lab (about 10 seconds): HylaFAX's faxq and hfaxd on "
                                  "a loopback port, two iaxmodems, faxgetty on each")
        ->callback(
            [&host] { labStep([&] { start(lab::FaxLab(labFolder(host, folderOption))); }); });
    // The flag writes through a reference to this bool during parsing; the copy of the pointer in
    // the callback keeps it alive until then.
    auto json = std::make_shared<bool>(false);
    CLI::App* statusCommand = command->add_subcommand(
        "status", "What runs, the modems' states and the faxes that arrived");
    statusCommand->add_flag("--json", *json, "Print JSON");
    statusCommand->callback([&host, json] {
        labStep([&] { showStatus(lab::FaxLab(labFolder(host, folderOption)), *json); });
    });
    command->add_subcommand("stop", "Stop every program the lab started")->callback([&host] {
        labStep([&] { stop(lab::FaxLab(labFolder(host, folderOption))); });
    });
}

} // namespace qvfax
