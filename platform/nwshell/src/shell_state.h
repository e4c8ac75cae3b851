// netware.state: what the shell keeps for the next program (layout in
// nwshell/network.h). Each call reads the file afresh, so a change made by
// one program is seen by the next; each change is saved at once and
// atomically. Values that cannot be read are taken as their defaults
// (no preference, no capture).
#pragma once

#include <optional>
#include <string>

#include "nwshell/network.h"
#include "platform/ini_file.h"

namespace nwshell::detail {

class ShellState {
  public:
    // Nothing when the file exists but cannot be read.
    static std::optional<ShellState> read();
    // False when the file could not be replaced.
    bool save() const;

    BYTE preferredConnection() const;
    void setPreferredConnection(BYTE connection);

    DeviceCapture capture(int device) const;
    void setCapture(int device, const DeviceCapture& capture);

    std::optional<std::string> loginTime(const std::string& server) const;
    void setLoginTime(const std::string& server, const std::string& time);

  private:
    platform::IniFile ini_;
};

} // namespace nwshell::detail
