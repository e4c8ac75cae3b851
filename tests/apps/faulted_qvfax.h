// qvfax run as a user runs it, but inside a child process of the test,
// with faults of the platform armed before its command line runs: how a
// test makes the network's files, the phonebook's or a shell call fail
// under a whole command. The test links qvfax_host.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "child_process.h"
#include "platform/faults.h"
#include "qvfax/command_line/qvfax_program.h"
#include "run_program.h"
#include "scratch_folder.h"

struct FaultedRun {
    ProgramResult result; // exit status -1 when the child was killed
    // The calls that the armed faults failed (platform::observe::injectedFailures).
    int faultsMet = 0;
};

// qvfax --home HOME ARGUMENTS..., standard input empty.
inline FaultedRun qvfaxWithFaults(const std::filesystem::path& home,
                                  const std::vector<std::string>& arguments,
                                  const std::function<void()>& arm) {
    const ScratchFolder scratch("faulted");
    const std::filesystem::path out = scratch.path() / "out", err = scratch.path() / "err",
                                failures = scratch.path() / "failures";
    // What the test printed so far is not the child's to print again.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ChildProcess child([&](const ChildProcess::Step&) {
        const int input = ::open("/dev/null", O_RDONLY);
        const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || output < 0 || errors < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
            ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(errors, STDERR_FILENO) < 0) {
            return 125;
        }
        std::vector<std::string> words = {"qvfax", "--home", home.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<const char*> argv;
        for (const std::string& word : words) {
            argv.push_back(word.c_str());
        }
        argv.push_back(nullptr);
        const int failuresBefore = platform::observe::injectedFailures();
        arm();
        const int status = qvfax::runQvfax(static_cast<int>(words.size()), argv.data());
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        std::ofstream(failures) << platform::observe::injectedFailures() - failuresBefore;
        return status;
    });
    const ChildProcess::End end = child.finish();
    FaultedRun run;
    run.result.exitCode = end.killed ? -1 : end.status;
    run.result.out = readHostFile(out);
    run.result.err = readHostFile(err);
    std::ifstream(failures) >> run.faultsMet;
    return run;
}
