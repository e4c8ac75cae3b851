// qvfax print as a user runs it, keeping the phonebook in the editing
// dialogs on the way: a person added from the typed recipient, a group of
// three made from the selected lines, picked and faxed; the phonebook
// tools then find both sides of every link in place.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "scratch_folder.h"

namespace {

class PrintRoadsTest : public ::testing::Test {
  protected:
    ProgramResult qvfax(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--home", home.string()});
        return runProgram(QVFAX_BINARY, arguments);
    }
    std::string file(const std::string& name, const std::string& content) {
        const std::filesystem::path path = home / name;
        writeHostFile(path, content);
        return path.string();
    }

    const ScratchFolder scratch{"phonebook-dialogs"};
    const std::filesystem::path home = scratch.path();
};

TEST_F(PrintRoadsTest, APersonAndAGroupMadeInTheDialogsReachTheFaxAndThePhoneBook) {
    ASSERT_EQ(
        qvfax({"phonebook", "add-person", "--last", "Adams", "--first", "Ann", "--fax", "5550101"})
            .exitCode,
        0);
    ASSERT_EQ(
        qvfax({"phonebook", "add-person", "--last", "Baker", "--first", "Bob", "--fax", "5550202"})
            .exitCode,
        0);
    const std::string script = file("group.script", R"(
type 202 "Carter"
type 201 "Cy"
type 309 "5550303"
click 207
expect dialog "Add Entry"
click 1
expect selected 206 "Carter, Cy"
select+ 206 "Adams, Ann"
select+ 206 "Baker, Bob"
click 406
answer "Yes"
type 403 "Three"
click 1
click 406
combo 406 "Three"
expect items 402 "Adams, Ann" "Baker, Bob" "Carter, Cy"
click 1
expect selected 206 "[Three]"
click 1
)");
    const ProgramResult printed =
        qvfax({"--ui", "script:" + script, "print", file("letter.txt", "Dear all,\n")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.err, "");

    const ProgramResult listed = qvfax({"phonebook", "list"});
    EXPECT_EQ(listed.out, "1\tperson\tAdams, Ann\n2\tperson\tBaker, Bob\n3\tperson\tCarter, Cy\n"
                          "4\tgroup\t[Three]\n");
    const ProgramResult checked = qvfax({"phonebook", "check"});
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    const ProgramResult members = qvfax({"phonebook", "members", "4"});
    EXPECT_EQ(members.exitCode, 0) << members.err;
    for (const char* name : {"Adams, Ann", "Baker, Bob", "Carter, Cy"}) {
        EXPECT_NE(members.out.find(name), std::string::npos) << members.out;
    }
    const ProgramResult queued = qvfax({"queue", "list"});
    EXPECT_NE(queued.out.find("to \"Ann Adams\" 5550101, \"Bob Baker\" 5550202, \"Cy Carter\" "
                              "5550303"),
              std::string::npos)
        << queued.out;
}

} // namespace
