// The fax lab: one machine's fax network, for trying qvfax's fax server
// and for its tests. A private HylaFAX server (private_spool.h) with the
// two software modems of lab_modems.h, each with HylaFAX's faxgetty: a
// job submitted to the lab's hfaxd goes out on modem A, whatever number
// it dials, and arrives on modem B, whose faxes the lab keeps as TIFF and
// PNG pages (received_faxes.h).
//
// The lab's folder holds the private spool's folders and:
//   iaxmodem/        iaxmodem's configuration, bound over /etc/iaxmodem
//   log/iaxmodem/    bound over /var/log/iaxmodem
//   received/        the faxes that arrived
// Every program runs in the spool's mount namespace, the modems in a
// network namespace of their own; each is recorded in run/ and stopped by
// that record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "qvfax/lab/lab_modems.h"
#include "qvfax/lab/private_spool.h"
#include "qvfax/lab/received_faxes.h"

namespace qvfax::lab {

struct ModemStatus {
    LabModem modem;
    bool running = false; // its iaxmodem and its faxgetty
    std::string state;    // as HylaFAX tells it: "Running and idle", "Sending job 3", ...
};

struct LabStatus {
    bool running = false; // every program of the lab
    std::uint16_t port = 0;
    std::vector<ModemStatus> modems;
    ReceivedFaxes received;
};

class FaxLab {
  public:
    // HylaFAX's word for a modem that is ready.
    static constexpr const char* IdleState = "Running and idle";

    explicit FaxLab(std::filesystem::path folder);

    // The files of the machine the lab needs, for requireMachine.
    static std::vector<RequiredFile> requirements();

    // Starts what does not run (after stopping what is left of a lab that
    // ran in part), and returns once both modems are idle and B is kept
    // from sending; says what it waits for through the callback. Returns
    // false when the whole lab was running already. Throws LabError,
    // having stopped what it started.
    bool start(const std::function<void(const std::string&)>& progress) const;
    // Stops every program of the lab by its record.
    void stop() const;
    // What runs, the modems' states and the faxes that arrived (kept in
    // received/ first).
    LabStatus status() const;

    const std::filesystem::path& folder() const { return spool_.folder(); }
    const PrivateSpool& spool() const { return spool_; }
    std::filesystem::path receivedFolder() const { return folder() / "received"; }

  private:
    std::filesystem::path iaxmodemFolder() const { return folder() / "iaxmodem"; }
    std::filesystem::path iaxmodemLogFolder() const { return spool_.logFolder() / "iaxmodem"; }
    void startModems() const;
    void awaitIdleModems() const;
    std::string modemState(const LabModem& modem) const;
    bool modemRunning(const LabModem& modem) const;

    PrivateSpool spool_;
};

} // namespace qvfax::lab
