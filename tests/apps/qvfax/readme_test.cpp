// The README is the user's manual: its shell examples, pasted in order
// into a fresh folder with a fresh workstation home, all succeed without a
// word on stderr. `./run` and `qvfax` both run the program under test; the
// lines that build or test the tree itself (./test, cmake, ctest, scripts/)
// and those that need a person at a terminal (--ui terminal) are left out.
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_workstation.h"

namespace {

bool buildsTheTree(const std::string& line) {
    for (const char* start : {"./test", "cmake ", "ctest ", "(cd build", "scripts/", "sudo "}) {
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return line.find("--ui terminal") != std::string::npos;
}

// The commands of the ```sh blocks, in order; a line ending in "\" goes on.
std::vector<std::string> readmeCommands(const std::string& readme) {
    std::vector<std::string> commands;
    std::istringstream lines(readme);
    bool inBlock = false;
    std::string command;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock && line == "```sh";
            continue;
        }
        if (!inBlock) {
            continue;
        }
        if (!line.empty() && line.back() == '\\') {
            command += line.substr(0, line.size() - 1);
            continue;
        }
        command += line;
        if (command.find_first_not_of(' ') != std::string::npos && !buildsTheTree(command)) {
            commands.push_back(command);
        }
        command.clear();
    }
    return commands;
}

TEST(Readme, EveryExampleWorksOnAFreshHomeWhenPastedInOrder) {
    const char* source = std::getenv("QVFAX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string readme = readHostFile(std::filesystem::path(source) / "README.md");
    const std::vector<std::string> commands = readmeCommands(readme);
    ASSERT_GT(commands.size(), 10u);

    const ScratchFolder scratch("readme");
    const std::filesystem::path& folder = scratch.path();
    std::filesystem::create_directories(folder / "bin");
    for (const char* name : {"run", "bin/qvfax"}) {
        writeHostFile(folder / name, std::string("#!/bin/sh\nexec ") + QVFAX_BINARY + " \"$@\"\n");
        std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
    }
    std::filesystem::copy_file(std::filesystem::path(source) / "README.md", folder / "README.md");
    const std::string prelude = "cd '" + folder.string() + "' && export PATH='" +
                                (folder / "bin").string() + "':\"$PATH\" QVFAX_HOME='" +
                                (folder / "home").string() + "' && ";
    for (const std::string& command : commands) {
        const ProgramResult result = runProgram("bash", {"-c", prelude + command});
        EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.err;
        EXPECT_EQ(result.err, "") << command;
    }
}

} // namespace
