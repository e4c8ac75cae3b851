// qvfax phonebook import of the contacts people already have (vCard files,
// the CSV exports of mail programs, any CSV with --map), and export as
// vCard. The samples in fixtures/ are written in the formats' published
// shapes: vCard 2.1 as Outlook and telephones write it (bare types,
// quoted-printable, a CHARSET per value, base64 photos, a nested AGENT
// card), 3.0 and 4.0 as address books write them, and the CSV exports
// with the column names of their programs.
#include <sstream>

#include "phonebook_tool_fixture.h"

namespace {

const std::filesystem::path Fixtures = PHONEBOOK_FIXTURES;

const std::string Header = "id,last,first,company,notes,billing,fax-country,fax-area,fax,"
                           "voice-country,voice-area,voice,use-company,groups\n";

class ContactsTest : public PhoneBookToolTest {
  protected:
    void SetUp() override {
        PhoneBookToolTest::SetUp();
        run({"create"});
    }
    static std::string fixture(const std::string& name) { return (Fixtures / name).string(); }
    // The phonebook's own CSV without the id column, which numbers the
    // persons of one phonebook only.
    std::string personsWithoutIds() {
        std::string persons;
        std::istringstream lines(run({"export"}));
        for (std::string line; std::getline(lines, line);) {
            persons += line.substr(line.find(',') + 1) + "\n";
        }
        return persons;
    }
};

// A row of the phonebook's own CSV makes a person as add-person does, so it
// is refused where add-person refuses: without a fax number, and without a
// last name, first name or company (an empty line in every list).
TEST_F(ContactsTest, ImportRefusesTheRowsThatAddPersonRefuses) {
    const std::string csv = file("people.csv", "last,company,fax\n"
                                               "Smith,,5551234\n"
                                               "Jones,,\n"
                                               ",,5550000\n"
                                               ",ACME,5559999\n");
    const ProgramResult refused = tool({"import", csv});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "qvfax: line 3: Needs a fax number in order to be defined.\n"
                           "line 4: Needs a last name, first name or company in order to be "
                           "defined.\n"
                           "nothing was imported (--skip-invalid imports the other rows)\n");
    EXPECT_EQ(run({"list"}), "");

    const ProgramResult skipping = tool({"import", "--skip-invalid", csv});
    ASSERT_EQ(skipping.exitCode, 0) << skipping.err;
    EXPECT_EQ(skipping.out, "2 added, 0 updated, 0 removed, 2 skipped\n"
                            "skipped line 3: Needs a fax number in order to be defined.\n"
                            "skipped line 4: Needs a last name, first name or company in order "
                            "to be defined.\n");
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith\n2\tperson\tACME\n");
    // Other faults of a row are skipped alike, and a file without any is
    // imported as before, with nothing skipped.
    const ProgramResult tooLong =
        tool({"import", "--skip-invalid",
              file("long.csv", "last,fax\n" + std::string(20, 'L') + ",1\nShort,2\n")});
    ASSERT_EQ(tooLong.exitCode, 0) << tooLong.err;
    EXPECT_EQ(tooLong.out.substr(0, tooLong.out.find('\n')),
              "1 added, 0 updated, 0 removed, 1 skipped");
    EXPECT_NE(tooLong.out.find("skipped line 2: last \"LLLL"), std::string::npos) << tooLong.out;

    // A row that changes a person is judged by the columns it has: a column
    // it lacks keeps what the person holds.
    struct Case {
        std::string csv;
        std::string error; // empty: updated
    };
    const Case updates[] = {
        {"id,notes\n1,prefers fax\n", ""},
        {"id,last,company\n2,,ACME Ltd\n", ""},
        {"id,fax\n1,\n", "line 2: Needs a fax number in order to be defined."},
        {"id,last,first,company\n2,,,\n", "line 2: Needs a last name, first name or company"},
    };
    for (const Case& c : updates) {
        SCOPED_TRACE(c.csv);
        const ProgramResult updated = tool({"import", "--update", file("update.csv", c.csv)});
        EXPECT_EQ(updated.exitCode, c.error.empty() ? 0 : 1) << updated.err;
        EXPECT_NE(updated.err.find(c.error), std::string::npos) << updated.err;
    }
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith\n2\tperson\tACME Ltd\n3\tperson\tShort\n");

    // add-person and update refuse the same persons.
    const ProgramResult nameless = tool({"add-person", "--fax", "5550000"});
    EXPECT_EQ(nameless.exitCode, 1);
    EXPECT_EQ(nameless.err,
              "qvfax: Needs a last name, first name or company in order to be defined.\n");
    EXPECT_EQ(tool({"update", "1", "--last="}).exitCode, 1);
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith\n2\tperson\tACME Ltd\n3\tperson\tShort\n");
}

