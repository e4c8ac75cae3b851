// qvfax phonebook import and export.
#include "phonebook_tool_fixture.h"

namespace {

TEST_F(PhoneBookToolTest, ExportedPersonsImportIntoAnotherPhoneBook) {
    run({"create"});
    run({"add-person", "--last", "Smith", "--first", "John", "--fax", "555", "--notes",
         "likes \"quotes\", commas"});
    run({"add-person", "--company", "Ärzte GmbH", "--fax", "777", "--use-company"});
    run({"add-group", "Sales"});
    run({"add-group", "Support"});
    run({"link", "3", "1", "2"});
    run({"link", "4", "1"});
    const std::string exported = run({"export"});
    EXPECT_EQ(exported, "last,first,company,notes,billing,fax-country,fax-area,fax,voice-country,"
                        "voice-area,voice,use-company,groups\n"
                        "Smith,John,,\"likes \"\"quotes\"\", commas\",,,,555,,,,no,Sales;Support\n"
                        ",,Ärzte GmbH,,,,,777,,,,yes,Sales\n");

    book = (home / "books" / "Copy.PBF").string();
    run({"create"});
    EXPECT_EQ(run({"import", file("people.csv", exported)}), "2\n");
    // Groups are made as the rows name them; a person added behind a group
    // moves the first group to the last ordinal.
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith, John\n4\tperson\tÄrzte GmbH\n"
                             "3\tgroup\t[Support]\n2\tgroup\t[Sales]\n");
    EXPECT_EQ(run({"export"}), exported);
    EXPECT_EQ(run({"check"}), "ok\n");
    const std::string written = (home / "out.csv").string();
    run({"export", written});
    EXPECT_EQ(readHostFile(written), exported);
}

TEST_F(PhoneBookToolTest, AGroupNamedTwiceInARowLinksEveryRowOnce) {
    run({"create"});
    EXPECT_EQ(run({"import", file("twice.csv", "last,fax,groups\nA,1,G;G\nB,2,G\n")}), "2\n");
    EXPECT_EQ(run({"members", "2"}), "1\tperson\tA\n3\tperson\tB\n");
    EXPECT_EQ(run({"check"}), "ok\n");

    run({"add-group", "Semi;colon"});
    const ProgramResult exported = tool({"export"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_NE(exported.err.find("group 4 \"Semi;colon\""), std::string::npos) << exported.err;
}

TEST_F(PhoneBookToolTest, AValueTooLongIsReportedWithItsLineAndNothingIsImported) {
    run({"create"});
    const std::string csv = "last,fax,groups\r\n"
                            "Fine,1,G\r\n" +
                            std::string(20, 'L') +
                            ",2,\r\n"
                            "Ok,\"" +
                            std::string(30, '9') + "\",\r\n";
    const ProgramResult imported = tool({"import", file("bad.csv", csv)});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_NE(imported.err.find("line 3: last"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("line 4: fax"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("nothing was imported"), std::string::npos) << imported.err;
    EXPECT_EQ(run({"list"}), "");

    struct Case {
        std::string csv;
        std::string message;
    };
    const Case cases[] = {
        {"last,color\nA,red\n", "line 1: unknown column \"color\""},
        {"last,fax\nA\n", "line 2: 1 values under 2 columns"},
        {"last,use-company\nA,maybe\n", "line 2: use-company must be yes, no or empty"},
        {"last\n\"open\n", "line 2: a quoted value never ends"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = tool({"import", file("case.csv", c.csv)});
        EXPECT_EQ(result.exitCode, 1) << c.csv;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(PhoneBookToolTest, ALongImportShowsItsProgress) {
    run({"create"});
    std::string csv = "last,fax,groups\n";
    for (int i = 0; i < 2500; ++i) {
        csv += "P" + std::to_string(i) + "," + std::to_string(i) + ",All\n";
    }
    const ProgramResult imported = tool({"import", file("many.csv", csv)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "2500\n");
    EXPECT_EQ(imported.err, "imported 1000 of 2500 persons\nimported 2000 of 2500 persons\n");
    const std::string members = run({"members", "2"});
    EXPECT_EQ(std::count(members.begin(), members.end(), '\n'), 2500);
    EXPECT_EQ(run({"check"}), "ok\n");
}

} // namespace
