// Reading /proc (see process_table.h). /proc/PID/stat is "PID (NAME) STATE
// PPID PGRP ..." with the start time as the 22nd field; NAME may hold
// spaces and parentheses, so the fields are counted after its last ")".
// /proc/net/tcp lists a socket's local address as the hexadecimal digits
// of the address word as the machine holds it, then ":" and the port.
#include "qvfax/lab/process_table.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qvfax::lab {

namespace {

// Each call reads /proc anew and keeps nothing, so an answer is a snapshot that may be outdated by
// the time the caller uses it. processStatus parses one process's stat line, and
// liveMembersOfGroup applies it to each numbered folder of /proc. listensOn works in two steps:
// listeningSocket turns the address and port into a socket's inode, then the process's descriptors
// are searched for that inode.
constexpr int StateField = 3;
constexpr int GroupField = 5;
constexpr int StartTimeField = 22;
constexpr const char* TcpListenState = "0A";

// The inode of the socket listening on ADDRESS:PORT, or 0.
unsigned long listeningSocket(const std::string& address, std::uint16_t port) {
    in_addr binary{};
    // Only dotted IPv4 text is understood: a name such as "localhost" ends here with 0.
    if (::inet_pton(AF_INET, address.c_str(), &binary) != 1) {
        return 0;
    }
    std::uint32_t word = 0;
    std::memcpy(&word, &binary, sizeof word);
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "%08X:%04X", word, port);

    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode;
        if (fields && local == wanted && state == TcpListenState) {
            return inode;
        }
    }
    return 0;
}

} // namespace

std::optional<ProcessStatus> processStatus(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string text;
    if (!std::getline(file, text)) {
        return std::nullopt;
    }
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(nameEnd + 1));
    ProcessStatus status;
    std::string field;
    // Counting starts at 3 because the text after the last ")" begins with the state: in "7 (a) b)
    // S 1 7 ..." the fields read are S (3), 1 (4) and 7 (5). A line that ends before field 22
    // gives no status.
    for (int number = StateField; number <= StartTimeField && fields >> field; ++number) {
        if (number == StateField) {
            status.state = field.empty() ? '?' : field[0];
        } else if (number == GroupField) {
            status.processGroup = static_cast<pid_t>(std::stoll(field));
        } else if (number == StartTimeField) {
            status.startTime = std::stoull(field);
            return status;
        }
    }
    return std::nullopt;
}

std::vector<pid_t> liveMembersOfGroup(pid_t group) {
    std::vector<pid_t> members;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t process = static_cast<pid_t>(std::stoll(name));
        const std::optional<ProcessStatus> status = processStatus(process);
        // The process may have ended since the folder was listed; its status is then empty and it
        // is left out.
        if (status && status->processGroup == group && status->state != 'Z') {
            members.push_back(process);
        }
    }
    return members;
}

bool listensOn(pid_t process, const std::string& address, std::uint16_t port) {
    const unsigned long inode = listeningSocket(address, port);
    if (inode == 0) {
        return false;
    }
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    std::error_code error;
    const std::filesystem::path descriptors = "/proc/" + std::to_string(process) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
        // A descriptor closed in the meantime gives an empty path, which matches nothing, and the
        // search goes on.
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError).string() == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace qvfax::lab
