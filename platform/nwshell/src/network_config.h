// Reading netware.ini into the network description (layout in
// nwshell/network.h), and the default file of a fresh workstation home.
#pragma once

#include <filesystem>

#include "nwshell/network.h"

namespace nwshell::detail {

// The text of the default netware.ini for a login name.
std::string defaultNetworkText(const std::string& loginName);
// The login name of a fresh home: $USER (else the account's name) as a
// bindery name.
std::string defaultLoginName();

// Reads netware.ini of the home, writing the default first when it is
// missing. Problems of the file are listed in the result; a file that
// cannot be read gives a network without servers.
Network loadNetwork(const std::filesystem::path& home);

// A name that can be a bindery name and a folder name (see network.h).
bool validBinderyName(std::string_view name);

} // namespace nwshell::detail
