// Runs a program of the build on a pseudo-terminal of its own, which is its
// controlling terminal as a terminal window's is (so Ctrl+C is the
// terminal's interrupt there), and types keys as a person does: each key
// once the screen has shown the text it waits for.
#pragma once

#include <string>
#include <vector>

struct TerminalKeys {
    std::string waitFor; // a text of what the program wrote ("" types at once)
    std::string keys;    // the bytes the terminal sends
};

struct TerminalRun {
    int exitCode = -1;     // 128 + the signal when a signal ended the program
    std::string shown;     // everything the program wrote to the terminal
    bool timedOut = false; // a text waited for never came; the program was killed
};

// Reads what the master side `master` of a pseudo-terminal gets until
// `shown` holds `wanted` after position `from`, the terminal closes, or
// nothing comes for `limit` milliseconds: whether `wanted` came (for ""
// wanted, whether the terminal closed).
bool readTerminalUntil(int master, std::string& shown, const std::string& wanted,
                       std::size_t from = 0, int limit = 20000);

// `environment` adds NAME=VALUE settings (TERM=xterm ...) to the test's own.
TerminalRun runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment,
                          const std::vector<TerminalKeys>& keys, int columns = 80, int rows = 24);
