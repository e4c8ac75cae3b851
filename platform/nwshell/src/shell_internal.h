// What the parts of the shell share: the running session's network, the
// server that answers requests, and the entry check of every shell call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "nwshell/faults.h"
#include "nwshell/network.h"

namespace nwshell::detail {

// Every shell call starts here: the call is counted, and false means it
// must fail (no session runs, or a fault was asked for).
bool enterCall(faults::Call call);
// Every pending fault turned off; the counts stay.
void stopFailing();

bool sessionRunning();
Network& runningNetwork();
// A network file that could not be read or written: `failure` names it
// and says why (Network::fileFailures).
void noteFileFailure(const std::string& failure);
const char* serverNameTable();
void fillServerNameTable();

// The server and queue names of a started capture to a queue that exists.
std::optional<std::pair<std::string, std::string>> queueOf(const DeviceCapture& capture);

// The connection whose server answers requests: the preferred one when it
// is in use, else the current one; 0 when none.
int answeringConnection();

// The workstation clock as "YYYY-MM-DD HH:MM:SS".
std::string currentTimeText();

// Bindery names are kept in upper case and compared so.
std::string upperCase(std::string_view text);

// The shell's device number (0 to 2) of "LPT1" to "LPT3", no regard to
// case, with or without a ":" after it; -1 for any other name.
int lptDeviceOf(std::string_view portName);

// The workstation's connection number on every server it is attached to.
constexpr BYTE WorkstationStation = 1;

} // namespace nwshell::detail
