// qvfax phonebook: records, links, the current phonebook and the road of
// a group into a job.
#include <set>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "phonebook_tool_fixture.h"

namespace {

// Runs the phonebook commands one after another on a home of their own and compares output,
// messages and files with what is expected, often to the byte. Most tests name the phonebook
// through book, which tool and run use, while direct calls of qvfax work on the current one from
// the settings. IDs come from one sequence for persons and groups, so the expected numbers depend
// on the order of the adds. Refused commands are followed by a listing or a look at the files, to
// show that nothing was written. Later tests cover code pages, host paths, rights and a group sent
// as a job.
TEST_F(PhoneBookToolTest, RecordsAndLinksThroughTheCommands) {
    run({"create"});
    EXPECT_TRUE(std::filesystem::exists(dataFile())) << "the host file keeps the case given";
    EXPECT_TRUE(std::filesystem::exists(indexFile()));
    const ProgramResult again = tool({"create"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "qvfax: the phonebook " + book + " exists already; it is left as it is\n")
        << "an existing pair is never emptied";
    // Without --book this is another pair, default.pbf in the Windows directory, so the first
    // create succeeds although book exists already, and the second is refused.
    const ProgramResult current = qvfax({"phonebook", "create"});
    ASSERT_EQ(current.exitCode, 0) << current.err;
    EXPECT_EQ(
        qvfax({"phonebook", "create"}).err,
        "qvfax: the phonebook C:\\WINDOWS\\default.pbf exists already; it is left as it is\n");

    EXPECT_EQ(run({"add-person", "--last", "Smith", "--first", "John", "--fax", "5551234",
                   "--fax-area", "089", "--billing", "B-7"}),
              "1\n");
    // With --use-company the entry goes by its company, so the listing below shows ACME where a
    // name would stand.
    EXPECT_EQ(run({"add-person", "--company", "ACME", "--fax", "777", "--use-company"}), "2\n");
    EXPECT_EQ(run({"add-group", "Sales"}), "3\n");
    // The group comes first, the persons after it; the printed 2 is the number of links made, not
    // an ID.
    EXPECT_EQ(run({"link", "3", "1", "2"}), "2\n");
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith, John\n2\tperson\tACME\n3\tgroup\t[Sales]\n");
    EXPECT_EQ(run({"members", "3"}), "1\tperson\tSmith, John\n2\tperson\tACME\n");
    const nlohmann::json listed = nlohmann::json::parse(run({"list", "--json"}));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1], (nlohmann::json{{"id", 2}, {"kind", "person"}, {"text", "ACME"}}));
    EXPECT_EQ(listed[2], (nlohmann::json{{"id", 3}, {"kind", "group"}, {"text", "[Sales]"}}));

    const nlohmann::json shown = nlohmann::json::parse(run({"show", "1", "--json"}));
    EXPECT_EQ(shown["kind"], "person");
    EXPECT_EQ(shown["last"], "Smith");
    EXPECT_EQ(shown["faxArea"], "089");
    EXPECT_EQ(shown["billing"], "B-7");
    EXPECT_EQ(shown["useCompany"], false);
    EXPECT_EQ(shown["groups"], nlohmann::json::array({3}));
    EXPECT_NE(run({"show", "3"}).find("members: 1 Smith, John; 2 ACME\n"), std::string::npos);

    run({"update", "1", "--first", "Jo", "--use-company"});
    const nlohmann::json updated = nlohmann::json::parse(run({"show", "1", "--json"}));
    EXPECT_EQ(updated["first"], "Jo");
    EXPECT_EQ(updated["fax"], "5551234") << "fields not given stay";
    EXPECT_EQ(updated["useCompany"], true);

