// A fresh workstation home for running `qvfax phonebook` as a user does.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_workstation.h"

class PhoneBookToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qvfax-phonebook-XXXXXX";
        home = mkdtemp(pattern);
        std::filesystem::create_directories(home / "books");
        book = (home / "books" / "Office.PBF").string();
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    ProgramResult qvfax(std::vector<std::string> arguments, const std::string& input = "") {
        arguments.insert(arguments.begin(), {"--home", home.string()});
        return runProgram(QVFAX_BINARY, arguments, input);
    }
    // qvfax phonebook --book BOOK ARGUMENTS...
    ProgramResult tool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"phonebook", "--book", book});
        return qvfax(arguments);
    }
    // The tool's standard output; the test fails when it did not succeed.
    std::string run(std::vector<std::string> arguments) {
        const ProgramResult result = tool(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments.front() << ": " << result.err;
        return result.out;
    }
    std::string file(const std::string& name, const std::string& content) {
        const std::filesystem::path path = home / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::filesystem::path dataFile() const { return home / "books" / "Office.pbf"; }
    std::filesystem::path indexFile() const { return home / "books" / "Office.idx"; }

    std::filesystem::path home;
    std::string book;
};
