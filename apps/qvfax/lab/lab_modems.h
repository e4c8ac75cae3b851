// The lab's two software modems: iaxmodem instances that call each other
// over IAX2 on the loopback interface of a network namespace of their own
// (no IAX server between them, nothing reachable from outside), each with
// a faxgetty of HylaFAX's on its pseudo terminal. Modem A sends: every
// number it dials reaches B. Modem B receives and is kept from sending,
// or faxq could hand it a job (which would then fail with "No carrier").
//
// iaxmodem reads its configuration only from /etc/iaxmodem/NAME: the lab's
// folder for it is bound there in the lab's mount namespace. A modem's
// device is a link iaxmodem makes in the spool's dev/ folder; HylaFAX
// names the modem after that path, with "_" for "/", and reads its
// configuration from the spool's etc/config.NAME.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qvfax::lab {

struct LabModem {
    char letter; // 'A' or 'B'
    bool sends;
    std::uint16_t iaxPort;
    std::uint16_t peerPort;

    // iaxmodem's name for it: its configuration file /etc/iaxmodem/NAME.
    std::string configurationName() const;
    // The device as the programs in the lab's namespace see it.
    std::string deviceInNamespace() const;
    // HylaFAX's name for it (its configuration etc/config.NAME, its
    // status status/NAME).
    std::string hylafaxName() const;
    // Its fax number and the identifier it sends with each fax (the
    // sender's fax ID a received fax carries).
    std::string faxNumber() const;
    std::string localIdentifier() const;
};

const std::array<LabModem, 2>& labModems();
const LabModem& sendingModem();
const LabModem& receivingModem();

// Writes iaxmodem's configuration of each modem into its folder and
// HylaFAX's into the spool's etc/ folder. Throws LabError.
void writeModemConfigurations(const std::filesystem::path& iaxmodemFolder,
                              const std::filesystem::path& spoolConfigurationFolder);

} // namespace qvfax::lab
