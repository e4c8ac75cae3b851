// The simulated network shell over a netware.ini and a netware.state of
// arbitrary bytes. The input is cut at its first two NULs into netware.ini,
// netware.state and a script of shell calls with made-up arguments. A
// session starts on the files; the network read from them must hold only
// bindery names, the shell calls must give what that network holds (the
// whole bindery of the answering server by scan, every object by its ID,
// every group's members, a capture to every queue that routes a printed
// job into it), and every call, also with made-up arguments and injected
// faults, must end with one of its published completion codes.
//
// The folders of volumes are made when the session starts, and printed jobs
// are stored in the queues of a server's folder; so that no input can make
// folders outside the scratch home, every volume's folder and every
// server's folder is replaced by one inside it before the file is written.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "nwshell/faults.h"
#include "nwshell/network.h"
#include "nwshell/queue_jobs.h"
#include "nwshell/shell.h"
#include "nwshell/wnet.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "win/gdi.h"

using qvfuzz::require;

namespace {

constexpr std::size_t MostChecked = 8; // objects of a kind checked one by one

bool oneOf(unsigned code, std::initializer_list<unsigned> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// A bindery name as the shell promises them: 1 to 47 characters in upper
// case, none of them blank, control or / \ : ; , * ? ", never "." or "..".
bool binderyName(const std::string& name) {
    return !name.empty() && name.size() <= 47 && name != "." && name != ".." &&
           upper(name) == name && std::all_of(name.begin(), name.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte > ' ' && byte != 0x7F && !std::strchr("/\\:;,*?\"", c);
           });
}

// netware.ini with the folder of every volume and every server replaced by
// one inside the home, made of the letters and digits of the original.
std::string withContainedFolders(std::string_view text) {
    platform::IniFile ini;
    ini.parse(text);
    for (const std::string& section : ini.sections()) {
        for (const std::string& key : ini.keys(section)) {
            const bool volume = upper(key).rfind("VOLUME.", 0) == 0;
            if (!volume && upper(key) != "FOLDER") {
                continue;
            }
            std::string folder = ini.get(section, key, "");
            std::erase_if(folder,
                          [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
            const std::string within = volume ? "volumes/" : "servers/";
            ini.set(section, key, folder.empty() ? "" : within + folder.substr(0, 40));
        }
    }
    return ini.text();
}

void checkNetwork(const std::filesystem::path& home) {
    const nwshell::Network& network = nwshell::network();
    bool anyServer = false;
    for (int connection = 1; connection <= NW_MAX_CONNECTIONS; ++connection) {
        const nwshell::Server* server = nwshell::serverOn(connection);
        if (server == nullptr) {
            continue;
        }
        anyServer = true;
        require(binderyName(server->name), "a server name is no bindery name");
        require(server->loginName.empty() || server->users.front() == server->loginName,
                "the login name is not the first user");
        for (const auto* names : {&server->users, &server->queues}) {
            for (const std::string& name : *names) {
                require(binderyName(name), "a user or queue name is no bindery name");
                require(std::count(names->begin(), names->end(), name) == 1,
                        "a user or queue is listed twice");
            }
        }
        for (const nwshell::Group& group : server->groups) {
            require(binderyName(group.name), "a group name is no bindery name");
            for (const std::string& member : group.members) {
                require(std::count(server->users.begin(), server->users.end(), member) == 1,
                        "a group member is no user of its server");
            }
        }
        require(qvfuzz::isWithin(server->folder, home), "a server's folder is outside the home");
        for (const nwshell::Volume& volume : server->volumes) {
            require(binderyName(volume.name), "a volume name is no bindery name");
            require(qvfuzz::isWithin(volume.folder, home), "a volume folder is outside the home");
        }
    }
    const int current = network.currentConnection;
    require(current >= 0 && current <= NW_MAX_CONNECTIONS &&
                (current == 0 ? !anyServer : nwshell::serverOn(current) != nullptr),
            "the current connection is not a server, or none while there are servers");
}

void checkServerNameTable() {
    const char* table = NwShellServerNameTable();
    require(table != nullptr, "no server name table while the session runs");
    for (int slot = 0; slot < NW_MAX_CONNECTIONS; ++slot) {
        const char* entry = table + slot * NW_SERVER_NAME_SIZE;
        require(std::memchr(entry, '\0', NW_SERVER_NAME_SIZE) != nullptr,
                "a server name table entry is not closed");
        const nwshell::Server* server = nwshell::serverOn(slot + 1);
        require(entry == (server != nullptr ? server->name : std::string()),
                "a server name table entry is not the server on its connection");
    }
}

// The connection that answers requests: the preferred one, else the
// current one.
int answeringConnection() {
    const BYTE preferred = NwShellPreferredConnection();
    require(preferred == 0 || nwshell::serverOn(preferred) != nullptr,
            "the preferred connection is not in use");
    return preferred != 0 ? preferred : nwshell::network().currentConnection;
}

void checkConnectionInformation(int answering) {
    require(NwShellConnectionNumber() == (answering != 0 ? 1 : 0),
            "a connection number without an answering server, or none with one");
    NwConnectionInformation info{};
    const BYTE code = NwShellConnectionInformation(1, &info);
    require(oneOf(code, {NW_SUCCESS, NW_FAILURE}), "connection information gives another code");
    if (code != NW_SUCCESS) {
        return;
    }
    const nwshell::Server* server = nwshell::serverOn(answering);
    require(server != nullptr && std::memchr(info.objectName, '\0', NW_OBJECT_NAME_SIZE) &&
                info.objectName == server->loginName && info.objectType == NW_OT_USER,
            "connection information names another user than the login name");
    const NwLoginTime& time = info.loginTime;
    require(time.year < 100 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
                time.day <= 31 && time.hour < 24 && time.minute < 60 && time.second < 60 &&
                time.dayOfWeek < 7,
            "a login time out of range");
}

struct Object {
    WORD type;
    std::string name;
};

// The bindery as a scan from the start must give it: users, groups, queues.
std::vector<Object> binderyOf(const nwshell::Server& server) {
    std::vector<Object> objects;
    for (const std::string& user : server.users) {
        objects.push_back({NW_OT_USER, user});
    }
    for (const nwshell::Group& group : server.groups) {
        objects.push_back({NW_OT_GROUP, group.name});
    }
    for (const std::string& queue : server.queues) {
        objects.push_back({NW_OT_PRINT_QUEUE, queue});
    }
    return objects;
}

void checkBindery(const nwshell::Server& server) {
    const std::vector<Object> expected = binderyOf(server);
    DWORD last = NW_SCAN_START;
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        NwBinderyObject found{};
        const BYTE code = NwShellScanObject(last, NW_OT_WILD, "*", &found);
        if (i == expected.size()) {
            require(code == NW_NO_SUCH_OBJECT, "a scan goes on past the bindery");
            break;
        }
        require(code == NW_SUCCESS, "a scan ends before the bindery does");
        require(std::memchr(found.objectName, '\0', NW_OBJECT_NAME_SIZE) &&
                    found.objectName == expected[i].name && found.objectType == expected[i].type,
                "a scan gives another object than the bindery holds next");
        require(last == NW_SCAN_START || NwSwapId(found.objectId) > NwSwapId(last),
                "a scan does not go up in IDs");
        DWORD id = 0;
        require(NwShellObjectId(found.objectType, found.objectName, &id) == NW_SUCCESS &&
                    id == found.objectId,
                "an object's ID is not the one the scan gave");
        last = found.objectId;
    }
    for (std::size_t g = 0; g < server.groups.size() && g < MostChecked; ++g) {
        const nwshell::Group& group = server.groups[g];
        for (std::size_t u = 0; u < server.users.size() && u < MostChecked; ++u) {
            const std::string& user = server.users[u];
            const bool member =
                std::find(group.members.begin(), group.members.end(), user) != group.members.end();
            require(NwShellIsObjectInSet(NW_OT_GROUP, group.name.c_str(), "GROUP_MEMBERS",
                                         NW_OT_USER,
                                         user.c_str()) == (member ? NW_SUCCESS : NW_NO_SUCH_MEMBER),
                    "group membership differs from netware.ini");
        }
        require(NwShellIsObjectInSet(NW_OT_GROUP, group.name.c_str(), "OTHER_PROPERTY", NW_OT_USER,
                                     "NOBODY") == NW_NO_SUCH_PROPERTY,
                "a group has a property it does not have");
    }
}

std::string lptName(BYTE device) {
    return "LPT" + std::to_string(device + 1);
}

// WNetGetConnection of a device: the captured queue as SERVER/QUEUE, or
// not connected; a buffer too small gets nothing and the size needed.
void checkNetConnection(BYTE device) {
    const auto queue = nwshell::capturedQueue(device);
    char remote[128];
    UINT size = sizeof remote;
    const UINT code = WNetGetConnection((lptName(device) + ":").c_str(), remote, &size);
    if (!queue) {
        require(code == WN_NOT_CONNECTED, "a device without a capture is connected");
        return;
    }
    const std::string expected = queue->first + "/" + queue->second;
    require(code == WN_SUCCESS && remote == expected && size == expected.size() + 1,
            "a captured device is not connected to its queue");
    std::string small(expected.size(), 'x'); // one byte short of the NUL
    size = static_cast<UINT>(small.size());
    require(WNetGetConnection(lptName(device).c_str(), small.data(), &size) == WN_MORE_DATA &&
                size == expected.size() + 1 && small == std::string(expected.size(), 'x'),
            "a small buffer does not get the size needed");
}

void checkCaptureFlags(BYTE device) {
    NwCaptureFlags flags{};
    require(NwShellGetCaptureFlags(device, &flags) == NW_SUCCESS && flags.localDevice == device,
            "the capture flags of a device cannot be read");
    const nwshell::DeviceCapture capture = nwshell::deviceCapture(device);
    DWORD id = 0;
    std::memcpy(&id, flags.printQueueId, sizeof id);
    require((flags.printQueueFlag == 0xFF) == capture.queued &&
                (flags.lptCaptureFlag == 0xFF) == capture.started &&
                (!capture.queued ||
                 (flags.queueConnection == capture.connection && NwSwapId(id) == capture.queueId)),
            "the capture flags differ from the device's capture");
}

std::size_t jobsIn(const std::string& server, const std::string& queue) {
    return nwshell::queueJobs(server, queue).size();
}

// A capture of LPT1 to the queue, a job printed to it, and the end of the
// capture.
void checkCaptureTo(int connection, const nwshell::Server& server, std::size_t position) {
    const BYTE device = static_cast<BYTE>(position % NW_LPT_DEVICES);
    const DWORD id =
        NwSwapId(nwshell::objectIdOf(server, nwshell::ObjectKind::PrintQueue, position));
    const std::string& queue = server.queues[position];
    require(NwShellSetCaptureQueue(device, static_cast<BYTE>(connection), id) == NW_SUCCESS &&
                NwShellStartCapture(device) == NW_SUCCESS,
            "a device cannot be captured to a queue of the server");
    checkCaptureFlags(device);
    const auto captured = nwshell::capturedQueue(device);
    require(captured && captured->first == server.name && captured->second == queue,
            "a started capture is not to its queue");
    checkNetConnection(device);
    const std::size_t before = jobsIn(server.name, queue);
    const HPJOB job = OpenJob((lptName(device) + ":").c_str(), "fuzz job", 0);
    require(job != SP_ERROR && WriteSpool(job, "job", 3) == 3 && CloseJob(job) > 0,
            "a job cannot be printed to a captured port");
    const std::vector<nwshell::QueueJob> jobs = nwshell::queueJobs(server.name, queue);
    require(jobs.size() == before + 1 && jobs.back().user == server.loginName &&
                jobs.back().port == lptName(device),
            "a job printed to a captured port is not in its queue");
    require(NwShellEndCapture(device) == NW_SUCCESS && !nwshell::capturedQueue(device),
            "a capture does not end");
    checkNetConnection(device);
}

void checkCaptures() {
    for (BYTE device = 0; device < NW_LPT_DEVICES; ++device) {
        checkCaptureFlags(device);
        checkNetConnection(device);
    }
    for (int connection = 1; connection <= NW_MAX_CONNECTIONS; ++connection) {
        if (const nwshell::Server* server = nwshell::serverOn(connection)) {
            for (std::size_t i = 0; i < server->queues.size() && i < 2; ++i) {
                checkCaptureTo(connection, *server, i);
            }
        }
    }
}

// Shell calls with arguments the script makes up, and faults it injects:
// each gives one of its published codes.
void runScript(FuzzedDataProvider& script) {
    for (int step = 0; step < 16 && script.remaining_bytes() > 0; ++step) {
        const BYTE device = script.ConsumeIntegralInRange<BYTE>(0, NW_LPT_DEVICES);
        const BYTE connection = script.ConsumeIntegralInRange<BYTE>(0, NW_MAX_CONNECTIONS + 1);
        const WORD type =
            script.PickValueInArray<WORD>({NW_OT_USER, NW_OT_GROUP, NW_OT_PRINT_QUEUE, NW_OT_WILD,
                                           script.ConsumeIntegral<WORD>()});
        switch (script.ConsumeIntegralInRange<int>(0, 8)) {
        case 0: {
            NwBinderyObject found{};
            const DWORD last =
                script.ConsumeBool() ? NW_SCAN_START : script.ConsumeIntegral<DWORD>();
            const std::string pattern = script.ConsumeRandomLengthString(16);
            const BYTE code = NwShellScanObject(last, type, pattern.c_str(), &found);
            require(oneOf(code, {NW_SUCCESS, NW_NO_SUCH_OBJECT, NW_FAILURE}) &&
                        (code != NW_SUCCESS ||
                         (binderyName(found.objectName) &&
                          (last == NW_SCAN_START || NwSwapId(found.objectId) > NwSwapId(last)))),
                    "a scan gives another code, a bad name or a lower ID");
            break;
        }
        case 1: {
            DWORD id = 0;
            const std::string name = script.ConsumeRandomLengthString(16);
            require(oneOf(NwShellObjectId(type, name.c_str(), &id),
                          {NW_SUCCESS, NW_NO_SUCH_OBJECT, NW_FAILURE}),
                    "an object ID lookup gives another code");
            break;
        }
        case 2: {
            const std::string object = script.ConsumeRandomLengthString(16);
            const std::string property = script.ConsumeRandomLengthString(16);
            const std::string member = script.ConsumeRandomLengthString(16);
            require(oneOf(NwShellIsObjectInSet(type, object.c_str(), property.c_str(), NW_OT_USER,
                                               member.c_str()),
                          {NW_SUCCESS, NW_NO_SUCH_MEMBER, NW_NO_SUCH_OBJECT, NW_NO_SUCH_PROPERTY,
                           NW_FAILURE}),
                    "a set membership test gives another code");
            break;
        }
        case 3:
            NwShellSetPreferredConnection(connection);
            require(NwShellPreferredConnection() <= NW_MAX_CONNECTIONS,
                    "a preferred connection out of range");
            break;
        case 4:
            require(
                oneOf(NwShellSetCaptureQueue(device, connection, script.ConsumeIntegral<DWORD>()),
                      {NW_SUCCESS, NW_NO_SUCH_OBJECT, NW_FAILURE}),
                "setting a capture queue gives another code");
            break;
        case 5:
            require(oneOf(script.ConsumeBool() ? NwShellStartCapture(device)
                                               : NwShellEndCapture(device),
                          {NW_SUCCESS, NW_FAILURE}),
                    "a capture start or end gives another code");
            break;
        case 6: {
            NwConnectionInformation info{};
            require(oneOf(NwShellConnectionInformation(script.ConsumeIntegral<BYTE>(), &info),
                          {NW_SUCCESS, NW_FAILURE}),
                    "connection information gives another code");
            break;
        }
        case 7: {
            const std::string local = script.ConsumeRandomLengthString(8);
            const UINT room = script.ConsumeIntegralInRange<UINT>(0, 64);
            auto remote = std::make_unique<char[]>(room + 1U);
            UINT size = room;
            const UINT code = WNetGetConnection(local.c_str(), remote.get(), &size);
            require(code <= WN_NOT_CONNECTED && (code != WN_SUCCESS || size <= room),
                    "WNetGetConnection gives another code or overfills");
            break;
        }
        default:
            nwshell::faults::failCall(
                static_cast<nwshell::faults::Call>(
                    script.ConsumeIntegralInRange<int>(0, nwshell::faults::CallKinds - 1)),
                script.ConsumeIntegralInRange<int>(0, 2));
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch("fuzz-netware-shell");
    const std::filesystem::path home = scratch.path() / "home";
    const std::vector<std::string_view> parts =
        qvfuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 3);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    writeHostFile(home / "netware.ini", withContainedFolders(parts[0]));
    writeHostFile(home / "netware.state", parts[1]);
    std::string error;
    require(platform::startSession(home, error), "cannot start the session");
    checkNetwork(home);
    checkServerNameTable();
    const int answering = answeringConnection();
    checkConnectionInformation(answering);
    if (const nwshell::Server* server = nwshell::serverOn(answering)) {
        checkBindery(*server);
    }
    checkCaptures();
    FuzzedDataProvider script(reinterpret_cast<const std::uint8_t*>(parts[2].data()),
                              parts[2].size());
    runScript(script);
    platform::endSession();
    return 0;
}
