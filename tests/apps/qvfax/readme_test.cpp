// The README is the user's manual: its shell examples, pasted in order
// into a fresh folder with a fresh workstation home, all succeed without a
// word on stderr. `./run` and `qvfax` both run the program under test; the
// lines that build or test the tree itself (./test, cmake, ctest, scripts/)
// and those that need a person at a terminal (--ui terminal) are left out.
//
// The first command faxes the letter of docs/ through the home's fax lab,
// which it starts (as root; else the job stays queued and it says so),
// with its progress on stderr: the fax arrives with its page, and the test
// stops the lab at its end.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_program.h"
#include "temp_workstation.h"

namespace {

namespace fs = std::filesystem;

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

// The lab that the first command starts in the home, stopped when the
// test ends (also when it fails on the way).
class HomeLab {
  public:
    explicit HomeLab(fs::path home) : home_(std::move(home)) {}
    ~HomeLab() {
        if (!fs::exists(home_ / "lab")) {
            return;
        }
        const ProgramResult stopped = qvfax({"lab", "stop"});
        EXPECT_EQ(stopped.exitCode, 0) << stopped.err;
        const nlohmann::json status = nlohmann::json::parse(qvfax({"lab", "status", "--json"}).out);
        EXPECT_FALSE(status.at("running").get<bool>()) << status.dump();
        EXPECT_TRUE(status.at("server").is_null()) << status.dump();
    }
    HomeLab(const HomeLab&) = delete;
    HomeLab& operator=(const HomeLab&) = delete;

    ProgramResult qvfax(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--home", home_.string()});
        return runProgram(QVFAX_BINARY, arguments);
    }

  private:
    fs::path home_;
};

// The README's fax that goes out: `send --wait` on a home without a fax
// server.
bool sendsThroughTheLab(const std::string& command) {
    return command.find(" send ") != std::string::npos &&
           command.find(" --wait ") != std::string::npos;
}

// The width a PNG file's header gives, 0 for a file that is no PNG.
std::uint32_t pngWidth(const fs::path& file) {
    const std::string bytes = readHostFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return 0;
    }
    std::uint32_t width = 0;
    for (int at = 16; at < 20; ++at) {
        width = width << 8 | static_cast<unsigned char>(bytes[at]);
    }
    return width;
}

void expectFaxArrived(const ProgramResult& result, const HomeLab& lab) {
    if (::geteuid() != 0) {
        // The lab needs root: the job is queued, and the user told why.
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("FS1/FAXQ/1 stays queued, not sent"), std::string::npos)
            << result.err;
        return;
    }
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("queued as FS1/FAXQ/1"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("starting the fax lab"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("qvfax lab stop stops it"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("done: 1 page"), std::string::npos) << result.err;

    const ProgramResult status = lab.qvfax({"lab", "status", "--json"});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    const nlohmann::json received = nlohmann::json::parse(status.out).at("received");
    ASSERT_EQ(received.size(), 1u) << status.out;
    EXPECT_EQ(received[0]["pages"], 1) << status.out;
    // What the command printed is where the pages are.
    const std::string tiff = received[0]["tiff"];
    EXPECT_NE(result.out.find("The fax arrived at the fax lab: " + tiff), std::string::npos)
        << result.out;
    ASSERT_EQ(received[0]["pictures"].size(), 1u) << status.out;
    const std::string picture = received[0]["pictures"][0];
    EXPECT_NE(result.out.find("  " + picture + "\n"), std::string::npos) << result.out;
    EXPECT_EQ(pngWidth(picture), 1728u) << picture;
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
    for (const char* name : {"README.md", "docs/letter.txt"}) {
        std::filesystem::create_directories((folder / name).parent_path());
        std::filesystem::copy_file(std::filesystem::path(source) / name, folder / name);
    }
    const std::string prelude = "cd '" + folder.string() + "' && export PATH='" +
                                (folder / "bin").string() + "':\"$PATH\" QVFAX_HOME='" +
                                (folder / "home").string() + "' && ";
    ASSERT_TRUE(sendsThroughTheLab(commands.front())) << commands.front();
    const HomeLab lab(folder / "home");
    for (const std::string& command : commands) {
        const ProgramResult result = runProgram("bash", {"-c", prelude + command});
        if (sendsThroughTheLab(command)) {
            SCOPED_TRACE(command);
            expectFaxArrived(result, lab);
            continue;
        }
        EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.err;
        EXPECT_EQ(result.err, "") << command;
    }
}

} // namespace
