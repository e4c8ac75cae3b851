// A keystroke in the addressing dialog on the terminal, timed beside the
// terminal drawing the dialog once: qvfax runs `print` with the terminal
// desktop on a pseudo-terminal, the destination list gets the focus
// (Alt+D), and then, in turns, the terminal is resized (the desktop draws
// the whole dialog once for the new size) and Down is pressed (the caret
// and the selection move one line, the dialog shows that person in its
// fields and the desktop draws what changed).
//
// Each figure is the processor time qvfax spent from the input to the
// moment it waits for the next (the kernel's account of the process,
// /proc/PID/schedstat), so a loaded machine makes it wait longer but not
// work longer. The program waits when it sleeps, writes nothing more and
// its processor time stays as it is for a while.
//
// Usage: keystroke_redraw QVFAX HOME FILE [ROUNDS]
//   QVFAX   the qvfax binary; HOME a workstation home with its phonebook;
//   FILE    the document to print; ROUNDS turns of each (default 15).
// Prints the median of each and their ratio.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned short Columns = 100;
constexpr unsigned short Rows = 40;
// How long the program must sleep without output and without running
// before it counts as waiting for input.
constexpr auto Quiet = std::chrono::milliseconds(30);
constexpr auto GiveUp = std::chrono::seconds(60);

struct Child {
    pid_t pid = -1;
    int master = -1;
};

// The processor time of the process so far, in nanoseconds.
long long processorTime(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    stat >> ns;
    return ns;
}

// The state letter of /proc/PID/stat: R running, S sleeping ...
char state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : '?';
}

// Reads what the program wrote until it waits for input; its processor
// time then.
long long waitForInput(const Child& child) {
    const auto started = Clock::now();
    auto lastChange = Clock::now();
    long long lastTime = processorTime(child.pid);
    char buffer[65536];
    while (Clock::now() - started < GiveUp) {
        pollfd ready{child.master, POLLIN, 0};
        if (::poll(&ready, 1, 2) > 0) {
            const ssize_t n = ::read(child.master, buffer, sizeof buffer);
            if (n <= 0) {
                return -1; // the program ended
            }
            lastChange = Clock::now();
            continue;
        }
        const long long now = processorTime(child.pid);
        if (now != lastTime || state(child.pid) != 'S') {
            lastTime = now;
            lastChange = Clock::now();
            continue;
        }
        if (Clock::now() - lastChange >= Quiet) {
            return now;
        }
    }
    return -1;
}

Child start(const char* qvfax, const char* home, const char* file) {
    winsize size{};
    size.ws_col = Columns;
    size.ws_row = Rows;
    Child child;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(qvfax, qvfax, "--home", home, "--ui", "terminal", "print", file,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

void send(const Child& child, const std::string& bytes) {
    if (::write(child.master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror("write");
    }
}

void resize(const Child& child, unsigned short columns) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = Rows;
    ::ioctl(child.master, TIOCSWINSZ, &size);
}

double medianMs(std::vector<long long> ns) {
    std::sort(ns.begin(), ns.end());
    return static_cast<double>(ns[ns.size() / 2]) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: keystroke_redraw QVFAX HOME FILE [ROUNDS]\n";
        return 2;
    }
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 15;
    const Child child = start(argv[1], argv[2], argv[3]);
    if (child.pid < 0) {
        std::perror("forkpty");
        return 1;
    }
    long long before = waitForInput(child);
    send(child, "\x1b"
                "d"); // Alt+D: the destination list
    before = waitForInput(child);
    std::vector<long long> draws;
    std::vector<long long> keys;
    for (int round = 0; round < rounds && before >= 0; ++round) {
        resize(child, round % 2 == 0 ? Columns + 1 : Columns);
        long long after = waitForInput(child);
        draws.push_back(after - before);
        before = after;
        send(child, "\x1bOB"); // Down, as xterm sends it in keypad mode
        after = waitForInput(child);
        keys.push_back(after - before);
        before = after;
    }
    send(child, "\x1b");
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(child.pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (::waitpid(child.pid, &status, WNOHANG) == 0) {
        ::kill(child.pid, SIGTERM);
        ::waitpid(child.pid, &status, 0);
    }
    if (before < 0 || draws.empty()) {
        std::cerr << "keystroke_redraw: qvfax ended or never waited for input\n";
        return 1;
    }
    const double draw = medianMs(draws);
    const double key = medianMs(keys);
    std::printf("| draw the dialog once | %.2f ms |\n| Down in the list | %.2f ms |\n"
                "| ratio | %.2fx |\n",
                draw, key, key / draw);
    return 0;
}
