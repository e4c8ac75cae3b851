// netware.state, read and written through the workstation's INI files.
#include "shell_state.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "nwshell/shell.h"
#include "platform/session.h"
#include "shell_internal.h"

namespace nwshell::detail {
namespace {

std::filesystem::path stateFile() {
    return platform::workstationHome() / "netware.state";
}

std::string deviceSection(int device) {
    return "LPT" + std::to_string(device + 1);
}

// A whole decimal or hexadecimal number within [0, limit]; nothing else.
std::optional<unsigned long> number(const std::optional<std::string>& text, int base,
                                    unsigned long limit) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    unsigned long value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value, base);
    if (error != std::errc() || stop != end || value > limit) {
        return std::nullopt;
    }
    return value;
}

std::string hexId(DWORD id) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    return text;
}

} // namespace

StateLock::StateLock(StateLock&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
}

StateLock& StateLock::operator=(StateLock&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

StateLock::~StateLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_); // the lock goes with it
    }
}

bool StateLock::take() {
    const std::filesystem::path file = platform::workstationHome() / "netware.state.lock";
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool locked = descriptor_ >= 0;
    while (locked && ::fcntl(descriptor_, F_OFD_SETLKW, &lock) != 0) {
        locked = errno == EINTR;
    }
    if (!locked) {
        noteFileFailure(file.string() + ": cannot be used (" + std::strerror(errno) + ")");
    }
    return locked;
}

std::optional<ShellState> ShellState::readToChange() {
    StateLock lock;
    if (!lock.take()) {
        return std::nullopt;
    }
    std::optional<ShellState> state = read();
    if (state) {
        state->lock_ = std::move(lock);
    }
    return state;
}

std::optional<ShellState> ShellState::read() {
    ShellState state;
    std::string error;
    if (!state.ini_.load(stateFile(), error)) {
        noteFileFailure(error);
        return std::nullopt;
    }
    return state;
}

bool ShellState::save() const {
    std::string error;
    if (!ini_.save(stateFile(), error)) {
        noteFileFailure(error);
        return false;
    }
    return true;
}

BYTE ShellState::preferredConnection() const {
    return static_cast<BYTE>(
        number(ini_.get("Shell", "Preferred"), 10, NW_MAX_CONNECTIONS).value_or(0));
}

void ShellState::setPreferredConnection(BYTE connection) {
    ini_.set("Shell", "Preferred", std::to_string(connection));
}

DeviceCapture ShellState::capture(int device) const {
    const std::string section = deviceSection(device);
    DeviceCapture capture;
    const auto connection = number(ini_.get(section, "Connection"), 10, NW_MAX_CONNECTIONS);
    const auto queue = number(ini_.get(section, "Queue"), 16, 0xFFFFFFFF);
    if (!connection || *connection == 0 || !queue) {
        return capture;
    }
    capture.connection = static_cast<BYTE>(*connection);
    capture.queueId = static_cast<DWORD>(*queue);
    capture.queued = true;
    capture.started = number(ini_.get(section, "Started"), 10, 1).value_or(0) == 1;
    return capture;
}

void ShellState::setCapture(int device, const DeviceCapture& capture) {
    const std::string section = deviceSection(device);
    if (!capture.queued) {
        ini_.removeSection(section);
        return;
    }
    ini_.set(section, "Connection", std::to_string(capture.connection));
    ini_.set(section, "Queue", hexId(capture.queueId));
    ini_.set(section, "Started", capture.started ? "1" : "0");
}

std::optional<std::string> ShellState::loginTime(const std::string& server) const {
    return ini_.get("Logins", server);
}

void ShellState::setLoginTime(const std::string& server, const std::string& time) {
    ini_.set("Logins", server, time);
}

} // namespace nwshell::detail
