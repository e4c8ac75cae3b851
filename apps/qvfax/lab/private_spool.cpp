// A private HylaFAX spool (see private_spool.h).
//
// The spool is made from the installed one: its programs (bin/) and modem
// prototypes (config/) are copied, every other folder is made empty (the
// machine's jobs, received faxes and logs stay where they are), each with
// the owner and mode it has there, so that the fax user can work in it.
// etc/ is a copy of /etc/hylafax, HylaFAX's installed configuration, with
// the lab's settings added to the server's configuration (etc/config) and
// its own list of the clients hfaxd lets in (etc/hosts.hfaxd).
#include "qvfax/lab/private_spool.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "qvfax/lab/machine_requirements.h"
#include "qvfax/lab/process_table.h"

namespace qvfax::lab {

namespace {

namespace fs = std::filesystem;

const fs::path InstalledSpool = "/var/spool/hylafax";
const fs::path InstalledConfiguration = "/etc/hylafax";
const fs::path Faxq = "/usr/sbin/faxq";
const fs::path Hfaxd = "/usr/sbin/hfaxd";
constexpr const char* LoopbackAddress = "127.0.0.1";
constexpr int PortTries = 5;

// The spool's folders copied with their content; the others are made empty.
bool copiedWhole(const fs::path& name) {
    return name == "bin" || name == "config";
}

// Gives the copy the owner and mode of the original.
void takeOwnerAndMode(const fs::path& original, const fs::path& copy) {
    struct stat status {};
    if (::lstat(original.c_str(), &status) != 0 ||
        ::lchown(copy.c_str(), status.st_uid, status.st_gid) != 0 ||
        (!S_ISLNK(status.st_mode) && ::chmod(copy.c_str(), status.st_mode & 07777) != 0)) {
        throw LabError("cannot give " + copy.string() + " the owner and mode of " +
                       original.string() + ": " + std::strerror(errno));
    }
}

// Gives the file to the fax user, the owner of the installed spool.
void giveToFaxUser(const fs::path& file) {
    struct stat spool {};
    if (::stat(InstalledSpool.c_str(), &spool) != 0 ||
        ::chown(file.c_str(), spool.st_uid, spool.st_gid) != 0) {
        throw LabError("cannot give " + file.string() +
                       " to HylaFAX's fax user: " + std::strerror(errno));
    }
}

// A copy of the folder with everything in it, owners and modes kept;
// symbolic links are copied as links.
void copyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directory(to);
    takeOwnerAndMode(from, to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path copy = to / entry.path().filename();
        if (entry.is_symlink()) {
            fs::copy_symlink(entry.path(), copy);
        } else if (entry.is_directory()) {
            copyFolder(entry.path(), copy);
            continue;
        } else if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), copy);
        } else {
            continue; // a FIFO or socket of a running server
        }
        takeOwnerAndMode(entry.path(), copy);
    }
}

void writeFile(const fs::path& file, const std::string& text, std::ios::openmode mode) {
    std::ofstream out(file, mode);
    out << text;
    if (!out.flush()) {
        throw LabError("cannot write " + file.string());
    }
}

void configureServer(const fs::path& etc) {
    // HylaFAX reads a setting's last line; these come last.
    writeFile(etc / "config",
              "\n# The fax lab: one lock folder for every program (bound over /run/lock)\n"
              "UUCPLockDir:\t/run/lock\n",
              std::ios::app);
    // Anyone on this machine, as the group fax (21) for the files it
    // submits, without a password: hfaxd listens on the loopback address
    // only. hfaxd wants the file readable by the fax user alone.
    const fs::path clients = etc / "hosts.hfaxd";
    writeFile(clients, "localhost:21::\n127.0.0.1:21::\n", std::ios::trunc);
    giveToFaxUser(clients);
    fs::permissions(clients, fs::perms::owner_read | fs::perms::owner_write);
}

// A port of the loopback address that is free now; hfaxd may still find
// it taken by the time it binds it, which start() sees and answers with
// another one.
std::uint16_t freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool found = probe >= 0 &&
                       ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (probe >= 0) {
        ::close(probe);
    }
    if (!found) {
        throw LabError(std::string("no free port on the loopback address: ") +
                       std::strerror(errno));
    }
    return ntohs(address.sin_port);
}

} // namespace

