// A fresh workstation home for running `qvfax phonebook` as a user does,
// on a phonebook of its own (BOOK, a host path).
#pragma once

#include "qvfax_command_test.h"

class PhoneBookToolTest : public QvfaxCommandTest {
  protected:
    void SetUp() override {
        QvfaxCommandTest::SetUp();
        std::filesystem::create_directories(home / "books");
        book = (home / "books" / "Office.PBF").string();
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
    std::filesystem::path dataFile() const { return home / "books" / "Office.pbf"; }
    std::filesystem::path indexFile() const { return home / "books" / "Office.idx"; }

    std::string book;
};
