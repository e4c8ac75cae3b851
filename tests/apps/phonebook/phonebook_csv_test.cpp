// qvfax phonebook import and export.
#include "phonebook_tool_fixture.h"

namespace {

struct Case {
    std::string csv;
    std::string message;
};

TEST_F(PhoneBookToolTest, ExportedPersonsImportIntoAnotherPhoneBook) {
    run({"create"});
    run({"add-person", "--last", "Smith", "--first", "John", "--fax", "555", "--notes",
         "likes \"quotes\", commas", "--billing", "Q\"7"});
    run({"add-person", "--company", "Ärzte GmbH", "--fax", "777", "--use-company"});
    run({"add-group", "Sales"});
    run({"add-group", "Support"});
    run({"link", "3", "1", "2"});
    run({"link", "4", "1"});
    const std::string exported = run({"export"});
    const std::string header = "id,last,first,company,notes,billing,fax-country,fax-area,fax,"
                               "voice-country,voice-area,voice,use-company,groups\n";
    EXPECT_EQ(exported,
              header +
                  "1,Smith,John,,\"likes \"\"quotes\"\", commas\",\"Q\"\"7\",,,555,,,,no,Sales;"
                  "Support\n"
                  "2,,,Ärzte GmbH,,,,,777,,,,yes,Sales\n");

    book = (home / "books" / "Copy.PBF").string();
    run({"create"});
    EXPECT_EQ(run({"import", file("people.csv", exported)}), "2 added, 0 updated, 0 removed\n");
    // Groups are made as the rows name them, and listed by name.
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith, John\n4\tperson\tÄrzte GmbH\n"
                             "2\tgroup\t[Sales]\n3\tgroup\t[Support]\n");
    // The same persons under the IDs of this phonebook.
    const std::string copied = run({"export"});
    EXPECT_EQ(copied,
              header +
                  "1,Smith,John,,\"likes \"\"quotes\"\", commas\",\"Q\"\"7\",,,555,,,,no,Sales;"
                  "Support\n"
                  "4,,,Ärzte GmbH,,,,,777,,,,yes,Sales\n");
    EXPECT_EQ(run({"check"}), "ok\n");
    const std::string written = (home / "out.csv").string();
    run({"export", written});
    EXPECT_EQ(readHostFile(written), copied);
}