PrivateSpool::PrivateSpool(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::vector<RequiredFile> PrivateSpool::requirements() {
    return {{Faxq, "hylafax-server"},
            {Hfaxd, "hylafax-server"},
            {InstalledSpool, "hylafax-server"},
            {InstalledConfiguration, "hylafax-server"}};
}

void PrivateSpool::create() const {
    try {
        for (const fs::path& folder : {folder_, lockFolder(), recordsFolder(), logFolder()}) {
            fs::create_directories(folder);
        }
        // Open to every program for its locks, as /run/lock is.
        fs::permissions(lockFolder(), fs::perms::all | fs::perms::sticky_bit);
        if (fs::exists(spoolFolder())) {
            return;
        }
        const fs::path partial = folder_ / "spool.new";
        fs::remove_all(partial);
        fs::create_directory(partial);
        takeOwnerAndMode(InstalledSpool, partial);
        for (const fs::directory_entry& entry : fs::directory_iterator(InstalledSpool)) {
            const fs::path name = entry.path().filename();
            if (!entry.is_directory() || entry.is_symlink() || name == "etc") {
                continue;
            }
            if (copiedWhole(name)) {
                copyFolder(entry.path(), partial / name);
            } else {
                fs::create_directory(partial / name);
                takeOwnerAndMode(entry.path(), partial / name);
            }
        }
        copyFolder(InstalledConfiguration, partial / "etc");
        configureServer(partial / "etc");
        fs::rename(partial, spoolFolder());
    } catch (const fs::filesystem_error& error) {
        throw LabError("cannot make the private HylaFAX spool in " + folder_.string() + ": " +
                       error.what());
    }
}

void PrivateSpool::start(const std::vector<FolderBinding>& moreBindings) const {
    if (running()) {
        return;
    }
    stop(); // whichever of the two still runs
    std::vector<FolderBinding> bindings{{spoolFolder(), SpoolInNamespace},
                                        {spoolFolder() / "etc", InstalledConfiguration},
                                        {lockFolder(), "/run/lock"}};
    bindings.insert(bindings.end(), moreBindings.begin(), moreBindings.end());
    const fs::path faxqLog = logFolder() / "faxq.log";
    const RecordedProcess faxq = startProgram({"faxq",
                                               {Faxq, "-D", "-q", SpoolInNamespace},
                                               spoolFolder(),
                                               faxqLog,
                                               NamespaceChoice::newMounts(bindings),
                                               NamespaceChoice::caller()},
                                              recordsFolder());
    // faxq takes requests once it has made its FIFO.
    const bool faxqReady =
        awaitCondition([&] { return fs::is_fifo(spoolFolder() / "FIFO") || !faxq.running(); },
                       std::chrono::seconds(10));
    if (!faxqReady || !faxq.running()) {
        stop();
        throw LabError("HylaFAX's faxq did not start on " + spoolFolder().string() + ":" +
                       logTail(faxqLog));
    }

    // hfaxd says nothing when its port is taken: it is seen by whether it
    // holds the port's listening socket.
    const fs::path hfaxdLog = logFolder() / "hfaxd.log";
    for (int attempt = 0; attempt < PortTries; ++attempt) {
        const std::uint16_t port = freeLoopbackPort();
        const RecordedProcess hfaxd = startProgram({"hfaxd",
                                                    {Hfaxd, "-d", "-q", SpoolInNamespace, "-l",
                                                     LoopbackAddress, "-i", std::to_string(port)},
                                                    spoolFolder(),
                                                    hfaxdLog,
                                                    NamespaceChoice::of(faxq.process),
                                                    NamespaceChoice::caller()},
                                                   recordsFolder());
        const bool listening = awaitCondition(
            [&] { return listensOn(hfaxd.process, LoopbackAddress, port) || !hfaxd.running(); },
            std::chrono::seconds(5));
        if (listening && hfaxd.running()) {
            writeFile(recordsFolder() / "hfaxd.port", std::to_string(port) + "\n", std::ios::trunc);
            return;
        }
        stopRecordedProcess(recordsFolder(), hfaxd);
    }
    stop();
    throw LabError("HylaFAX's hfaxd did not start listening on " + std::string(LoopbackAddress) +
                   " (" + std::to_string(PortTries) + " ports tried):" + logTail(hfaxdLog));
}

bool PrivateSpool::running() const {
    for (const char* name : {"faxq", "hfaxd"}) {
        const std::optional<RecordedProcess> process = recordedProcess(recordsFolder(), name);
        if (!process || !process->running()) {
            return false;
        }
    }
    return true;
}

void PrivateSpool::stop() const {
    for (const char* name : {"hfaxd", "faxq"}) {
        if (const std::optional<RecordedProcess> process = recordedProcess(recordsFolder(), name)) {
            stopRecordedProcess(recordsFolder(), *process);
        }
    }
    std::error_code ignored;
    fs::remove(recordsFolder() / "hfaxd.port", ignored);
}

std::uint16_t PrivateSpool::port() const {
    const std::optional<RecordedProcess> hfaxd = recordedProcess(recordsFolder(), "hfaxd");
    std::ifstream in(recordsFolder() / "hfaxd.port");
    unsigned port = 0;
    if (!hfaxd || !hfaxd->running() || !(in >> port)) {
        return 0;
    }
    return static_cast<std::uint16_t>(port);
}

pid_t PrivateSpool::namespaceProcess() const {
    const std::optional<RecordedProcess> faxq = recordedProcess(recordsFolder(), "faxq");
    return faxq && faxq->running() ? faxq->process : 0;
}

std::vector<HylafaxJobFile> PrivateSpool::queuedJobs() const {
    return readJobFiles(spoolFolder() / "sendq");
}

std::vector<HylafaxJobFile> PrivateSpool::doneJobs() const {
    return readJobFiles(spoolFolder() / "doneq");
}

} // namespace qvfax::lab
