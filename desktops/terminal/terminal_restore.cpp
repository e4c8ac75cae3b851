// Giving the terminal back on a fatal signal. A handler may only use
// async-signal-safe calls, so everything it needs (descriptor, modes, the
// bytes that leave full-screen mode) is prepared when the terminal is
// taken: it writes the bytes, sets the modes, puts the handler that was
// there before back and raises the signal again, so the process ends (or
// goes on) as it would have without us. Job control (SIGTSTP) and window
// size changes (SIGWINCH) stay with curses, which handles them itself.
#include <algorithm>
#include <csignal>
#include <cstring>

#include <termios.h>
#include <unistd.h>

#include "terminal_screen.h"

namespace desktops {
namespace {

constexpr int fatalSignals[] = {SIGINT,  SIGTERM, SIGQUIT, SIGHUP, SIGABRT,
                                SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
constexpr std::size_t signalCount = sizeof fatalSignals / sizeof fatalSignals[0];

struct Restore {
    volatile sig_atomic_t armed = 0;
    int fd = -1;
    struct termios modes {};
    char leave[256] = {};
    std::size_t leaveLength = 0;
    struct sigaction previous[signalCount] = {};
};

Restore restore;

void restoreTerminal() {
    if (restore.armed == 0) {
        return;
    }
    restore.armed = 0;
    std::size_t written = 0;
    while (written < restore.leaveLength) {
        const ssize_t n =
            ::write(restore.fd, restore.leave + written, restore.leaveLength - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::tcsetattr(restore.fd, TCSANOW, &restore.modes);
}

extern "C" void restoreAndRaise(int signal) {
    restoreTerminal();
    for (std::size_t i = 0; i < signalCount; ++i) {
        if (fatalSignals[i] == signal) {
            ::sigaction(signal, &restore.previous[i], nullptr);
        }
    }
    ::raise(signal);
}

} // namespace

void armRestore(int fd, const struct termios& modes, const std::string& leaveSequence) {
    disarmRestore();
    restore.fd = fd;
    restore.modes = modes;
    restore.leaveLength = std::min(leaveSequence.size(), sizeof restore.leave);
    std::memcpy(restore.leave, leaveSequence.data(), restore.leaveLength);
    struct sigaction action {};
    action.sa_handler = restoreAndRaise;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < signalCount; ++i) {
        ::sigaction(fatalSignals[i], &action, &restore.previous[i]);
    }
    restore.armed = 1;
}

void disarmRestore() {
    if (restore.armed == 0) {
        return;
    }
    restore.armed = 0;
    for (std::size_t i = 0; i < signalCount; ++i) {
        ::sigaction(fatalSignals[i], &restore.previous[i], nullptr);
    }
}

} // namespace desktops
