// What the kernel's process table (/proc) says about the lab's processes:
// whether a recorded process is still the one that was started (a process
// id is given again once its process has ended), which processes of a
// process group are alive, and whether a process listens on a TCP port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qvfax::lab {

struct ProcessStatus {
    char state = '?'; // R, S, D, Z (ended, not yet reaped), ...
    pid_t processGroup = 0;
    std::uint64_t startTime = 0; // clock ticks after boot: with the id, names one process
};

// The process's status; nothing when there is no such process.
std::optional<ProcessStatus> processStatus(pid_t process);

// The processes of the group that have not ended (zombies are not counted).
std::vector<pid_t> liveMembersOfGroup(pid_t group);

// Whether the process holds a socket listening on ADDRESS:PORT (IPv4) of
// the network namespace of the caller.
bool listensOn(pid_t process, const std::string& address, std::uint16_t port);

} // namespace qvfax::lab
