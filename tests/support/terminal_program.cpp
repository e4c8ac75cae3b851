// runOnTerminal; see terminal_program.h. The program runs under forkpty;
// the test reads what it writes until the text of the next key has come
// (after the text the key before waited for), writes the key, and at the end reads until the
// program closes the terminal and waits for it.
#include "terminal_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

bool readTerminalUntil(int master, std::string& shown, const std::string& wanted, std::size_t from,
                       int limit) {
    while (wanted.empty() || shown.find(wanted, from) == std::string::npos) {
        struct pollfd ready {
            master, POLLIN, 0
        };
        if (::poll(&ready, 1, limit) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return wanted.empty(); // the program closed the terminal
        }
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

TerminalRun runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment,
                          const std::vector<TerminalKeys>& keys, int columns, int rows) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    TerminalRun run;
    if (child < 0) {
        return run;
    }
    if (child == 0) {
        for (const std::string& setting : environment) {
            putenv(const_cast<char*>(setting.c_str()));
        }
        unsetenv("LINES");
        unsetenv("COLUMNS");
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    std::size_t from = 0;
    for (const TerminalKeys& key : keys) {
        if (!readTerminalUntil(master, run.shown, key.waitFor, from)) {
            run.timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        // The next key's text is looked for after this one's: what came
        // with it in the same read counts.
        from = run.shown.find(key.waitFor, from) + key.waitFor.size();
        if (::write(master, key.keys.data(), key.keys.size()) < 0) {
            break;
        }
    }
    if (!run.timedOut && !readTerminalUntil(master, run.shown, "", run.shown.size())) {
        run.timedOut = true;
        ::kill(child, SIGKILL);
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
