// The shell calls about file server connections: the server name table,
// the preferred connection, and who is logged in at a connection.
#include <cstdio>
#include <cstring>

#include "nwshell/shell.h"
#include "shell_internal.h"
#include "shell_state.h"

using namespace nwshell;
using namespace nwshell::detail;

namespace {

// "YYYY-MM-DD HH:MM:SS" as the shell's login time; false when malformed.
bool parseLoginTime(const std::string& text, NwLoginTime& time) {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &year, &month, &day, &hour, &minute,
                    &second, &rest) != 6 ||
        year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 59) {
        return false;
    }
    // The day of the week by Sakamoto's method, 0 Sunday.
    static const int monthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const unsigned y = month < 3 ? year - 1 : year;
    time.dayOfWeek =
        static_cast<BYTE>((y + y / 4 - y / 100 + y / 400 + monthOffsets[month - 1] + day) % 7);
    time.year = static_cast<BYTE>((year - 1900) % 100);
    time.month = static_cast<BYTE>(month);
    time.day = static_cast<BYTE>(day);
    time.hour = static_cast<BYTE>(hour);
    time.minute = static_cast<BYTE>(minute);
    time.second = static_cast<BYTE>(second);
    return true;
}

} // namespace

const char* NwShellServerNameTable() {
    if (!enterCall(faults::Call::ServerNameTable)) {
        return nullptr;
    }
    return serverNameTable();
}

void NwShellSetPreferredConnection(BYTE connection) {
    if (!enterCall(faults::Call::SetPreferredConnection)) {
        return;
    }
    std::optional<ShellState> state = ShellState::readToChange();
    if (!state) {
        return;
    }
    state->setPreferredConnection(serverOn(connection) != nullptr ? connection : 0);
    state->save();
}

BYTE NwShellPreferredConnection() {
    if (!sessionRunning()) {
        return 0;
    }
    std::optional<ShellState> state = ShellState::read();
    const BYTE preferred = state ? state->preferredConnection() : 0;
    return serverOn(preferred) != nullptr ? preferred : 0;
}

BYTE NwShellConnectionNumber() {
    if (!enterCall(faults::Call::ConnectionNumber) || answeringConnection() == 0) {
        return 0;
    }
    return WorkstationStation;
}

BYTE NwShellConnectionInformation(BYTE connectionNumber, NwConnectionInformation* info) {
    if (!enterCall(faults::Call::ConnectionInformation) || info == nullptr) {
        return NW_FAILURE;
    }
    const Server* server = serverOn(answeringConnection());
    if (server == nullptr || connectionNumber != WorkstationStation || server->loginName.empty()) {
        return NW_FAILURE;
    }
    std::optional<ShellState> state = ShellState::read();
    NwLoginTime loginTime{};
    const std::optional<std::string> noted = state ? state->loginTime(server->name) : std::nullopt;
    if (!noted || !parseLoginTime(*noted, loginTime)) {
        return NW_FAILURE;
    }
    std::memset(info, 0, sizeof *info);
    info->objectId = NwSwapId(objectIdOf(*server, ObjectKind::User, 0));
    info->objectType = NW_OT_USER;
    server->loginName.copy(info->objectName, NW_OBJECT_NAME_SIZE - 1);
    info->loginTime = loginTime;
    return NW_SUCCESS;
}
