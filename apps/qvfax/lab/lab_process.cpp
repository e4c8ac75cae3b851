// Starting, recording and stopping the lab's programs (see lab_process.h).
//
// Between fork and exec the child may only make system calls (the caller
// may have threads), so everything it needs is made before the fork: the
// argument vector, the opened log file and namespace files, and a pipe
// that closes on exec. The child reports a failure through that pipe as
// the step that failed and its errno; the pipe closing with nothing in it
// says the program runs.
#include "qvfax/lab/lab_process.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/close_range.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "qvfax/lab/process_table.h"

namespace qvfax::lab {

namespace {

// Starts programs in the namespaces chosen for them, records the daemons and stops them by process
// group. spawn prepares the launch, forks and waits on the report pipe; runChild either becomes
// the program or sends back a ChildFailure, which describeStep puts into words. startProgram then
// records the id with its start time, while runToEnd waits for the program's end. A later stop
// reads the record back and signals the group only if running() still finds the same process.
// These values name the points at which runChild can give up.
enum class Step : int {
    JoinMounts,
    NewMounts,
    PrivateMounts,
    Bind,
    JoinNetwork,
    NewNetwork,
    Loopback,
    WorkingFolder,
    Output,
    Run,
};

// Sent through the pipe as raw bytes, so it must stay plain data without pointers or strings. It
// is small enough for the pipe to take it in one piece.
struct ChildFailure {
    Step step;
    int index; // Bind: which binding
    int error;
};

std::string describeStep(const ProgramLaunch& launch, const ChildFailure& failure) {
    switch (failure.step) {
    case Step::JoinMounts:
        return "joining the mount namespace of process " + std::to_string(launch.mounts.process);
    case Step::NewMounts:
        return "making a mount namespace";
    case Step::PrivateMounts:
        return "making the mounts of its namespace private";
    case Step::Bind: {
        // The child counts in prepared.bindings, which spawn fills in the order of
        // launch.mounts.bindings, so the same index finds the binding here.
        const FolderBinding& binding = launch.mounts.bindings.at(failure.index);
        return "binding " + binding.source.string() + " over " + binding.target.string();
    }
    case Step::JoinNetwork:
        return "joining the network namespace of process " + std::to_string(launch.network.process);
    case Step::NewNetwork:
        return "making a network namespace";
    case Step::Loopback:
        return "bringing up the loopback interface of its network namespace";
    case Step::WorkingFolder:
        return "entering " + launch.workingFolder.string();
    case Step::Output:
        return "sending its output to " + launch.logFile.string();
    case Step::Run:
        return "running " + launch.arguments.front();
    }
    return "starting it";
}

// A descriptor that closes when it goes.
class Descriptor {
  public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.descriptor_) {
        // The source gives up its descriptor, so that it is closed once and not twice.
        other.descriptor_ = -1;
    }
    Descriptor& operator=(Descriptor&& other) noexcept {
        // The old descriptor moves into the other object and is closed when that one goes.
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    int get() const { return descriptor_; }
    // The local object takes the descriptor and closes it on return; -1 stays behind, so a second
    // reset does nothing.
    void reset() { Descriptor closing(std::exchange(descriptor_, -1)); }

  private:
    int descriptor_;
};

// Gives an empty descriptor unless a process is to be joined. For process 812 and kind "mnt" it
// opens /proc/812/ns/mnt.
Descriptor openNamespace(const NamespaceChoice& choice, const char* kind) {
    if (choice.kind != NamespaceChoice::Kind::JoinProcess) {
        return Descriptor();
    }
    const std::string path = "/proc/" + std::to_string(choice.process) + "/ns/" + kind;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw LabError("the lab's process " + std::to_string(choice.process) +
                       " has ended (its namespace cannot be joined: " + std::strerror(errno) + ")");
    }
    return Descriptor(descriptor);
}

[[noreturn]] void failInChild(int report, Step step, int index = 0) {
    // Takes errno before write() can change it, so this must be called straight after the step
    // that failed. The child then leaves by _exit, which runs none of the exit handlers and
    // flushes none of the buffers copied from the caller.
    const ChildFailure failure{step, index, errno};
    [[maybe_unused]] const ssize_t written = ::write(report, &failure, sizeof failure);
    ::_exit(127);
}

bool bringUpLoopback() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The present flags are read first and IFF_UP is added to them, since SIOCSIFFLAGS sets the
    // flags as a whole.
    const bool up = ::ioctl(socket, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ::ioctl(socket, SIOCSIFFLAGS, &request) == 0);
    ::close(socket);
    return up;
}

// Everything the child needs, made before the fork.
struct PreparedLaunch {
    // Pointers into the strings of the ProgramLaunch, which must therefore stay unchanged until
    // the child has called exec.
    std::vector<char*> argv;
    std::vector<std::pair<const char*, const char*>> bindings;
    Descriptor mountNamespace;
    Descriptor networkNamespace;
    Descriptor log;
    Descriptor nothing; // /dev/null, the standard input
};