TEST_F(ContactsTest, VcardsOfEachVersionImportAsTheirPersons) {
    struct Case {
        std::string file;
        std::string summary;
        std::string persons;
    };
    const Case cases[] = {
        // Bare types; a folded line keeps its blank; quoted-printable with
        // a soft line break and CR LF in the text; CHARSET=Windows-1252;
        // the photo's base64 lines and the nested AGENT card passed over;
        // the home fax named, since a person keeps one.
        {"contacts-2.1.vcf",
         "2 added, 0 updated, 0 removed\n"
         "line 1: Müller, Jürgen: fax +49 (30) 1234567 imported; not imported: +49 30 7654321 "
         "(home)\n",
         "Müller,Jürgen,Bäckerei Müller,\"Erst anrufen, dann faxen\",,49,030,1234567,49,030,"
         "1234560,no,Lieferanten;Berlin\n"
         ",,Globex Corporation,,,1,212,5550123,,,,no,\n"},
        // TYPE lists written both ways, a grouped TEL, escapes, a folded
        // line without its blank; the work voice number before the mobile.
        {"contacts-3.0.vcf", "2 added, 0 updated, 0 removed\n",
         "O'Brien,Siobhán,\"Dublin Freight, Ltd.\",Mon-Fri 9-17; ask for Sean,,353,01,2345678,"
         "353,01,2345600,no,Carriers;Ireland\n"
         "Rossi,Marco,,,,39,06,12345678,,,,no,\n"},
        // tel: URIs with a quoted TYPE list; a card without N is its FN.
        {"contacts-4.0.vcf", "2 added, 0 updated, 0 removed\n",
         ",,Initrode GmbH,,,49,089,12345678,49,089,123450,no,Suppliers\n"
         "Kim Lee,,,Seoul office,,82,02,3123456,,,,no,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove(dataFile());
        std::filesystem::remove(indexFile());
        run({"create"});
        const ProgramResult imported = tool({"import", fixture(c.file)});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.out, c.summary);
        EXPECT_EQ(imported.err, "");
        EXPECT_EQ(personsWithoutIds(), Header.substr(Header.find(',') + 1) + c.persons);
        EXPECT_EQ(run({"check"}), "ok\n");
    }
}

TEST_F(ContactsTest, CardsThatCannotBeReadAreRefusedWithTheirLine) {
    struct Case {
        std::string vcard;
        std::string error;
    };
    const std::string good = "BEGIN:VCARD\nVERSION:3.0\nN:Good;Guy\nTEL;TYPE=FAX:1\nEND:VCARD\n";
    const Case cases[] = {
        {good + "BEGIN:VCARD\nVERSION:5.0\nN:X\nEND:VCARD\n",
         "line 7: the vCard version 5.0 is not read (2.1, 3.0 and 4.0 are)"},
        {good + "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=NO-SUCH-SET:X\nEND:VCARD\n",
         "line 8: the character set CHARSET=NO-SUCH-SET is not known"},
        {good + "BEGIN:VCARD\nVERSION:3.0\nN:X\nno colon here\nEND:VCARD\n",
         "line 9: \"no colon here\" is not a vCard property (NAME:VALUE)"},
        {good + "BEGIN:VCARD\nVERSION:3.0\nN:X\n", "line 6: the vCard does not end"},
        {good + "BEGIN:VCARD\nVERSION:3.0\nN:X\nTEL;TYPE=FAX:2\nEND:VCARD\n", ""}, // both import
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vcard);
        const ProgramResult refused = tool({"import", file("cards.vcf", c.vcard)});
        EXPECT_EQ(refused.exitCode, c.error.empty() ? 0 : 1);
        EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
        if (c.error.empty()) {
            continue;
        }
        EXPECT_EQ(run({"list"}), "") << "all or nothing";
        const ProgramResult skipping =
            tool({"import", "--skip-invalid", file("cards.vcf", c.vcard)});
        EXPECT_EQ(skipping.out.substr(0, skipping.out.find('\n')),
                  "1 added, 0 updated, 0 removed, 1 skipped");
        EXPECT_NE(skipping.out.find("skipped " + c.error), std::string::npos) << skipping.out;
        run({"remove", "1"});
    }
    // Text outside the cards is no vCard file.
    const ProgramResult stray = tool({"import", file("stray.vcf", good + "hello\n")});
    EXPECT_EQ(stray.exitCode, 1);
    EXPECT_NE(stray.err.find("line 6: not vCard text"), std::string::npos) << stray.err;
    // Text that is not UTF-8 and names no CHARSET is read in the ANSI code
    // page, as a CSV file is.
    const ProgramResult ansi =
        tool({"import",
              file("ansi.vcf", "BEGIN:VCARD\nVERSION:2.1\nN:M\xFCller\nTEL;FAX:1\nEND:VCARD\n")});
    ASSERT_EQ(ansi.exitCode, 0) << ansi.err;
    EXPECT_NE(ansi.err.find("line 3 holds text that is not UTF-8"), std::string::npos) << ansi.err;
    EXPECT_NE(run({"list"}).find("Müller"), std::string::npos);
}