TEST_F(PhoneBookToolTest, AGroupNamedTwiceInARowLinksEveryRowOnce) {
    run({"create"});
    EXPECT_EQ(run({"import", file("twice.csv", "last,fax,groups\nA,1,G;G\nB,2,G\n")}),
              "2 added, 0 updated, 0 removed\n");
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

    const Case cases[] = {
        {"last,LAST\nA,B\n", "line 1: column \"last\" given twice"},
        {"last,fax\nA\n", "line 2: 1 values under 2 columns"},
        {"last,use-company\nA,maybe\n", "line 2: use-company must be yes, no or empty"},
        {"last\n\"open\n", "line 2: a quoted value never ends"},
        // Lines are counted through a quoted line break and an empty line.
        {"last,memo\nA,\"two\nlines\"\n\nB,x,y\n", "line 5: 3 values under 2 columns"},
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
    EXPECT_EQ(imported.out, "2500 added, 0 updated, 0 removed\n");
    EXPECT_EQ(imported.err, "imported 1000 of 2500 persons\nimported 2000 of 2500 persons\n");
    const std::string members = run({"members", "2"});
    EXPECT_EQ(std::count(members.begin(), members.end(), '\n'), 2500);
    EXPECT_EQ(run({"check"}), "ok\n");
}

TEST_F(PhoneBookToolTest, AnImportThatWouldRunOutOfIdsWritesNothing) {
    // One group whose ID is near the top: 14 IDs are left above it.
    run({"create"});
    run({"add-group", "G"});
    std::string index = readHostFile(indexFile());
    std::string data = readHostFile(dataFile());
    const std::string id = {'\xF0', '\xFF'};
    index.replace(14 + 4, 2, id);
    data.replace(12 + 2, 2, id);
    data.replace(12 + 8, 2, id);
    writeHostFile(indexFile(), index);
    writeHostFile(dataFile(), data);
    std::string csv = "last,fax,groups\n";
    for (int i = 0; i < 13; ++i) {
        csv += "P" + std::to_string(i) + ",1,G\n";
    }
    const ProgramResult tooMany = tool({"import", file("many.csv", csv + "Late,1,New\n")});
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_NE(tooMany.err.find("the file needs 15 new IDs (14 persons, 1 new groups), and the "
                               "phonebook has 14 left"),
              std::string::npos)
        << tooMany.err;
    EXPECT_EQ(readHostFile(indexFile()), index);
    EXPECT_EQ(readHostFile(dataFile()), data);

    // Every ID that is left can be used.
    EXPECT_EQ(run({"import", file("fits.csv", csv + "Last,1,G\n")}),
              "14 added, 0 updated, 0 removed\n");
    const std::string members = run({"members", "65520"});
    EXPECT_EQ(std::count(members.begin(), members.end(), '\n'), 14);
    EXPECT_EQ(run({"check"}), "ok\n");

    // No ID is left, and none is needed for the rows that name a person.
    std::string update = "id,last,fax\n";
    for (unsigned id = 65521; id <= 65534; ++id) {
        update += std::to_string(id) + ",P,1\n";
    }
    EXPECT_EQ(run({"import", "--update", file("update.csv", update)}),
              "0 added, 14 updated, 0 removed\n");
    const ProgramResult oneMore =
        tool({"import", "--update", file("more.csv", update + ",New,2\n")});
    EXPECT_EQ(oneMore.exitCode, 1);
    EXPECT_NE(oneMore.err.find("the file needs 1 new IDs (1 persons, 0 new groups), and the "
                               "phonebook has 0 left"),
              std::string::npos)
        << oneMore.err;
}

TEST_F(PhoneBookToolTest, ExportEditImportChangesThePersonsWithoutDoublingThem) {
    run({"create"});
    run({"add-person", "--last", "Smith", "--fax", "1"});
    run({"add-person", "--last", "Jones", "--fax", "2"});
    run({"add-group", "Sales"});
    run({"link", "3", "1"});
    std::string csv = run({"export"});
    // The plain import would double the persons the rows name.
    const ProgramResult doubled = tool({"import", file("edit.csv", csv)});
    EXPECT_EQ(doubled.exitCode, 1);
    EXPECT_NE(doubled.err.find("line 2: person 1 is in the phonebook already: --update"),
              std::string::npos)
        << doubled.err;

    // Edited: Smith's number and groups, Jones as it was, a new row.
    csv = "ID,Last,Fax,Groups,Email\n1,Smith,111,Support,a@b\n2,Jones,2,,\n,Brown,3,Sales,\n";
    const ProgramResult updated = tool({"import", "--update", file("edit.csv", csv)});
    ASSERT_EQ(updated.exitCode, 0) << updated.err;
    EXPECT_EQ(updated.out, "1 added, 2 updated, 0 removed\n");
    EXPECT_EQ(updated.err,
              "qvfax: warning: line 1: skipped the unknown column \"Email\"; the "
              "columns are id, last, first, company, notes, billing, fax-country, "
              "fax-area, fax, voice-country, voice-area, voice, use-company, groups\n");
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith\n2\tperson\tJones\n5\tperson\tBrown\n"
                             "3\tgroup\t[Sales]\n4\tgroup\t[Support]\n");
    EXPECT_NE(run({"show", "1"}).find("fax: 111\n"), std::string::npos);
    EXPECT_EQ(run({"members", "3"}), "5\tperson\tBrown\n") << "Smith left Sales";
    EXPECT_EQ(run({"members", "4"}), "1\tperson\tSmith\n");

    // --replace: the persons no row names go.
    const ProgramResult replaced =
        tool({"import", "--replace", file("only.csv", "id;last;fax\n5;Brown;33\n")});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "0 added, 1 updated, 2 removed\n");
    EXPECT_EQ(run({"list"}), "5\tperson\tBrown\n3\tgroup\t[Sales]\n4\tgroup\t[Support]\n");
    EXPECT_EQ(run({"check"}), "ok\n");
    const ProgramResult unknown = tool({"import", "--update", file("x.csv", "id,last\n9,X\n")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("line 2: no person has the ID 9"), std::string::npos);
}

