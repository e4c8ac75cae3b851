// The programs of a lab (faxq, hfaxd, the software modems, faxgetty), each
// started as a daemon that stays in the foreground, so that the process
// the lab starts is the program itself: its id is known without asking
// the program, and is recorded in a pid file (FOLDER/NAME.pid, the id and
// the process's start time, which together name one process even after
// the id has been given to another). A program is stopped by that record
// alone, never by its name: its process group (each program leads one, so
// that the helpers it forks go with it) is asked to end, then killed if it
// does not.
//
// A program can run in a namespace of its own or join another program's:
// a mount namespace in which folders of the lab are bound over the
// machine's folders (the machine's stay as they are), and a network
// namespace with nothing but its own loopback interface.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "qvfax/lab/lab_error.h"

namespace qvfax::lab {

struct FolderBinding {
    std::filesystem::path source; // a folder of the lab
    std::filesystem::path target; // the machine's folder it stands for
};

// The namespace a program runs in: the caller's, a new one, or the one of
// a running program.
struct NamespaceChoice {
    enum class Kind { Caller, New, JoinProcess };
    Kind kind = Kind::Caller;
    pid_t process = 0; // JoinProcess: whose namespace
    // New mount namespace: what is bound where, in order.
    std::vector<FolderBinding> bindings;

    static NamespaceChoice caller() { return {}; }
    static NamespaceChoice newMounts(std::vector<FolderBinding> bindings) {
        return {Kind::New, 0, std::move(bindings)};
    }
    static NamespaceChoice newNetwork() { return {Kind::New, 0, {}}; }
    static NamespaceChoice of(pid_t process) { return {Kind::JoinProcess, process, {}}; }
};

struct ProgramLaunch {
    std::string name;                   // the pid file's name: FOLDER/NAME.pid
    std::vector<std::string> arguments; // the program's path first
    std::filesystem::path workingFolder;
    std::filesystem::path logFile; // standard output and error, appended
    NamespaceChoice mounts;
    NamespaceChoice network;
};

struct RecordedProcess {
    std::string name;
    pid_t process = 0;
    unsigned long long startTime = 0;

    // Whether the recorded process still runs (not ended, and the id not
    // given to another process since).
    bool running() const;
};

// Starts the program and records it in RECORDS/NAME.pid. Throws LabError
// (naming the program and what failed) when it cannot be started.
RecordedProcess startProgram(const ProgramLaunch& launch, const std::filesystem::path& records);

// Runs the program (a tool, not a daemon: it is not recorded) and waits
// for its end; returns its exit status (128 + the signal that ended it).
// Throws LabError when it cannot be started.
int runToEnd(const ProgramLaunch& launch);

// The process recorded in RECORDS/NAME.pid; nothing when there is no
// record, it cannot be read, or it is not the caller's own (its owner is
// another user).
std::optional<RecordedProcess> recordedProcess(const std::filesystem::path& records,
                                               const std::string& name);

// Stops the recorded process with every process of its group (asked to
// end, killed when they have not within the patience), waits until they
// are gone and removes its record. A record of a process that has ended
// is removed and nothing is signalled. Throws LabError when the processes
// do not end even when killed.
void stopRecordedProcess(const std::filesystem::path& records, const RecordedProcess& process,
                         std::chrono::milliseconds patience = std::chrono::seconds(10));

// Waits until the condition holds, looking every 20 ms; false when the
// patience ran out first.
bool awaitCondition(const std::function<bool()>& condition, std::chrono::milliseconds patience);

// The last lines a program wrote to its log, indented for a message (or
// that it wrote nothing), to show with its failure.
std::string logTail(const std::filesystem::path& log);

} // namespace qvfax::lab