// setsid makes the child's process id its group id too, and stopRecordedProcess depends on that
// when it signals the negative id.
[[noreturn]] void runChild(const ProgramLaunch& launch, const PreparedLaunch& prepared,
                           int report) {
    // A signal mask survives fork and exec: with SIGTERM blocked by the caller, the program would
    // not notice being asked to end.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Ignored signals stay ignored across exec as well, so these go back to their defaults.
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) {
        ::signal(signal, SIG_DFL);
    }
    ::setsid();

    if (launch.mounts.kind == NamespaceChoice::Kind::JoinProcess &&
        ::setns(prepared.mountNamespace.get(), CLONE_NEWNS) != 0) {
        failInChild(report, Step::JoinMounts);
    }
    if (launch.mounts.kind == NamespaceChoice::Kind::New) {
        if (::unshare(CLONE_NEWNS) != 0) {
            failInChild(report, Step::NewMounts);
        }
        // Nothing mounted here reaches the machine's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            failInChild(report, Step::PrivateMounts);
        }
        // The order counts, because each path is looked up with the earlier bindings already in
        // place.
        for (std::size_t index = 0; index < prepared.bindings.size(); ++index) {
            const auto& [source, target] = prepared.bindings[index];
            if (::mount(source, target, nullptr, MS_BIND, nullptr) != 0) {
                failInChild(report, Step::Bind, static_cast<int>(index));
            }
        }
    }
    if (launch.network.kind == NamespaceChoice::Kind::JoinProcess &&
        ::setns(prepared.networkNamespace.get(), CLONE_NEWNET) != 0) {
        failInChild(report, Step::JoinNetwork);
    }
    if (launch.network.kind == NamespaceChoice::Kind::New) {
        if (::unshare(CLONE_NEWNET) != 0) {
            failInChild(report, Step::NewNetwork);
        }
        if (!bringUpLoopback()) {
            failInChild(report, Step::Loopback);
        }
    }
    // Done after the mounts, so that the folder is looked up as the program itself will see it.
    if (::chdir(launch.workingFolder.c_str()) != 0) {
        failInChild(report, Step::WorkingFolder);
    }
    // The copies made by dup2 lack the close-on-exec flag of the originals, so the program keeps
    // them.
    if (::dup2(prepared.nothing.get(), STDIN_FILENO) < 0 ||
        ::dup2(prepared.log.get(), STDOUT_FILENO) < 0 ||
        ::dup2(prepared.log.get(), STDERR_FILENO) < 0) {
        failInChild(report, Step::Output);
    }
    // The caller's other descriptors (its sockets, its files) stay with
    // the caller; the report pipe closes on exec as before.
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(prepared.argv.front(), prepared.argv.data());
    // Reached only when execv has failed, as it does not return otherwise.
    failInChild(report, Step::Run);
}

std::filesystem::path recordFile(const std::filesystem::path& records, const std::string& name) {
    return records / (name + ".pid");
}