// An export imported again with --update writes nothing, as it changes
// nothing: the pair's files keep the time they were last written. A row
// edited in it is written.
TEST_F(PhoneBookToolTest, AnUnchangedExportImportedAgainWritesNothing) {
    run({"create"});
    run({"add-person", "--last", "Smith", "--fax", "1"});
    run({"add-person", "--last", "Jones", "--fax", "2"});
    run({"add-group", "Sales"});
    run({"link", "3", "1"});
    const std::string csv = run({"export"});
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::filesystem::path& written : {dataFile(), indexFile()}) {
        std::filesystem::last_write_time(written, longAgo);
    }
    EXPECT_EQ(run({"import", "--update", file("same.csv", csv)}),
              "0 added, 2 updated, 0 removed\n");
    EXPECT_EQ(std::filesystem::last_write_time(dataFile()), longAgo);
    EXPECT_EQ(std::filesystem::last_write_time(indexFile()), longAgo);

    std::string edited = csv;
    edited.replace(edited.find(",2,"), 3, ",22,");
    EXPECT_EQ(run({"import", "--update", file("edited.csv", edited)}),
              "0 added, 2 updated, 0 removed\n");
    EXPECT_NE(std::filesystem::last_write_time(dataFile()), longAgo);
    EXPECT_NE(run({"show", "2"}).find("fax: 22\n"), std::string::npos);
    EXPECT_EQ(run({"members", "3"}), "1\tperson\tSmith\n");
    EXPECT_EQ(run({"check"}), "ok\n");
}

TEST_F(PhoneBookToolTest, SemicolonsAndTextThatIsNotUtf8AreRecognised) {
    run({"create"});
    // As a spreadsheet writes it in many countries: ";" between the values,
    // the text in code page 1252 ("Müller" with one byte for the ü).
    const ProgramResult imported =
        tool({"import", file("ansi.csv", "Last;First;Fax;Groups\r\nM\xFCller;Ren\xE9;1;"
                                         "\"A;B\"\r\n")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.err.find("is not UTF-8; read as text in the workstation's ANSI code page"),
              std::string::npos)
        << imported.err;
    EXPECT_EQ(run({"list"}), "1\tperson\tMüller, René\n2\tgroup\t[A]\n3\tgroup\t[B]\n");

    // UTF-8 of three bytes led by 0xE0 ("क", U+0915), which the code pages
    // lack: taken as UTF-8, not read as ANSI.
    const ProgramResult devanagari =
        tool({"import", "--lossy", file("utf8.csv", "last,fax\nKapoor \xE0\xA4\x95,1\n")});
    ASSERT_EQ(devanagari.exitCode, 0) << devanagari.err;
    EXPECT_EQ(devanagari.err.find("ANSI"), std::string::npos) << devanagari.err;
    EXPECT_NE(run({"list"}).find("\tperson\tKapoor ?\n"), std::string::npos);

    const Case refusals[] = {
        {"\xFF\xFEl\0a\0s\0t\0\n\0", "is UTF-16 text; save it as UTF-8 CSV"},
        {"last\n\x81\x8D\n", "is neither UTF-8 text nor text in the workstation's ANSI code page"},
    };
    for (const Case& c : refusals) {
        const ProgramResult refused = tool({"import", file("odd.csv", c.csv)});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    }
}

} // namespace