TEST_F(ContactsTest, MailProgramExportsImportAsTheirPersons) {
    // Outlook's: Carter has no fax number, so nothing is imported unless
    // --skip-invalid; Archer's two lines of notes become one; Diaz's one
    // fax is at home, Evans' a national number kept as written.
    const ProgramResult refused = tool({"import", fixture("outlook.csv")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "qvfax: line 5: Needs a fax number in order to be defined.\n"
                           "nothing was imported (--skip-invalid imports the other rows)\n");
    const ProgramResult outlook = tool({"import", "--skip-invalid", fixture("outlook.csv")});
    ASSERT_EQ(outlook.exitCode, 0) << outlook.err;
    EXPECT_EQ(outlook.out,
              "4 added, 0 updated, 0 removed, 1 skipped\n"
              "skipped line 5: Needs a fax number in order to be defined.\n"
              "line 2: Archer, Ann: fax +1 (212) 555-0101 imported; not imported: +1 212 555 0102 "
              "(home)\n");
    EXPECT_EQ(outlook.err, "");
    EXPECT_EQ(personsWithoutIds(),
              Header.substr(Header.find(',') + 1) +
                  "Archer,Ann,Archer & Sons,\"Call first, then fax\",B-17,1,212,5550101,1,212,"
                  "5550100,no,Customers;Suppliers\n"
                  ",,Globex,,,44,020,79460958,,,,no,Suppliers\n"
                  "Diaz,Dora,,,,34,911,234567,,,,no,\n"
                  "Evans,Ed,,,,,,555-0142,,,,no,\n");

    // Google's: numbers by their type column, several in one value;
    // "* myContacts" is no group; a number that cannot be read is kept.
    std::filesystem::remove(dataFile());
    std::filesystem::remove(indexFile());
    run({"create"});
    const ProgramResult google = tool({"import", fixture("google.csv")});
    ASSERT_EQ(google.exitCode, 0) << google.err;
    EXPECT_EQ(google.out, "3 added, 0 updated, 0 removed\n"
                          "line 2: Dunn, Dana: fax +1 646 555 0151 imported; not imported: +1 646 "
                          "555 0152 (work)\n");
    EXPECT_EQ(google.err, "qvfax: warning: line 4: the fax number \"+999 12345\" is kept whole in "
                          "the fax field: it is not a phone number that can be read\n");
    EXPECT_EQ(personsWithoutIds(), Header.substr(Header.find(',') + 1) +
                                       "Dunn,Dana,,,,1,646,5550151,1,646,5550150,no,Friends\n"
                                       ",,Initech,,,33,01,23456789,,,,no,Starred\n"
                                       "Ellis,Eve,,number to check,,,,+999 12345,,,,no,\n");
}

// The content tells a vCard from a CSV and a mail program's export from
// the phonebook's own; --format says it where the content does not.
TEST_F(ContactsTest, TheFormatIsToldFromTheContentOrGiven) {
    const std::string card = "\xEF\xBB\xBF\r\nbegin:vcard\r\nVERSION:3.0\r\nN:Stdin;Sam\r\n"
                             "TEL;TYPE=FAX:+1 212 555 0101\r\nEND:VCARD\r\n";
    ProgramResult result = qvfax({"phonebook", "--book", book, "import", "-"}, card);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(run({"list"}), "1\tperson\tStdin, Sam\n");

    // Outlook's column names without any of the phonebook's own: read as
    // the phonebook's own CSV they are unknown, and no row has a fax.
    const std::string outlook = file("few.csv", "\"First Name\",\"Business Fax\"\nOla,5551\n");
    result = tool({"import", "--format", "csv", outlook});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("skipped the unknown columns \"First Name\", \"Business Fax\""),
              std::string::npos)
        << result.err;
    EXPECT_EQ(tool({"import", outlook}).out, "1 added, 0 updated, 0 removed\n");
    EXPECT_EQ(tool({"import", "--format", "outlook", outlook}).exitCode, 0);

    result = tool({"import", "--format", "vcard", outlook});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("line 1: not vCard text"), std::string::npos) << result.err;
    EXPECT_EQ(tool({"import", "--format", "ldif", outlook}).exitCode, 2);
    EXPECT_EQ(run({"list"}), "1\tperson\tStdin, Sam\n2\tperson\tOla\n3\tperson\tOla\n");
}