void writeRecord(const std::filesystem::path& records, const RecordedProcess& process) {
    const std::filesystem::path file = recordFile(records, process.name);
    // Written under another name and then renamed, so a reader finds either the old record or the
    // complete new one, not half a line.
    const std::filesystem::path partial = file.string() + ".new";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << process.process << ' ' << process.startTime << '\n';
        if (!out.flush()) {
            throw LabError("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, file);
}

// Reaps the group's processes that are children of the caller (a test
// that started the lab), so that ended ones do not linger as zombies.
void reapGroup(pid_t group) {
    // A negative id means any child in that group. The loop ends when none has ended yet (0) or
    // there are no such children (-1).
    while (::waitpid(-group, nullptr, WNOHANG) > 0) {
    }
}

bool awaitGroupEnd(pid_t group, std::chrono::milliseconds patience) {
    // The whole group must be gone, not just its leader, since helpers can outlive the program
    // that forked them.
    return awaitCondition(
        [group] {
            reapGroup(group);
            return liveMembersOfGroup(group).empty();
        },
        patience);
}

// Starts the program; returns its process id once it runs.
pid_t spawn(const ProgramLaunch& launch) {
    PreparedLaunch prepared;
    for (const std::string& argument : launch.arguments) {
        prepared.argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // execv finds the end of the arguments by this null pointer.
    prepared.argv.push_back(nullptr);
    for (const FolderBinding& binding : launch.mounts.bindings) {
        prepared.bindings.emplace_back(binding.source.c_str(), binding.target.c_str());
    }
    // Opened in the caller, where a failure can still be thrown as a LabError.
    prepared.mountNamespace = openNamespace(launch.mounts, "mnt");
    prepared.networkNamespace = openNamespace(launch.network, "net");
    prepared.log =
        Descriptor(::open(launch.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (prepared.log.get() < 0) {
        throw LabError("cannot write " + launch.logFile.string() + ": " + std::strerror(errno));
    }
    prepared.nothing = Descriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    std::array<int, 2> report{};
    if (prepared.nothing.get() < 0 || ::pipe2(report.data(), O_CLOEXEC) != 0) {
        throw LabError("cannot start " + launch.name + ": " + std::strerror(errno));
    }
    // Owned at once, so that both ends close if the fork fails and this throws.
    Descriptor reportRead(report[0]);
    Descriptor reportWrite(report[1]);

    const pid_t child = ::fork();
    if (child < 0) {
        throw LabError("cannot start " + launch.name + ": " + std::strerror(errno));
    }
    if (child == 0) {
        runChild(launch, prepared, reportWrite.get());
    }
    // The caller's copy of the write end has to go first, or the read below would not see the pipe
    // close and would wait forever.
    reportWrite.reset();
    ChildFailure failure{};
    ssize_t got;
    do {
        // Blocks until the child has reached exec (0 bytes) or reported a failure; a signal in
        // between only repeats the read.
        got = ::read(reportRead.get(), &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    // The child exits right after reporting, so it is waited for here and leaves no zombie.
    if (got > 0) {
        ::waitpid(child, nullptr, 0);
        throw LabError("cannot start " + launch.name + ": " + describeStep(launch, failure) + ": " +
                       std::strerror(failure.error));
    }
    return child;
}

} // namespace

bool RecordedProcess::running() const {
    const std::optional<ProcessStatus> status = processStatus(process);
    // An ended process that nobody has reaped yet still has its id and start time, so state Z must
    // be ruled out separately.
    return status && status->startTime == startTime && status->state != 'Z';
}

RecordedProcess startProgram(const ProgramLaunch& launch, const std::filesystem::path& records) {
    const pid_t child = spawn(launch);
    // The child has not been waited for yet, so its id cannot have passed to another process. If
    // no status can be read, the start time is recorded as 0.
    const std::optional<ProcessStatus> status = processStatus(child);
    RecordedProcess started{launch.name, child, status ? status->startTime : 0};
    writeRecord(records, started);
    return started;
}

int runToEnd(const ProgramLaunch& launch) {
    const pid_t child = spawn(launch);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw LabError("lost " + launch.name + ": " + std::strerror(errno));
        }
    }
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<RecordedProcess> recordedProcess(const std::filesystem::path& records,
                                               const std::string& name) {
    // Only a record of the user's own is trusted: one that another user
    // could have written would let that user choose whom stop signals.
    const std::filesystem::path file = recordFile(records, name);
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link is refused even if it leads to a file of
    // the user's own.
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    std::ifstream in(file);
    RecordedProcess process{name};
    // An id of 0 must not get through: kill would then signal the caller's own group.
    if (!(in >> process.process >> process.startTime) || process.process <= 0) {
        return std::nullopt;
    }
    return process;
}

void stopRecordedProcess(const std::filesystem::path& records, const RecordedProcess& process,
                         std::chrono::milliseconds patience) {
    if (process.running()) {
        const pid_t group = process.process;
        ::kill(-group, SIGTERM);
        // By default the group gets 10 seconds to end by itself, then up to 5 more after SIGKILL.
        if (!awaitGroupEnd(group, patience)) {
            ::kill(-group, SIGKILL);
            if (!awaitGroupEnd(group, std::chrono::seconds(5))) {
                throw LabError(process.name + " (process group " + std::to_string(group) +
                               ") does not end even when killed");
            }
        }
    } else {
        // The id may belong to another process by now, so nothing is signalled; only children of
        // the caller are collected.
        reapGroup(process.process);
    }
    // Reached only once the processes are gone. After the throw above the record stays, so stop
    // can be tried again. A record already missing is no error.
    std::error_code ignored;
    std::filesystem::remove(recordFile(records, process.name), ignored);
}

bool awaitCondition(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is looked at before the clock, so it is tried at least once even with no
    // patience, and once more after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string logTail(const std::filesystem::path& log) {
    constexpr std::size_t Lines = 5;
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::string tail;
    // With 8 lines this starts at index 3 and shows the last 5; with 3 lines it starts at 0. The
    // comparison comes first because the unsigned subtraction would wrap around.
    for (std::size_t index = lines.size() > Lines ? lines.size() - Lines : 0; index < lines.size();
         ++index) {
        tail += "\n  " + lines[index];
    }
    // A log that cannot be opened gives no lines and so gets the same message as an empty one.
    return tail.empty() ? " (it wrote nothing to " + log.string() + ")" : tail;
}

} // namespace qvfax::lab
