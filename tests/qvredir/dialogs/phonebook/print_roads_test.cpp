// qvfax print as a user runs it, keeping the phonebook in the editing
// dialogs on the way: a person added from the typed recipient, a group of
// three made from the selected lines, picked and faxed; the phonebook
// tools then find both sides of every link in place.
#include "qvfax_command_test.h"

namespace {

using PrintRoadsTest = QvfaxCommandTest;

TEST_F(PrintRoadsTest, APersonAndAGroupMadeInTheDialogsReachTheFaxAndThePhoneBook) {
    succeeds({"phonebook", "add-person", "--last", "Adams", "--first", "Ann", "--fax", "5550101"});
    succeeds({"phonebook", "add-person", "--last", "Baker", "--first", "Bob", "--fax", "5550202"});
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

    EXPECT_EQ(succeeds({"phonebook", "list"}),
              "1\tperson\tAdams, Ann\n2\tperson\tBaker, Bob\n3\tperson\tCarter, Cy\n"
              "4\tgroup\t[Three]\n");
    succeeds({"phonebook", "check"});
    const std::string members = succeeds({"phonebook", "members", "4"});
    for (const char* name : {"Adams, Ann", "Baker, Bob", "Carter, Cy"}) {
        EXPECT_NE(members.find(name), std::string::npos) << members;
    }
    const std::string queued = succeeds({"queue", "list"});
    EXPECT_NE(queued.find("to \"Ann Adams\" 5550101, \"Bob Baker\" 5550202, \"Cy Carter\" "
                          "5550303"),
              std::string::npos)
        << queued;
}

} // namespace
