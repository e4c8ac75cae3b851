// The fax lab (see fax_lab.h). It starts in this order, each step waiting
// for the one before: faxq and hfaxd (the spool's namespace made with
// faxq), iaxmodem A in a network namespace of its own and B in A's, then
// a faxgetty on each modem's device once iaxmodem has made it. faxgetty
// takes about 15 seconds to make a modem ready; then B is marked busy for
// sending, as its ModemReadyState says whenever faxgetty makes it ready
// again.
#include "qvfax/lab/fax_lab.h"

#include <fstream>

#include "qvfax/lab/lab_process.h"
#include "qvfax/lab/machine_requirements.h"

namespace qvfax::lab {

namespace {

namespace fs = std::filesystem;

const fs::path Iaxmodem = "/usr/bin/iaxmodem";
const fs::path Faxgetty = "/usr/sbin/faxgetty";
const fs::path Faxstate = "/usr/sbin/faxstate";
// This folder and the log folder below are the places the lab's own folders are bound over, so
// they must exist on the machine and are listed in the requirements.
const fs::path IaxmodemConfiguration = "/etc/iaxmodem";
const fs::path IaxmodemLogs = "/var/log/iaxmodem";
// This is the wait for each modem's device, not for both together.
constexpr auto DevicePatience = std::chrono::seconds(10);
// faxgetty needs about 15 s; a machine busy with a build may need more.
constexpr auto ReadyPatience = std::chrono::seconds(120);

// The record's name is also the stem of the program's log file. Starting, checking and stopping a
// program all find it by this name, so they must keep using the same function.
std::string iaxmodemRecord(const LabModem& modem) {
    return std::string("iaxmodem-") + modem.letter;
}

std::string faxgettyRecord(const LabModem& modem) {
    return std::string("faxgetty-") + modem.letter;
}

// The modem programs' records, in the order they start.
std::vector<std::string> modemRecords() {
    std::vector<std::string> names;
    for (const LabModem& modem : labModems()) {
        names.push_back(iaxmodemRecord(modem));
    }
    // The faxgettys come after all the iaxmodems; stop walks this list backwards and relies on
    // that order.
    for (const LabModem& modem : labModems()) {
        names.push_back(faxgettyRecord(modem));
    }
    return names;
}

} // namespace

FaxLab::FaxLab(std::filesystem::path folder) : spool_(std::move(folder)) {}

std::vector<RequiredFile> FaxLab::requirements() {
    std::vector<RequiredFile> files = PrivateSpool::requirements();
    files.insert(files.end(), {{Faxgetty, "hylafax-server"},
                               {Faxstate, "hylafax-server"},
                               {Iaxmodem, "iaxmodem"},
                               {IaxmodemConfiguration, "iaxmodem"},
                               {IaxmodemLogs, "iaxmodem"}});
    return files;
}

bool FaxLab::start(const std::function<void(const std::string&)>& progress) const {
    requireMachine(requirements());
    // This is true only when the spool and both programs of every modem run. Asking also collects
    // the faxes that have arrived.
    if (status().running) {
        return false;
    }
    // A lab that runs in part is stopped whole, because the modems share namespaces that belong to
    // particular processes and a new start makes these anew.
    stop();
    progress("making the lab in " + folder().string());
    spool_.create();
    try {
        // Both folders must exist before the spool starts, since they are bound over the system's
        // folders then.
        fs::create_directories(iaxmodemFolder());
        fs::create_directories(iaxmodemLogFolder());
    } catch (const fs::filesystem_error& error) {
        throw LabError("cannot make the lab's folders in " + folder().string() + ": " +
                       error.what());
    }
    writeModemConfigurations(iaxmodemFolder(), spool_.spoolFolder() / "etc");

    progress("starting HylaFAX's faxq and hfaxd");
    spool_.start({{iaxmodemFolder(), IaxmodemConfiguration}, {iaxmodemLogFolder(), IaxmodemLogs}});
    // From here on the spool's programs run, so a LabError first stops the whole lab and is then
    // passed on unchanged.
    try {
        progress("starting the modems (iaxmodem, faxgetty)");
        startModems();
        progress("waiting for the modems to come ready (about 15 seconds)");
        awaitIdleModems();
        const LabModem& receiver = receivingModem();
        const fs::path log = spool_.logFolder() / "faxstate.log";
        // faxstate runs in the spool's mount namespace because the spool path it is given exists
        // under that name only there. Any exit code but 0 fails the start, with the end of its log
        // in the message.
        if (runToEnd({"faxstate",
                      {Faxstate, "-q", PrivateSpool::SpoolInNamespace, "-s", "busy",
                       receiver.hylafaxName()},
                      spool_.spoolFolder(),
                      log,
                      NamespaceChoice::of(spool_.namespaceProcess()),
                      NamespaceChoice::caller()}) != 0) {
            throw LabError(std::string("HylaFAX's faxstate could not keep modem ") +
                           receiver.letter + " from sending:" + logTail(log));
        }
    } catch (const LabError&) {
        stop();
        throw;
    }
    return true;
}

void FaxLab::startModems() const {
    const fs::path records = spool_.recordsFolder();
    const pid_t labNamespace = spool_.namespaceProcess();
    // Zero means that no modem network exists yet. The first iaxmodem gets a new one, and its
    // process then names that network for the next: if A runs as process 4711, B is started in the
    // network of 4711.
    pid_t modemNetwork = 0;
    for (const LabModem& modem : labModems()) {
        // A device left by an iaxmodem that was killed leads to a terminal
        // that is no longer the modem's.
        std::error_code ignored;
        fs::remove(spool_.spoolFolder() / "dev" / modem.configurationName(), ignored);
        const RecordedProcess started = startProgram(
            {iaxmodemRecord(modem),
             {Iaxmodem, modem.configurationName()},
             folder(),
             spool_.logFolder() / (iaxmodemRecord(modem) + ".log"),
             NamespaceChoice::of(labNamespace),
             modemNetwork == 0 ? NamespaceChoice::newNetwork() : NamespaceChoice::of(modemNetwork)},
            records);
        if (modemNetwork == 0) {
            modemNetwork = started.process;
        }
    }
    for (const LabModem& modem : labModems()) {
        const fs::path device = spool_.spoolFolder() / "dev" / modem.configurationName();
        const fs::path log = spool_.logFolder() / (iaxmodemRecord(modem) + ".log");
        // This looks at the link itself and not at its target. Since an old link was removed
        // before iaxmodem started, a link found here was made by the new process.
        if (!awaitCondition([&] { return fs::is_symlink(device); }, DevicePatience)) {
            throw LabError(std::string("iaxmodem made no device for modem ") + modem.letter + " (" +
                           device.string() + "):" + logTail(log));
        }
        // faxgetty gets the device's path as seen inside the spool's namespace. Unlike iaxmodem it
        // stays in the caller's network, as it reaches the modem through the device.
        startProgram({faxgettyRecord(modem),
                      {Faxgetty, "-q", PrivateSpool::SpoolInNamespace, modem.deviceInNamespace()},
                      spool_.spoolFolder(),
                      spool_.logFolder() / (faxgettyRecord(modem) + ".log"),
                      NamespaceChoice::of(labNamespace),
                      NamespaceChoice::caller()},
                     records);
    }
}

void FaxLab::awaitIdleModems() const {
    const bool ready = awaitCondition(
        [this] {
            for (const LabModem& modem : labModems()) {
                // The state alone is not enough: the status file can still say idle after the
                // programs have ended, so both must be running as well.
                if (!modemRunning(modem) || modemState(modem) != IdleState) {
                    return false;
                }
            }
            return true;
        },
        ReadyPatience);
    if (ready) {
        return;
    }
    // After the time is up, the error gives each modem's last state, or says that its programs
    // ended, and names the logs to look in.
    std::string states;
    for (const LabModem& modem : labModems()) {
        states += std::string("\n  modem ") + modem.letter + ": " +
                  (modemRunning(modem) ? modemState(modem) : "its programs ended") + " (see " +
                  (spool_.logFolder() / (faxgettyRecord(modem) + ".log")).string() + " and " +
                  (spool_.spoolFolder() / "log").string() + ")";
    }
    throw LabError("the lab's modems did not come ready:" + states);
}

// This is the first line of the modem's status file. A file that is missing or empty gives "",
// which awaitIdleModems takes as not ready yet.
std::string FaxLab::modemState(const LabModem& modem) const {
    std::ifstream in(spool_.spoolFolder() / "status" / modem.hylafaxName());
    std::string state;
    std::getline(in, state);
    return state;
}

// A modem counts as running only with both its iaxmodem and its faxgetty alive; a program without
// a record counts as not running.
bool FaxLab::modemRunning(const LabModem& modem) const {
    for (const std::string& name : {iaxmodemRecord(modem), faxgettyRecord(modem)}) {
        const std::optional<RecordedProcess> process =
            recordedProcess(spool_.recordsFolder(), name);
        if (!process || !process->running()) {
            return false;
        }
    }
    return true;
}

void FaxLab::stop() const {
    const std::vector<std::string> names = modemRecords();
    // Going backwards stops each faxgetty before the iaxmodem whose device it uses, and the spool,
    // whose namespace they all run in, comes last. Programs without a record are skipped, so this
    // also works on a lab that started only in part.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (const std::optional<RecordedProcess> process =
                recordedProcess(spool_.recordsFolder(), *name)) {
            stopRecordedProcess(spool_.recordsFolder(), *process);
        }
    }
    spool_.stop();
}

LabStatus FaxLab::status() const {
    LabStatus status;
    status.port = spool_.port();
    status.running = spool_.running();
    for (const LabModem& modem : labModems()) {
        const bool running = modemRunning(modem);
        // The state is read only for a running modem, as the status file may hold the last words
        // of one that ended.
        status.modems.push_back({modem, running, running ? modemState(modem) : ""});
        // One modem down makes the whole lab count as not running, which lets start stop the rest
        // and begin again.
        status.running = status.running && running;
    }
    // Before the first start there is no spool folder, and the received faxes stay empty.
    if (fs::exists(spool_.spoolFolder())) {
        status.received = collectReceivedFaxes(spool_.spoolFolder(), receivedFolder());
    }
    return status;
}

} // namespace qvfax::lab