    // A link that exists already is an error and not a silent success, so a caller learns that
    // nothing was added.
    const ProgramResult twice = tool({"link", "3", "1"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.err.find("already"), std::string::npos) << twice.err;
    EXPECT_EQ(run({"unlink", "3", "2"}), "1\n");
    EXPECT_EQ(run({"remove", "1"}), "removed 1 Smith, Jo\n");
    // Person 2 was unlinked and person 1 removed; removing a person must also take it out of the
    // groups that list it, or check would find a dead link.
    EXPECT_EQ(run({"members", "3"}), "");
    EXPECT_EQ(run({"check"}), "ok\n");
    EXPECT_EQ(tool({"remove", "1"}).exitCode, 1);
}

// Groups come after the persons, by name without regard to case: neither
// in the order they were added (their IDs) nor in the order of the bytes.
TEST_F(PhoneBookToolTest, ListSortsGroupsByNameWithoutCase) {
    run({"create"});
    run({"add-group", "zeta"});
    run({"add-person", "--last", "Smith", "--fax", "1"});
    run({"add-group", "Beta"});
    run({"add-group", "alpha"});
    run({"add-group", "Émile"});
    run({"add-group", "Eve"});
    // By bytes, Beta and Eve would come before alpha, and Émile behind every ASCII letter. Here É
    // sorts as E, so Émile stands before Eve because m comes before v.
    EXPECT_EQ(run({"list"}), "2\tperson\tSmith\n"
                             "4\tgroup\t[alpha]\n"
                             "3\tgroup\t[Beta]\n"
                             "5\tgroup\t[Émile]\n"
                             "6\tgroup\t[Eve]\n"
                             "1\tgroup\t[zeta]\n");
    const nlohmann::json listed = nlohmann::json::parse(run({"list", "--json"}));
    ASSERT_EQ(listed.size(), 6u);
    // The JSON form has to follow the same order as the text: entry 0 is Smith, entries 1 to 5 are
    // the groups.
    EXPECT_EQ(listed[1]["text"], "[alpha]");
    EXPECT_EQ(listed[5]["text"], "[zeta]");
}

TEST_F(PhoneBookToolTest, ManyAddsAtOnceEachGetTheirOwnId) {
    run({"create"});
    constexpr int Runs = 12;
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 0; i < Runs; ++i) {
        // i is copied into the child's body, since a reference would follow the loop counter.
        runs.push_back(std::make_unique<ChildProcess>([this, i](const ChildProcess::Step&) {
            const ProgramResult added =
                tool({"add-person", "--last", "P" + std::to_string(i), "--fax", "1"});
            // The ID comes back as the exit status of the child, with 0 for a failed add. The IDs
            // 1 to 12 fit; a much larger Runs would exceed the 255 that an exit status can hold.
            return added.exitCode == 0 ? std::stoi(added.out) : 0;
        }));
    }
    std::set<int> ids;
    for (auto& added : runs) {
        const ChildProcess::End end = added->finish();
        EXPECT_FALSE(end.killed);
        EXPECT_NE(end.status, 0) << "an add failed";
        ids.insert(end.status);
    }
    // A set drops duplicates, so 12 runs that leave fewer than 12 entries mean that two of them
    // got the same number.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(Runs)) << "an ID was handed out twice";
    EXPECT_EQ(run({"check"}), "ok\n");
}

