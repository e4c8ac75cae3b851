// The settings of the fax server's reader, kept with the library's in the
// workstation's settings file (the library reads none of them):
//
//   FaxServer      HOST[:PORT] of HylaFAX's hfaxd; not set: the fax lab
//                  of this machine
//   FaxServerUser  the user the faxes are submitted as (default qvfax)
//   FaxKillTime    minutes a fax may wait for its sending (default 180)
//   FaxTries       tries to send a fax (default 3)
//   FaxDials       times to dial for it (default 12)
#pragma once

#include <filesystem>

#include "qvfax/host/host.h"
#include "qvfax/server/fax_server.h"

namespace qvfax::server {

// The fax lab of the workstation home: its folder lab/.
std::filesystem::path faxLabFolder();
// Where the fax lab of the workstation home has its hfaxd. Throws
// UserError when the lab does not run.
HfaxdAddress faxLabAddress();

// FaxServer is not set: the fax lab of the home is the fax server.
bool usesFaxLab(Host& host);

// Throws UserError naming the setting that is wrong.
ServerSettings readServerSettings(Host& host);

} // namespace qvfax::server
