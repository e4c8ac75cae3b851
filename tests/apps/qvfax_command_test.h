// qvfax run as a user runs it, on a fresh workstation home of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_workstation.h"

// On a test fixture of its own (Base), or a plain test.
template <typename Base = ::testing::Test> class QvfaxCommandsOn : public Base {
  protected:
    // qvfax --home HOME ARGUMENTS...
    ProgramResult qvfax(std::vector<std::string> arguments, const std::string& input = "") {
        arguments.insert(arguments.begin(), {"--home", home.string()});
        return runProgram(QVFAX_BINARY, arguments, input);
    }
    // The command's standard output; the test fails when it did not succeed.
    std::string succeeds(const std::vector<std::string>& arguments, const std::string& input = "") {
        const ProgramResult result = qvfax(arguments, input);
        EXPECT_EQ(result.exitCode, 0) << arguments.front() << ": " << result.err;
        return result.out;
    }
    // A file in the home; its host path.
    std::string file(const std::string& name, const std::string& content) {
        const std::filesystem::path path = home / name;
        writeHostFile(path, content);
        return path.string();
    }

    const ScratchFolder scratch{"command"};
    const std::filesystem::path home = scratch.path();
};

using QvfaxCommandTest = QvfaxCommandsOn<>;