TEST_F(PhoneBookToolTest, BadInputIsRefusedWithAClearMessage) {
    run({"create"});
    EXPECT_EQ(run({"add-group", "Sales"}), "1\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
        // 1 is the usual status of a command that was understood but refused; the cases with 2
        // have an argument that can never be right.
        int exitCode = 1;
    };
    // The limits are tried one step past the edge: 20 characters for a name of 19, 40 for a group
    // of 39. The number 9 is a possible ID that nobody has, whereas 0 and 70000 are no IDs at all,
    // since an ID has 16 bits. 12x is not a number and is therefore looked up as a name.
    const Case cases[] = {
        {{"add-person", "--last", std::string(20, 'x')}, "at most 19 characters"},
        {{"add-group", std::string(40, 'g')}, "1 to 39 characters"},
        {{"show", "0"}, "not a phonebook ID: 0", 2},
        {{"members", "12x"}, "no group is named \"12x\""},
        {{"members", "70000"}, "not a phonebook ID: 70000", 2},
        {{"show", "9"}, "no person or group has the ID 9"},
        {{"members", "9"}, "no group has the ID 9"},
        {{"unlink", "9", "--all"}, "no group has the ID 9"},
        {{"add-person", "--last", "Smith"}, "qvfax: Needs a fax number in order to be defined.\n"},
        {{"add-group", "sales"}, "qvfax: group 1 is named [Sales] already\n"},
        {{"add-person", "--last", "山田", "--fax", "1"},
         "--last \"山田\": \"山\" is not in the code page"},
        {{"show", "Nobody"}, "no person or group is named \"Nobody\""},
    };
    for (const Case& c : cases) {
        const ProgramResult result = tool(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.front();
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(run({"list"}), "1\tgroup\t[Sales]\n") << "nothing was written";
}

TEST_F(PhoneBookToolTest, DosPathsThatLeadNowhereAreToldInTheUsersTerms) {
    // F: is a drive of the workstation, so the message can add where the folder would be on the
    // host. Q: is no drive at all, so the message lists the drives there are.
    const std::pair<const char*, std::string> cases[] = {
        {"F:\\FAX\\SALES", "qvfax: the folder F:\\FAX does not exist (on this computer: " +
                               (home / "netware/FS1/SYS/FAX").string() + ")\n"},
        {"Q:\\FAX\\SALES", "qvfax: Q:\\FAX\\SALES: the workstation has no drive Q: (its drives "
                           "are C:, F:, [Drives] of workstation.ini; a host path gets a "
                           "drive of its own)\n"},
    };
    for (const auto& [path, error] : cases) {
        // create and list must give the same message, whether the command would write or only
        // read.
        for (const char* command : {"create", "list"}) {
            const ProgramResult result = qvfax({"phonebook", "--book", path, command});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, error) << command;
        }
    }
}

TEST_F(PhoneBookToolTest, ShowFindsAnEntryByItsText) {
    run({"create"});
    run({"add-person", "--last", "Smith", "--first", "John", "--fax", "1"});
    run({"add-person", "--last", "Smith", "--first", "Jane", "--fax", "2"});
    run({"add-group", "Sales"});
    // The whole text identifies Jane although both persons share the last name, and case does not
    // matter.
    EXPECT_NE(run({"show", "smith, jane"}).find("id: 2\n"), std::string::npos);
    EXPECT_NE(run({"show", "SALES"}).find("id: 3\nkind: group\n"), std::string::npos);
    // Smith is the beginning of both texts and the whole of neither, so the command lists the
    // candidates and picks none.
    const ProgramResult ambiguous = tool({"show", "Smith"});
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_EQ(ambiguous.err, "qvfax: \"Smith\" names 2 persons; give one of their IDs:\n"
                             "  1\tSmith, John\n  2\tSmith, Jane\n");
    EXPECT_EQ(run({"add-person", "--last", "山田", "--fax", "3", "--lossy"}), "4\n");
    EXPECT_NE(run({"show", "4"}).find("last: ??\n"), std::string::npos);
}

// members, link, unlink, update and remove name entries as show does; a
// whole text of a person or a group goes before a beginning of either.
TEST_F(PhoneBookToolTest, EveryCommandNamesAnEntryByIdOrText) {
    run({"create"});
    run({"add-person", "--last", "Smith", "--first", "John", "--fax", "1"});
    run({"add-person", "--last", "Smith", "--first", "Jane", "--fax", "2"});
    run({"add-group", "Sales"});
    run({"add-person", "--company", "Salesforce", "--use-company", "--fax", "4"});
    run({"add-group", "Support"});
    // A text and an ID may be mixed in one command. The group becomes 3 through its name, the
    // persons 1 and 2 through a text and a number.
    EXPECT_EQ(run({"link", "sales", "smith, john", "2"}), "2\n");
    // Beginnings are enough as long as they fit one entry: Supp is the group 5 and Salesf the
    // person 4.
    EXPECT_EQ(run({"link", "Supp", "Salesf"}), "1\n");
    // members looks among groups alone, so the person Salesforce does not make SAL ambiguous.
    EXPECT_EQ(run({"members", "SAL"}), "1\tperson\tSmith, John\n2\tperson\tSmith, Jane\n");
    EXPECT_NE(run({"show", "Sales"})
                  .find("id: 3\nkind: group\nname: Sales\n"
                        "members: 1 Smith, John; 2 Smith, Jane\n"),
              std::string::npos);
    EXPECT_NE(run({"show", "Salesforce"}).find("groups: 5 [Support]\n"), std::string::npos);
    run({"link", "Sales", "Salesforce"});
    // The groups appear in the order in which the links were made, 5 before 3, not by ID.
    EXPECT_NE(run({"show", "4"}).find("groups: 5 [Support]; 3 [Sales]\n"), std::string::npos);
    run({"update", "smith, jane", "--first", "Janet"});
    EXPECT_NE(run({"show", "2"}).find("first: Janet\n"), std::string::npos);
    // Person 2 has to be found by the new text; the old one, Smith, Jane, no longer names anyone.
    EXPECT_EQ(run({"unlink", "Sales", "Smith, Janet", "Salesforce"}), "2\n");

    const std::string before = run({"list"});
    const struct {
        std::vector<std::string> arguments;
        std::string error;
        int exitCode = 1;
    } refused[] = {
        {{"link", "Nobody", "1"}, "qvfax: no group is named \"Nobody\"\n"},
        {{"link", "1", "2"}, "qvfax: the ID 1 is a person, not a group\n"},
        {{"link", "Support", "Smith, John", "Support"}, "qvfax: no person is named \"Support\"\n"},
        {{"link", "Support", "2", "99"}, "qvfax: no person has the ID 99\n"},
        {{"unlink", "Sales", "Nobody"}, "qvfax: no person is named \"Nobody\"\n"},
        {{"update", "3", "--first", "X"}, "qvfax: the ID 3 is a group, not a person\n"},
        {{"update", "Smith", "--first", "X"},
         "qvfax: \"Smith\" names 2 persons; give one of their IDs:\n"
         "  1\tSmith, John\n  2\tSmith, Janet\n"},
        {{"remove", "Sa"},
         "qvfax: \"Sa\" names 2 entries; give one of their IDs:\n  4\tSalesforce\n  3\t[Sales]\n"},
        {{"remove", "4", "Smith, Janet", "Nobody"},
         "qvfax: no person or group is named \"Nobody\"\n"},
        {{"members", ""},
         "qvfax: an empty text names nobody: give a phonebook ID or a group's name\n"
         "See 'qvfax phonebook members --help'.\n",
         2},
    };
    for (const auto& c : refused) {
        const ProgramResult result = tool(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.front();
        EXPECT_EQ(result.err, c.error) << c.arguments.front();
    }
    EXPECT_EQ(run({"list"}), before) << "nothing was changed";

    // Several at once, each once, in one change.
    EXPECT_EQ(run({"remove", "4", "Smith, Janet", "salesforce", "Sales"}),
              "removed 4 Salesforce\nremoved 2 Smith, Janet\nremoved 3 [Sales]\n");
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith, John\n5\tgroup\t[Support]\n");
    // Salesforce was the only member of Support, so removing the person must empty the group as
    // well.
    EXPECT_EQ(run({"members", "Support"}), "");
    EXPECT_EQ(run({"check"}), "ok\n");
}

// The names of a phonebook are bytes of the OEM code page: when OEM= of
// workstation.ini changes while one exists, the next command says so, once.
TEST_F(PhoneBookToolTest, ChangingTheOemCodePageWarnsOnceWhilePhoneBooksExist) {
    // Replaces the rest of the OEM= line and leaves the other lines as they are. The file must
    // exist already, and a failed ASSERT leaves only this lambda, not the test.
    const auto setOem = [this](const std::filesystem::path& workstation, const char* codePage) {
        std::string ini = readHostFile(workstation / "workstation.ini");
        const std::size_t at = ini.find("OEM=");
        ASSERT_NE(at, std::string::npos) << ini;
        ini.replace(at, ini.find('\n', at) - at, std::string("OEM=") + codePage);
        writeHostFile(workstation / "workstation.ini", ini);
    };
    // No create comes before this: the add makes the default phonebook itself. The ü is outside
    // ASCII, so its byte reads differently in another code page.
    EXPECT_EQ(succeeds({"phonebook", "add-person", "--last", "Müller", "--fax", "1"}), "1\n");
    setOem(home, "1253");
    const ProgramResult changed = qvfax({"phonebook", "list"});
    // The change of the code page is a warning and not an error: the list is still printed and the
    // command still succeeds.
    EXPECT_EQ(changed.exitCode, 0);
    EXPECT_EQ(changed.err,
              "qvfax: warning: the OEM code page is 1253 now, 437 before (OEM= in [CodePages] of "
              "workstation.ini): the names that C:\\WINDOWS\\default.pbf holds were written in "
              "437, and their letters outside ASCII now read as other ones\n");
    const ProgramResult again = qvfax({"phonebook", "list"});
    EXPECT_EQ(again.err, "") << "told once";
    // The names are read in the new code page both times; only the warning is gone in the second
    // run.
    EXPECT_EQ(again.out, changed.out);

    // Without a phonebook there is nothing to read differently.
    const std::filesystem::path other = home / "other";
    // This first run has to come before setOem, which edits the workstation.ini that it leaves in
    // the new home.
    EXPECT_EQ(qvfax({"--home", other.string(), "settings", "list"}).exitCode, 0);
    setOem(other, "850");
    const ProgramResult quiet = qvfax({"--home", other.string(), "settings", "list"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(PhoneBookToolTest, AHostDirectoryWithADotIsNotCutByTheNameRule) {
    // Under drive C: the DOS path would be C:\A.B\Office.PBF, which the
    // library cuts to C:\A.pbf.
    const std::filesystem::path dotted = home / "drive_c" / "a.b";
    std::filesystem::create_directories(dotted);
    book = (dotted / "Office.PBF").string();
    run({"create"});
    // The name keeps the case it was given, but the extension is written in lower case, so
    // Office.PBF becomes Office.pbf.
    EXPECT_TRUE(std::filesystem::exists(dotted / "Office.pbf"));
    EXPECT_TRUE(std::filesystem::exists(dotted / "Office.idx"));
    EXPECT_FALSE(std::filesystem::exists(home / "drive_c" / "a.pbf"));
    EXPECT_EQ(run({"add-group", "Here"}), "1\n");
    EXPECT_EQ(run({"list"}), "1\tgroup\t[Here]\n");

    // Made the current one, the folder keeps a drive of its own for later runs.
    const ProgramResult used = qvfax({"phonebook", "use", book});
    // A host path has no DOS name that later runs could use, so the command gives its folder the
    // drive Z: and records that in workstation.ini.
    ASSERT_EQ(used.exitCode, 0) << used.err;
    EXPECT_EQ(used.out, "Drive Z: is now " + dotted.string() +
                            " (workstation.ini)\nThe current phonebook is Z:\\Office.PBF\n");
    EXPECT_NE(readHostFile(home / "workstation.ini").find("Z=" + dotted.string() + "\n"),
              std::string::npos);
    // No --book here: the phonebook is found through the stored setting and the new drive.
    EXPECT_EQ(succeeds({"phonebook", "list"}), "1\tgroup\t[Here]\n");

    book = (home / "nowhere" / "B.PBF").string();
    const ProgramResult missing = tool({"create"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no such directory"), std::string::npos) << missing.err;
}

TEST_F(PhoneBookToolTest, AMissingOrDamagedPhoneBookIsToldApart) {
    const ProgramResult missing = tool({"list"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("there is no phonebook " + book), std::string::npos) << missing.err;
    run({"create"});
    std::filesystem::remove(indexFile());
    const ProgramResult damaged = tool({"list"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err, "qvfax: cannot open the phonebook " + book +
                               ": its files are damaged or incomplete (qvfax phonebook check "
                               "names what is wrong)\n");
    // One file of the pair is enough for create to refuse, because the data file may still hold
    // records from which the index can be rebuilt.
    EXPECT_NE(tool({"create"}).exitCode, 0) << "the data file left is never emptied";
    // 12 bytes are the bare header of a phonebook without records, as the first create left it.
    EXPECT_EQ(readHostFile(dataFile()).size(), 12u);
}

TEST_F(PhoneBookToolTest, TextIsUtf8OutsideAndOemInTheFile) {
    run({"create"});
    run({"add-person", "--last", "Müller", "--first", "René", "--fax", "1"});
    EXPECT_EQ(run({"list"}), "1\tperson\tMüller, René\n");
    const std::string data = readHostFile(dataFile());
    // The last name begins at 22, behind the 12-byte file header, the 8-byte record header and the
    // 2-byte ID. In code page 437 the ü is the single byte 81, so the name takes 6 bytes and its
    // terminator the seventh; the length is given because a plain literal would end before that
    // zero.
    EXPECT_EQ(data.substr(12 + 8 + 2, 7), std::string("M\x81ller\0", 7));
}

TEST_F(PhoneBookToolTest, UseMakesAPhoneBookTheCurrentOne) {
    // Without --book and settings: default.pbf in the Windows directory.
    EXPECT_EQ(qvfax({"phonebook", "create"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(home / "drive_c" / "WINDOWS" / "default.pbf"));

    const ProgramResult missing = qvfax({"phonebook", "use", "C:\\WINDOWS\\OTHER.PBF"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(
        missing.err,
        "qvfax: there is no phonebook C:\\WINDOWS\\OTHER.PBF (--create makes an empty one)\n");
    // A refused use must not leave an empty phonebook behind; only --create may make one.
    EXPECT_FALSE(std::filesystem::exists(home / "drive_c" / "WINDOWS" / "OTHER.pbf"));
    const ProgramResult used = qvfax({"phonebook", "use", "--create", "C:\\WINDOWS\\OTHER.PBF"});
    ASSERT_EQ(used.exitCode, 0) << used.err;
    EXPECT_EQ(used.out, "The current phonebook is C:\\WINDOWS\\OTHER.PBF\n");
    EXPECT_TRUE(std::filesystem::exists(home / "drive_c" / "WINDOWS" / "OTHER.pbf"));
    const std::string settings = readHostFile(home / "drive_c" / "WINDOWS" / "quovel.ini");
    // The setting is kept in two parts, the file name and its directory, so both have to change
    // together.
    EXPECT_NE(settings.find("PhoneBook=OTHER.PBF"), std::string::npos) << settings;
    EXPECT_NE(settings.find("PhoneBookPath=C:\\WINDOWS"), std::string::npos) << settings;
    EXPECT_EQ(qvfax({"phonebook", "add-group", "Here"}).out, "1\n");
    // The add without --book must land in the new current phonebook: 12 bytes of header and one
    // group record of 8 + 42 + 128 = 178.
    EXPECT_EQ(readHostFile(home / "drive_c" / "WINDOWS" / "OTHER.pbf").size(), 12u + 178u);
}

TEST_F(PhoneBookToolTest, AGroupSentByIdGoesOutWithEveryMember) {
    ASSERT_EQ(qvfax({"phonebook", "create"}).exitCode, 0);
    std::string expected;
    std::vector<std::string> link = {"phonebook", "link", "1"};
    ASSERT_EQ(qvfax({"phonebook", "add-group", "Everyone"}).out, "1\n");
    // 70 members are more than the 64 slots of one link block, so the job is complete only if the
    // second block is read too.
    for (int i = 0; i < 70; ++i) {
        const std::string number = std::to_string(1000 + i);
        const ProgramResult added = qvfax({"phonebook", "add-person", "--first", "P", "--last",
                                           std::to_string(i), "--fax", number});
        ASSERT_EQ(added.exitCode, 0) << added.err;
        // The command prints the ID with a newline, which has to go before the ID can serve as an
        // argument.
        link.push_back(added.out.substr(0, added.out.size() - 1));
        // The first member gives ESC[NP 0, ESC[D1000 and ESC[R: first and last name, then the fax
        // number. The members must go out in the order in which they are linked.
        expected += "\x1b[NP " + std::to_string(i) + "\x1b[D" + number + "\x1b[R";
    }
    ASSERT_EQ(qvfax(link).out, "70\n");
    std::filesystem::create_directories(home / "drive_c" / "JOBS");
    const std::string out = (home / "drive_c" / "JOBS" / "job.prn").string();
    const ProgramResult sent = qvfax({"send", "--raw", "--group", "1", "--out", out}, "DOC");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(out), expected + "DOC");
    EXPECT_NE(readHostFile(home / "drive_c" / "WINDOWS" / "quovel.ini").find("LastDestination=1"),
              std::string::npos);
}

// The system phonebook (SysPhoneBook) is changed only by members of the
// NetWare group FAX_ADMIN, by the commands as by the dialogs; every
// command that writes refuses it to anyone else and names the right.
TEST_F(PhoneBookToolTest, OnlyFaxAdministratorsChangeTheSystemPhoneBook) {
    book = "F:\\SYSTEM.PBF";
    // The phonebook is filled while the user still belongs to FAX_ADMIN and before SysPhoneBook
    // names it.
    run({"create"});
    run({"add-person", "--last", "Smith", "--fax", "1"});
    run({"add-group", "Sales"});
    run({"link", "2", "1"});
    succeeds({"settings", "set", "SysPhoneBook", "F:\\SYSTEM.PBF"});
    const std::filesystem::path network = home / "netware.ini";
    const std::string member = readHostFile(network);
    std::string outsider = member;
    const std::size_t admins = outsider.find("FAX_ADMIN=");
    // FAX_ADMIN= has 10 characters; what follows up to the end of the line is erased, so the group
    // stays but has no members. The line Groups=FAX_ADMIN is not hit, as no equals sign follows
    // the name there.
    outsider.erase(admins + 10, outsider.find('\n', admins) - admins - 10);
    writeHostFile(network, outsider);
    const std::filesystem::path data = home / "netware" / "FS1" / "SYS" / "SYSTEM.pbf";
    const std::string before = readHostFile(data);
    // An empty snapshot would make the comparisons below pass without showing anything.
    ASSERT_FALSE(before.empty());
    const std::string csv = file("people.csv", "last,fax\nIntruder,666\n");

    // Some of these would fail or do nothing for other reasons: person 1 is linked to group 2
    // already, and the pair needs no repair. The refusal must name the right all the same, so it
    // has to come before those checks.
    const std::vector<std::vector<std::string>> writes = {
        {"add-person", "--last", "Intruder", "--fax", "666"},
        {"update", "1", "--fax", "666"},
        {"add-group", "Intruders"},
        {"remove", "1"},
        {"link", "2", "1"},
        {"unlink", "2", "--all"},
        {"import", csv},
        {"repair"},
        {"check", "--repair"},
    };
    // The same file by another spelling of its path, by another drive
    // mapped to its folder, and as a host path.
    const std::filesystem::path drives = home / "workstation.ini";
    std::string mapped = readHostFile(drives);
    // The new line goes in front of the F: line, so it lands in the same section. G: then leads to
    // the same folder on the host as F:.
    mapped.insert(mapped.find("F=FS1/SYS:"), "G=netware/FS1/SYS\n");
    writeHostFile(drives, mapped);
    for (const std::string& path : {std::string("f:\\system.pbf"), std::string("F:\\SYSTEM.PBF"),
                                    std::string("G:\\SYSTEM.PBF"),
                                    (home / "netware" / "FS1" / "SYS" / "SYSTEM.PBF").string()}) {
        book = path;
        for (const std::vector<std::string>& write : writes) {
            SCOPED_TRACE(path + " " + write.front());
            const ProgramResult refused = tool(write);
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_NE(refused.err.find(" is the system phonebook (SysPhoneBook): only members of "
                                       "the NetWare group FAX_ADMIN may change it, and "),
                      std::string::npos)
                << refused.err;
            // The bytes are compared after each refused command, so a write is noticed at the
            // command that made it. Nine commands on four paths make 36 tries.
            EXPECT_EQ(readHostFile(data), before);
        }
    }
    book = "F:\\SYSTEM.PBF";
    // User= has 5 characters, and the name runs to the end of the line; Users= does not match,
    // because an s stands before its equals sign.
    const std::size_t userAt = member.find("User=") + 5;
    const std::string user = member.substr(userAt, member.find('\n', userAt) - userAt);
    EXPECT_EQ(tool({"add-person", "--last", "Intruder", "--fax", "666"}).err,
              "qvfax: F:\\SYSTEM.PBF is the system phonebook (SysPhoneBook): only members of the "
              "NetWare group FAX_ADMIN may change it, and " +
                  user + " is not one; nothing was changed\n");
    EXPECT_EQ(run({"list"}), "1\tperson\tSmith\n2\tgroup\t[Sales]\n") << "reading is for all";
    EXPECT_EQ(run({"check"}), "ok\n");

    // A system phonebook that is not there yet is made by its editors
    // alone, whichever command makes it.
    succeeds({"settings", "set", "SysPhoneBook", "F:\\NEWSYS.PBF"});
    book = "F:\\NEWSYS.PBF";
    const std::filesystem::path settings = home / "drive_c" / "WINDOWS" / "quovel.ini";
    const std::string settingsBefore = readHostFile(settings);
    // A directory is read in no fixed order, so the names are sorted before two listings are
    // compared. Any new file on the volume shows up, whatever its name.
    const auto volumeFiles = [this] {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(home / "netware" / "FS1" / "SYS")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> filesBefore = volumeFiles();
    // Both commands run before the first check. use --create could also change the current
    // phonebook, which is why quovel.ini is compared below as well.
    for (const ProgramResult& refused :
         {tool({"create"}), qvfax({"phonebook", "use", "--create", "f:\\newsys.pbf"})}) {
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(" is the system phonebook (SysPhoneBook): only members of the "
                                   "NetWare group FAX_ADMIN may change it"),
                  std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(volumeFiles(), filesBefore);
    EXPECT_EQ(readHostFile(settings), settingsBefore);
    // The user is a member again from here on, and the same create that was refused above now
    // succeeds without output.
    writeHostFile(network, member);
    EXPECT_EQ(run({"create"}), "");
    succeeds({"settings", "set", "SysPhoneBook", "F:\\SYSTEM.PBF"});

    book = "F:\\SYSTEM.PBF";
    // The new person gets 3, the next ID after Smith and Sales: none of the refused adds used up a
    // number.
    EXPECT_EQ(run({"add-person", "--last", "Jones", "--fax", "2"}), "3\n");
}

} // namespace
