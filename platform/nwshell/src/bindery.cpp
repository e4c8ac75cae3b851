// The bindery of the server that answers requests: its users, groups and
// print queues, in the order of their IDs (users, then groups, then
// queues, each in the order netware.ini lists them). A scan goes on from
// the first object whose ID is above the last one it returned.
#include <cstring>
#include <vector>

#include "nwshell/shell.h"
#include "shell_internal.h"

using namespace nwshell;
using namespace nwshell::detail;

namespace {

constexpr const char* GroupMembersProperty = "GROUP_MEMBERS";

struct BinderyEntry {
    DWORD id; // host value
    WORD type;
    const std::string* name;
    const Group* group; // for a group
};

std::vector<BinderyEntry> binderyOf(const Server& server) {
    std::vector<BinderyEntry> entries;
    for (std::size_t i = 0; i < server.users.size(); ++i) {
        entries.push_back(
            {objectIdOf(server, ObjectKind::User, i), NW_OT_USER, &server.users[i], nullptr});
    }
    for (std::size_t i = 0; i < server.groups.size(); ++i) {
        entries.push_back({objectIdOf(server, ObjectKind::Group, i), NW_OT_GROUP,
                           &server.groups[i].name, &server.groups[i]});
    }
    for (std::size_t i = 0; i < server.queues.size(); ++i) {
        entries.push_back({objectIdOf(server, ObjectKind::PrintQueue, i), NW_OT_PRINT_QUEUE,
                           &server.queues[i], nullptr});
    }
    return entries;
}

const Server* answeringServer() {
    return serverOn(answeringConnection());
}

std::optional<BinderyEntry> findObject(const Server& server, WORD type, LPCSTR name) {
    const std::string wanted = upperCase(name);
    for (const BinderyEntry& entry : binderyOf(server)) {
        if (entry.type == type && *entry.name == wanted) {
            return entry;
        }
    }
    return std::nullopt;
}

// "*" matches any run of characters, "?" any one; both sides upper case.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

BYTE NwShellIsObjectInSet(WORD objectType, LPCSTR objectName, LPCSTR propertyName, WORD memberType,
                          LPCSTR memberName) {
    if (!enterCall(faults::Call::IsObjectInSet) || objectName == nullptr ||
        propertyName == nullptr || memberName == nullptr) {
        return NW_FAILURE;
    }
    const Server* server = answeringServer();
    if (server == nullptr) {
        return NW_FAILURE;
    }
    const std::optional<BinderyEntry> object = findObject(*server, objectType, objectName);
    if (!object) {
        return NW_NO_SUCH_OBJECT;
    }
    if (object->group == nullptr || upperCase(propertyName) != GroupMembersProperty) {
        return NW_NO_SUCH_PROPERTY;
    }
    const std::optional<BinderyEntry> member = findObject(*server, memberType, memberName);
    if (!member || member->type != NW_OT_USER) {
        return NW_NO_SUCH_MEMBER;
    }
    for (const std::string& name : object->group->members) {
        if (name == *member->name) {
            return NW_SUCCESS;
        }
    }
    return NW_NO_SUCH_MEMBER;
}

BYTE NwShellScanObject(DWORD lastId, WORD objectType, LPCSTR pattern, NwBinderyObject* found) {
    if (!enterCall(faults::Call::ScanObject) || pattern == nullptr || found == nullptr) {
        return NW_FAILURE;
    }
    const Server* server = answeringServer();
    if (server == nullptr) {
        return NW_FAILURE;
    }
    const std::string upperPattern = upperCase(pattern);
    const bool fromStart = lastId == NW_SCAN_START;
    const DWORD after = NwSwapId(lastId);
    for (const BinderyEntry& entry : binderyOf(*server)) {
        if ((!fromStart && entry.id <= after) ||
            (objectType != NW_OT_WILD && entry.type != objectType) ||
            !matchesPattern(*entry.name, upperPattern)) {
            continue;
        }
        std::memset(found, 0, sizeof *found);
        found->objectId = NwSwapId(entry.id);
        found->objectType = entry.type;
        entry.name->copy(found->objectName, NW_OBJECT_NAME_SIZE - 1);
        return NW_SUCCESS;
    }
    return NW_NO_SUCH_OBJECT;
}

BYTE NwShellObjectId(WORD objectType, LPCSTR objectName, DWORD* objectId) {
    if (!enterCall(faults::Call::ObjectId) || objectName == nullptr || objectId == nullptr) {
        return NW_FAILURE;
    }
    const Server* server = answeringServer();
    if (server == nullptr) {
        return NW_FAILURE;
    }
    const std::optional<BinderyEntry> object = findObject(*server, objectType, objectName);
    if (!object) {
        return NW_NO_SUCH_OBJECT;
    }
    *objectId = NwSwapId(object->id);
    return NW_SUCCESS;
}
