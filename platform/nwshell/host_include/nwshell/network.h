// The simulated network as hosts and tests see it: the shell's start-up in
// a workstation session, the description read from netware.ini and the
// shell's lasting state in netware.state. The library never uses this
// header; it talks to the network through shell.h only.
//
// netware.ini (created with a working default when missing):
//   [Shell]
//   Connections=FS1,FS2     servers in connection order (at most 8; an
//                           empty entry leaves that connection free)
//   Current=FS1             the default server (first one when missing)
//   [FS1]                   one section per server
//   User=ALICE              the login name on this server
//   Users=ALICE,BOB         further users of its bindery
//   Groups=FAX_ADMIN        its groups, each with a key listing members:
//   FAX_ADMIN=ALICE
//   Queues=FAXQ             its print queues
//   Volume.SYS=netware/FS1/SYS   a volume and its host folder (relative
//                                to the server's folder)
//   Folder=/srv/qvfax       the server's folder, where its volumes and its
//                           queues (queues/FS1/QUEUE/) live: a folder that
//                           several workstations may share. Relative to the
//                           workstation home, which it is when missing.
// Names are bindery names: 1 to 47 characters, no blanks, no control
// characters, none of / \ : ; , * ? " and never "." or ".."; they are kept
// in upper case. A name that breaks these rules is left out and reported as
// a problem, so a name can always be used as a folder name.
//
// netware.state (written by the shell, replaced atomically):
//   [Shell] Preferred=N     the preferred connection, 0 for none
//   [LPT1]  Connection=N, Queue=8 hex digits (the ID in NetWare order),
//           Started=0|1     the device's capture
//   [Logins] FS1=YYYY-MM-DD HH:MM:SS   when the workstation logged in
//
// A drive of workstation.ini written SERVER/VOLUME: (F=FS1/SYS:) is mapped
// by the shell when it starts, to the folder of that volume; one whose
// server is not attached or has no such volume stays unmapped and is
// reported as a problem.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nwshell/shell.h"
#include "win/types.h"

namespace nwshell {

// Registers the shell's start and end with the workstation session. Safe to
// call more than once; the shell library also calls it when it is loaded.
NWSHELL_EXPORT void install();

struct Group {
    std::string name;
    std::vector<std::string> members;
};

struct Volume {
    std::string name;
    std::filesystem::path folder; // host folder
};

struct Server {
    std::string name;
    std::filesystem::path folder; // host folder of its volumes and queues
    std::string loginName;
    std::vector<std::string> users; // the login name first
    std::vector<Group> groups;
    std::vector<std::string> queues;
    std::vector<Volume> volumes;
};

struct Network {
    // Index k is connection k + 1; nothing for a free connection.
    std::array<std::optional<Server>, 8> connections;
    int currentConnection = 0; // 1 to 8, 0 when no server is attached
    // What was wrong when the session started (netware.ini, netware.state,
    // the volumes' folders, the drives mapped to volumes), one sentence each.
    std::vector<std::string> problems;
    // The network's files that could not be read or written in this
    // session, as the disk failed them (netware.ini, netware.state and its
    // lock, a queue's folder), oldest first, each naming the file and why:
    // "HOME/netware.state: cannot be read (Input/output error)". A shell
    // call that failed after one of them failed for it, not for a reason
    // of the network.
    std::vector<std::string> fileFailures;
};

// The network of the running session (empty when none runs).
NWSHELL_EXPORT const Network& network();

// The server on a connection (1 to 8), or null.
NWSHELL_EXPORT const Server* serverOn(int connection);
// The attached server of that name (no regard to case), or null.
NWSHELL_EXPORT const Server* serverNamed(std::string_view name);
// The server's print queue of that name (no regard to case), or null.
NWSHELL_EXPORT const std::string* queueNamed(const Server& server, std::string_view queue);

// An object ID (host value, not NetWare order) of a server's object. IDs
// are stable: derived from the server's name and the object's kind and
// position, never 0 and never 0xFFFFFFFF.
enum class ObjectKind { User = 1, Group = 2, PrintQueue = 3 };
NWSHELL_EXPORT DWORD objectIdOf(const Server& server, ObjectKind kind, std::size_t position);

// The capture of an LPT device (0 = LPT1) as netware.state holds it.
struct DeviceCapture {
    BYTE connection = 0;
    DWORD queueId = 0;   // host value
    bool queued = false; // a queue is set
    bool started = false;
    bool operator==(const DeviceCapture&) const = default;
};
// Nothing when netware.state cannot be read (see Network::fileFailures).
NWSHELL_EXPORT std::optional<DeviceCapture> readDeviceCapture(int device);
// The same, taking a state that cannot be read as no capture.
NWSHELL_EXPORT DeviceCapture deviceCapture(int device);
// The server and queue names a device is captured to, when it is captured
// (started) to a queue that exists.
NWSHELL_EXPORT std::optional<std::pair<std::string, std::string>> capturedQueue(int device);

} // namespace nwshell
