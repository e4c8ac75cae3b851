// netware.state: what the shell keeps for the next program (layout in
// nwshell/network.h). Each call reads the file afresh, so a change made by
// one program is seen by the next; each change is saved at once and
// atomically, and made under the state's lock, so that two programs that
// change it at once never lose one of the changes. Values that cannot be
// read are taken as their defaults (no preference, no capture); a file that
// cannot be read or written, or a lock that cannot be taken, is noted as a
// failure of the network's files (Network::fileFailures).
#pragma once

#include <optional>
#include <string>

#include "nwshell/network.h"
#include "platform/ini_file.h"

namespace nwshell::detail {

// Holds netware.state.lock in the home (a POSIX record lock of its own open
// file description) while it lives: a change of the state is read, made and
// saved by one program at a time.
class StateLock {
  public:
    StateLock() = default;
    StateLock(StateLock&& other) noexcept;
    StateLock& operator=(StateLock&& other) noexcept;
    ~StateLock();
    // Waits for the lock; false when the lock file cannot be used.
    bool take();

  private:
    int descriptor_ = -1;
};

class ShellState {
  public:
    // Nothing when the file exists but cannot be read.
    static std::optional<ShellState> read();
    // The state read for a change: it holds the state's lock until it goes,
    // so no other program changes the state between the read and the save.
    static std::optional<ShellState> readToChange();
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
    StateLock lock_;
};

} // namespace nwshell::detail
