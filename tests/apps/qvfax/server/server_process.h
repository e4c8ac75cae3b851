// qvfax server running in a process of its own for a test, until the
// object goes (killed then, as a crash would end it). What it says goes to
// server.log in the workstation home.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "child_process.h"

inline std::unique_ptr<ChildProcess> startQvfaxServer(const std::filesystem::path& home,
                                                      const std::string& interval) {
    const std::vector<std::string> arguments = {QVFAX_BINARY, "--home",     home.string(),
                                                "server",     "--interval", interval};
    const std::string log = (home / "server.log").string();
    return std::make_unique<ChildProcess>([arguments, log](const ChildProcess::Step&) {
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        return 127;
    });
}

// What the servers of the home said so far.
inline std::string qvfaxServerLog(const std::filesystem::path& home) {
    std::ifstream log(home / "server.log");
    return std::string(std::istreambuf_iterator<char>(log), {});
}