TEST_F(ContactsTest, MapReadsTheFieldsOfAnyOtherCsv) {
    const std::string csv = file("any.csv", "Name;Fax Number;Prefix;Team;E-mail\n"
                                            "Smith;+1 212 555 0101;;Sales;s@example.com\n"
                                            "Jones;5551234;49;Sales;\n");
    const ProgramResult imported =
        tool({"import", csv, "--map", "last=Name", "--map", "fax=Fax Number", "--map",
              "groups=team", "--map", "FAX-COUNTRY=Prefix"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "qvfax: warning: line 1: skipped the column \"E-mail\", which no "
                            "--map FIELD=COLUMN names\n");
    // A number whose country code a column gives is taken as it is, the
    // others are split.
    EXPECT_EQ(personsWithoutIds(), Header.substr(Header.find(',') + 1) +
                                       "Smith,,,,,1,212,5550101,,,,no,Sales\n"
                                       "Jones,,,,,49,,5551234,,,,no,Sales\n");

    // A map takes the place of a mail program's column for its field.
    const ProgramResult mapped = tool({"import", fixture("outlook.csv"), "--skip-invalid", "--map",
                                       "billing=E-mail Address", "--map", "fax=Home Fax"});
    ASSERT_EQ(mapped.exitCode, 0) << mapped.err;
    EXPECT_EQ(mapped.out.substr(0, mapped.out.find('\n')),
              "2 added, 0 updated, 0 removed, 3 skipped");
    EXPECT_NE(run({"list"}).find("Diaz, Dora"), std::string::npos);

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string error;
    };
    const Case cases[] = {
        {{"--map", "fax"}, 2, "--map \"fax\" is not FIELD=COLUMN"},
        {{"--map", "faks=Name"}, 2, "no field is named faks (the fields are id, last,"},
        {{"--map", "fax=Name", "--map", "fax=Team"}, 2, "--map names the field fax twice"},
        {{"--map", "fax=Telefax"}, 1, "--map fax=Telefax: the file has no column \"Telefax\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"import", csv};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult refused = tool(arguments);
        EXPECT_EQ(refused.exitCode, c.exitCode) << c.error;
        EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
    }
    const ProgramResult vcard = tool({"import", fixture("contacts-3.0.vcf"), "--map", "last=Name"});
    EXPECT_EQ(vcard.exitCode, 2);
    EXPECT_NE(vcard.err.find("--map is for CSV files"), std::string::npos) << vcard.err;
}

// A number written internationally becomes the fields a person types into
// the dialog: country code, area code as it is dialled in its country, and
// number; one written otherwise is kept as written.
TEST_F(ContactsTest, InternationalNumbersAreSplitAsTheDialogTakesThem) {
    struct Case {
        std::string written;
        std::string fields;  // country, area, number
        std::string warning; // why it is kept whole
    };
    const Case cases[] = {
        {"+1 (212) 555-0101", "1,212,5550101", ""},
        {"+49 30 1234567", "49,030,1234567", ""},
        {"+44 20 7946 0958", "44,020,79460958", ""},
        {"+39 06 1234 5678", "39,06,12345678", ""}, // Italy: the 0 is the number's
        {"+7 495 123-45-67", "7,8495,1234567", ""}, // Russia's trunk prefix is 8
        {"tel:+33-1-23-45-67-89", "33,01,23456789", ""},
        {"(212) 555-0101", ",,(212) 555-0101", ""},
        {"+999 12345", ",,+999 12345", "it is not a phone number that can be read"},
        {"+49 33201 12345", ",,+49 33201 12345",
         "its area code 033201 is longer than the 5 characters of the field"},
        {"+1 212 555 0101 ext. 7", ",,+1 212 555 0101 ext. 7", "it has an extension"},
        {"+1 212 555", ",,+1 212 555", "too few or too many digits for a number of +1"},
    };
    std::string cards;
    std::string expected = Header.substr(Header.find(',') + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "P" + std::to_string(i);
        cards += "BEGIN:VCARD\nVERSION:3.0\nN:" + name + "\nTEL;TYPE=FAX:" + cases[i].written +
                 "\nEND:VCARD\n";
        expected += name + ",,,,," + cases[i].fields + ",,,,no,\n";
    }
    const ProgramResult imported = tool({"import", file("numbers.vcf", cards)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(personsWithoutIds(), expected);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string warning = "line " + std::to_string(5 * i + 1) + ": the fax number";
        EXPECT_EQ(imported.err.find(warning) != std::string::npos, !cases[i].warning.empty())
            << cases[i].written << "\n"
            << imported.err;
        EXPECT_NE(imported.err.find(cases[i].warning), std::string::npos) << imported.err;
    }

    // The dial strings are those of the person typed with the same fields.
    ASSERT_EQ(qvfax({"phonebook", "use", book}).exitCode, 0);
    run({"add-person", "--last", "Typed", "--fax-country", "49", "--fax-area", "030", "--fax",
         "1234567"});
    const std::string out = (home / "job.prn").string();
    for (const char* local : {"030", "089"}) {
        SCOPED_TRACE(local);
        setenv("LOCALAREA", local, 1);
        const ProgramResult sent =
            qvfax({"send", "--raw", "--id", "P1", "--id", "Typed", "--out", out}, "");
        unsetenv("LOCALAREA");
        ASSERT_EQ(sent.exitCode, 0) << sent.err;
        const std::string dialled = std::string(local) == "030" ? "1234567" : "490301234567";
        EXPECT_EQ(readHostFile(out),
                  "\x1b[NP1\x1b[D" + dialled + "\x1b[R\x1b[NTyped\x1b[D" + dialled + "\x1b[R");
    }
}

TEST_F(ContactsTest, VcardExportReadsBackAsTheSamePersons) {
    run({"add-person", "--last", "Smith", "--first", "John", "--fax-country", "1", "--fax-area",
         "212", "--fax", "5550101"});
    // Parts that a tel: number would not give back as they are: an area
    // code typed without its trunk prefix, a number with blanks, a voice
    // area code without number.
    run({"add-person", "--last", "Weiß", "--fax-country", "49", "--fax-area", "30", "--fax",
         "555 1234", "--voice-area", "030", "--billing", "B;7,x", "--notes",
         "semi; comma, back\\slash"});
    run({"add-person", "--company", "Ärzte GmbH", "--last", "Arzt", "--use-company", "--fax",
         "5550000"});
    run({"add-person", "--company", "Only Co", "--fax-area", "089", "--fax", "12345"});
    const std::vector<std::string> groups = {"Sales, North", "Überall", "A long group name here",
                                             "Another long group name", "And a third one"};
    for (const std::string& group : groups) {
        run({"add-group", group});
    }
    run({"link", "5", "1", "2"});
    for (const char* group : {"6", "7", "8", "9"}) {
        run({"link", group, "1"});
    }

    const std::string exported = run({"export", "--format", "vcard"});
    EXPECT_EQ(exported.substr(0, exported.find("END:VCARD")),
              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:John Smith\r\nN:Smith;John;;;\r\n"
              "TEL;VALUE=uri;TYPE=\"work,fax\":tel:+1-212-555-0101\r\n"
              "CATEGORIES:Sales\\, North,Überall,A long group name here,Another long group\r\n"
              "  name,And a third one\r\n");
    EXPECT_NE(exported.find("X-QVFAX-FAX:49;30;555 1234\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("X-QVFAX-USE-COMPANY:TRUE\r\n"), std::string::npos) << exported;
    const std::string persons = personsWithoutIds();

    book = (home / "books" / "Copy.PBF").string();
    run({"create"});
    EXPECT_EQ(run({"import", file("people.vcf", exported)}), "4 added, 0 updated, 0 removed\n");
    EXPECT_EQ(personsWithoutIds(), persons);
    EXPECT_EQ(run({"export", "--format", "vcard"}), exported);
    // A FILE ending in .vcf is written as vCards.
    const std::string written = (home / "again.VCF").string();
    run({"export", written});
    EXPECT_EQ(readHostFile(written), exported);

    // A number another program changed is read from its TEL, not from the
    // parts this program wrote beside it.
    std::string changed = exported;
    const std::string tel = "TEL;VALUE=uri;TYPE=\"work,fax\":tel:+49-30-5551234";
    const std::size_t at = changed.find(tel);
    ASSERT_NE(at, std::string::npos) << exported;
    changed.replace(at, tel.size(), "TEL;TYPE=work,fax:+49 40 999888");
    book = (home / "books" / "Changed.PBF").string();
    run({"create"});
    run({"import", file("changed.vcf", changed)});
    EXPECT_NE(run({"export"}).find(",Weiß,,,\"semi; comma, back\\slash\",\"B;7,x\",49,040,999888,"),
              std::string::npos);
}

} // namespace
