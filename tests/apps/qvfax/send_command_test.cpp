// qvfax send and qvfax job decode, run as a user runs them. The jobs keep
// their documents' bytes (--raw), so that each is the command stream and the
// document as given; the documents drawn into pages have tests of their own.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "child_process.h"
#include "phonebook/store.h"
#include "platform/session.h"
#include "qvfax_command_test.h"
#include "win/kernel.h"

namespace {

class SendCommandTest : public QvfaxCommandTest {
  protected:
    // A person without a fax number, which qvfax refuses to make: another
    // program writes it into the current phonebook.
    void addPersonWithoutFaxNumber(const char* lastName, const char* firstName = "",
                                   const char* areaCode = "") {
        ChildProcess other([=, this](const ChildProcess::Step&) {
            std::string error;
            if (!platform::startSession(home, error)) {
                return 1;
            }
            PhoneBookHandle* book = OpenPhoneBook("C:\\WINDOWS\\default.pbf", OF_READWRITE);
            PersonRecord person = {};
            std::strcpy(person.LastName, lastName);
            std::strcpy(person.FirstName, firstName);
            std::strcpy(person.FaxAreaCode, areaCode);
            const bool written = book != nullptr && WritePerson(book, &person) == 0;
            ClosePhoneBook(book);
            return written ? 0 : 1;
        });
        const ChildProcess::End end = other.finish();
        ASSERT_FALSE(end.killed);
        ASSERT_EQ(end.status, 0);
    }
};

TEST_F(SendCommandTest, WritesTheAddressingThenTheLetter) {
    const std::string letter = file("letter.txt", "Dear ACME,\n");
    const std::string out = (home / "job.prn").string();
    ProgramResult sent =
        qvfax({"send", "--raw", "--to", "ACME=5551234", "--sender", "Bob", "--out", out, letter});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.out.find(out), std::string::npos) << sent.out;
    EXPECT_EQ(sent.err, "");
    EXPECT_EQ(readHostFile(out), "\x1b[SBob\x1b[NACME\x1b[D5551234\x1b[RDear ACME,\n");

    ProgramResult decoded = qvfax({"job", "decode", out});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    EXPECT_EQ(decoded.out, "sender \"Bob\"\nrecipient name \"ACME\" dial \"5551234\"\n"
                           "document 11 bytes\n");
}

TEST_F(SendCommandTest, OptionsActInTheOrderGivenOnBothDrivers) {
    for (const char* driver : {"ps", "upd"}) {
        SCOPED_TRACE(driver);
        const std::string out = (home / (std::string(driver) + ".prn")).string();
        ProgramResult sent = qvfax({"send", "--raw", "--driver", driver, "--commands", "\\e[P255",
                                    "--cover", "Hi", "--to", "A=1", "--sender", "Bob", "--at",
                                    "2099-12-24 08:00", "--to", "B=2", "--out", out},
                                   "DATA");
        ASSERT_EQ(sent.exitCode, 0) << sent.err;
        // The schedule as the dialog writes it: the year less 1900.
        EXPECT_EQ(readHostFile(out), "\x1b[P255\x1b[CHi\x1b[SBob\x1b[T12/24/199 08:00"
                                     "\x1b[NA\x1b[D1\x1b[R\x1b[NB\x1b[D2\x1b[RDATA");
    }
}

// The short options of fax clients' hands, and the priority of one job.
TEST_F(SendCommandTest, ShortOptionsAndHighPriorityAsFaxUsersTypeThem) {
    const std::string out = (home / "job.prn").string();
    succeeds({"send", "--raw", "-d", "ACME=5551234", "-f", "Bob", "-c", "Hi", "-a",
              "09:00 Dec 24 2099", "-P", "--out", out},
             "DOC");
    EXPECT_EQ(readHostFile(out), "\x1b[P255\x1b[SBob\x1b[CHi\x1b[T12/24/199 09:00"
                                 "\x1b[NACME\x1b[D5551234\x1b[RDOC");

    std::time_t tomorrow = std::time(nullptr) + 24 * 60 * 60;
    std::tm day{};
    localtime_r(&tomorrow, &day);
    char schedule[64];
    std::snprintf(schedule, sizeof schedule, "schedule \"%02d/%02d/%02d 09:00\"\n", day.tm_mon + 1,
                  day.tm_mday, day.tm_year);
    succeeds({"send", "--raw", "-d", "5551234", "-a", "tomorrow 9am", "--out", out}, "DOC");
    const std::string decoded = succeeds({"job", "decode", out});
    EXPECT_NE(decoded.find(schedule), std::string::npos) << decoded;
    EXPECT_EQ(decoded.find("priority"), std::string::npos) << "one job's priority, not the next";

    // -w waits for the fax server, which a job written to a file never reaches.
    const ProgramResult waited = qvfax({"send", "--raw", "-d", "1", "-w", "--out", out}, "DOC");
    EXPECT_EQ(waited.exitCode, 1);
    EXPECT_EQ(waited.err,
              "qvfax: the job did not reach a fax queue: there is no fax to wait for\n");
}

TEST_F(SendCommandTest, JobGoesToThePortFolderWithoutOut) {
    ProgramResult sent =
        qvfax({"send", "--raw", "--to", "ACME=1", "--port", "LPT2", "--no-capture"}, "x");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    std::size_t jobs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home / "ports" / "LPT2")) {
        if (entry.path().extension() == ".prn") {
            EXPECT_EQ(readHostFile(entry.path()), "\x1b[NACME\x1b[D1\x1b[Rx");
            ++jobs;
        }
    }
    EXPECT_EQ(jobs, 1u);
}

TEST_F(SendCommandTest, TextsReachTheJobInTheCodePageTheFaxServerReads) {
    const std::string out = (home / "job.prn").string();
    // The typed name travels as ANSI 1252 text in the poked record and is
    // converted to OEM 437 by the library; sender and cover text are
    // converted here, as nothing converts them on their way.
    const ProgramResult sent = qvfax(
        {"send", "--raw", "--to", "Müller=1", "--sender", "Zoë", "--cover", "Ω", "--out", out}, "");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[SZo\x89\x1b[C\xEA\x1b[NM\x81ller\x1b[D1\x1b[R");
    EXPECT_NE(succeeds({"job", "decode", out}).find("sender \"Zoë\"\ncover \"Ω\"\n"),
              std::string::npos);

    // A character a code page lacks is refused with the field named, or sent as "?".
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case refusals[] = {
        {{"--sender", "山田"}, "--sender \"山田\": \"山\" is not in the code page 437"},
        {{"--cover", "5 €"}, "--cover \"5 €\": \"€\" is not in the code page 437"},
        {{"--to", "Ωmega=1"},
         "--to \"Ωmega\": \"Ω\" is not in the code page 1252 of the workstation (ANSI=1252 in "
         "[CodePages] of workstation.ini; --lossy sends \"?\" for it)"},
        {{"--to", "Euro€=1"}, "--to \"Euro€\": \"€\" is not in the code page 437"},
    };
    for (const Case& c : refusals) {
        std::vector<std::string> arguments = {"send", "--raw", "--to", "A=1", "--out", out};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::filesystem::remove(out);
        const ProgramResult refused = qvfax(arguments, "");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.error;
    }
    ASSERT_EQ(
        qvfax({"send", "--raw", "--to", "A=1", "--sender", "山田", "--lossy", "--out", out}, "")
            .exitCode,
        0);
    EXPECT_EQ(readHostFile(out), "\x1b[S??\x1b[NA\x1b[D1\x1b[R");
}

TEST_F(SendCommandTest, TheSenderIsTheFromSettingUnlessGiven) {
    succeeds({"settings", "set", "From", "Ann Örn"});
    const std::string out = (home / "job.prn").string();
    succeeds({"send", "--raw", "--to", "5551234", "--out", out}, "x");
    EXPECT_EQ(readHostFile(out), "\x1b[SAnn \x99rn\x1b[D5551234\x1b[Rx") << "a bare number";
    succeeds({"send", "--raw", "--to", "5551234", "--sender", "Bob", "--out", out}, "x");
    EXPECT_EQ(readHostFile(out), "\x1b[SBob\x1b[D5551234\x1b[Rx");

    // The From setting must be one that every send can carry: in both code
    // pages, as the sender goes into the job in the OEM one; settings take
    // no --lossy, and the refusal does not offer it.
    const std::pair<const char*, const char*> refused[] = {
        {"Zoë €", "qvfax: From \"Zoë €\": \"€\" is not in the code page 437 of the workstation "
                  "(OEM=437 in [CodePages] of workstation.ini)\n"},
        {"山田", "qvfax: From \"山田\": \"山\" is not in the code page 437 of the workstation "
                 "(OEM=437 in [CodePages] of workstation.ini)\n"},
    };
    for (const auto& [value, error] : refused) {
        const ProgramResult set = qvfax({"settings", "set", "From", value});
        EXPECT_EQ(set.exitCode, 1);
        EXPECT_EQ(set.err, error);
    }
    EXPECT_EQ(succeeds({"settings", "get", "From"}), "Ann Örn\n");
    const ProgramResult path = qvfax({"settings", "set", "PhoneBookPath", "C:\\€"});
    EXPECT_EQ(path.exitCode, 0) << "other settings stay ANSI: " << path.err;
}

TEST_F(SendCommandTest, NothingIsCutOrDroppedOnItsWay) {
    const std::string out = (home / "job.prn").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--to", std::string(32, 'n') + "=1"},
         "the name is 32 characters long; it holds at most 31"},
        {{"--to", "A=" + std::string(30, '5')},
         "the number is 30 characters long; it holds at most 29"},
        {{"--sender", std::string(1021, 's')},
         "--sender \"" + std::string(40, 's') +
             "...\": the text is 1021 characters long; it "
             "holds at most 1020"},
        {{"--sender", std::string(1000, 's'), "--cover", std::string(600, 'c')},
         "the job's commands (--commands, --high-priority, --sender, --at, --cover) take 1606 "
         "bytes; the "
         "library's command buffer holds 1535"},
        {{"--commands", std::string(1536, 'x')},
         "take 1536 bytes; the library's command buffer "
         "holds 1535"},
        {{"--job", std::string(160, 'j')},
         "the job name is 160 characters long; it holds at "
         "most 159"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> arguments = {"send", "--raw", "--to", "A=1", "--out", out};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult refused = qvfax(arguments, "");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // At the limits everything arrives whole.
    const std::string sender(1020, 's');
    const std::string name(31, 'n');
    succeeds({"send", "--raw", "--to", name + "=" + std::string(29, '5'), "--sender", sender,
              "--out", out},
             "");
    EXPECT_EQ(readHostFile(out),
              "\x1b[S" + sender + "\x1b[N" + name + "\x1b[D" + std::string(29, '5') + "\x1b[R");
}

TEST_F(SendCommandTest, AJobThatWouldReachNobodyIsRefusedUnlessForced) {
    const std::string out = (home / "job.prn").string();
    EXPECT_EQ(succeeds({"phonebook", "add-person", "--last", "Smith", "--first", "John", "--fax",
                        "5551234"}),
              "1\n");
    ASSERT_NO_FATAL_FAILURE(addPersonWithoutFaxNumber("Smith", "Jane", "030"));
    ASSERT_NO_FATAL_FAILURE(addPersonWithoutFaxNumber("Doe"));
    EXPECT_EQ(succeeds({"phonebook", "add-group", "Empty"}), "4\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--id", "77"},
         "qvfax: warning: --id \"77\" names nobody in the current phonebook\n"
         "qvfax: the job has no recipient (give --to, --person, --id or --group); nothing was "
         "written (--force sends it anyway)\n"},
        {{"--group", "Empty", "--sender", "Bob"},
         "qvfax: warning: --group \"Empty\" has no members\n"
         "qvfax: the job has no recipient"},
        {{"--to", "ACME="}, "qvfax: --to \"ACME=\" has no fax number to dial; nothing was written"},
        {{"--id", "Doe"}, "qvfax: Doe (--id \"Doe\") has no fax number to dial; nothing was"},
        {{"--commands", "\\e[NX\\e[D\\e[R"},
         "qvfax: the recipient of --commands has no fax number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> arguments = {"send", "--raw", "--out", out};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult refused = qvfax(arguments, "x");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err.rfind(c.error, 0), 0u) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    EXPECT_FALSE(std::filesystem::exists(home / "ports")) << "nothing printed either";

    // With one good recipient the others are only named; --force writes what is left.
    ProgramResult sent =
        qvfax({"send", "--raw", "--id", "Smith, John", "--id", "77", "--out", out}, "x");
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.err, "qvfax: warning: --id \"77\" names nobody in the current phonebook\n");
    EXPECT_EQ(readHostFile(out), "\x1b[NJohn Smith\x1b[D5551234\x1b[Rx");
    sent = qvfax({"send", "--raw", "--id", "77", "--sender", "Bob", "--force", "--out", out}, "x");
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.err.find("warning: the job has no recipient"), std::string::npos) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[SBobx");
    // Jane's area code is dialled without a number unless it is the local area.
    EXPECT_EQ(succeeds({"send", "--raw", "--id", "2", "--out", out}, "x"),
              "Fax job \"stdin\" written to " + out + "\n");
    EXPECT_EQ(readHostFile(out), "\x1b[NJane Smith\x1b[D030\x1b[Rx");
}

TEST_F(SendCommandTest, PhoneBookEntriesByDisplayText) {
    succeeds({"phonebook", "add-person", "--last", "Smith", "--first", "John", "--fax", "1"});
    succeeds({"phonebook", "add-person", "--last", "Smith", "--first", "Jane", "--fax", "2"});
    succeeds({"phonebook", "add-person", "--company", "ACME", "--use-company", "--fax", "3"});
    succeeds({"phonebook", "add-group", "Sales"});
    succeeds({"phonebook", "link", "4", "1", "3"});
    const std::string out = (home / "job.prn").string();
    succeeds({"send", "--raw", "--id", "smith, jane", "--group", "sal", "--out", out}, "");
    EXPECT_EQ(readHostFile(out), "\x1b[NJane Smith\x1b[D2\x1b[R\x1b[NJohn Smith\x1b[D1\x1b[R"
                                 "\x1b[NACME\x1b[D3\x1b[R");
    const ProgramResult ambiguous = qvfax({"send", "--raw", "--id", "Smith", "--out", out}, "");
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_EQ(ambiguous.err, "qvfax: \"Smith\" names 2 persons; give one of their IDs:\n"
                             "  1\tSmith, John\n  2\tSmith, Jane\n");
    // A person named twice gets the fax twice, as the dispatch sends it: said.
    const ProgramResult twice =
        qvfax({"send", "--raw", "--group", "Sales", "--id", "1", "--out", out}, "");
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
    EXPECT_EQ(twice.err, "qvfax: warning: Smith, John gets the fax more than once (member of "
                         "--group \"Sales\", --id \"1\")\n");
    EXPECT_EQ(readHostFile(out), "\x1b[NJohn Smith\x1b[D1\x1b[R\x1b[NACME\x1b[D3\x1b[R"
                                 "\x1b[NJohn Smith\x1b[D1\x1b[R");
}

// Case is ignored as the workstation's collation ignores it, accented
// letters too; an empty text names nobody and is a usage error.
TEST_F(SendCommandTest, PhoneBookTextsMatchWithoutCaseAndNeverEmpty) {
    succeeds({"phonebook", "add-person", "--last", "Müller", "--first", "René", "--fax", "1"});
    succeeds({"phonebook", "add-group", "Éclair"});
    succeeds({"phonebook", "link", "2", "1"});
    const std::string out = (home / "job.prn").string();
    const std::string job = "\x1b[NRen\x82 M\x81ller\x1b[D1\x1b[R"; // in code page 437
    for (const char* text : {"MÜLLER, RENÉ", "müller, rené", "MÜL"}) {
        SCOPED_TRACE(text);
        succeeds({"send", "--raw", "--id", text, "--out", out}, "");
        EXPECT_EQ(readHostFile(out), job);
        EXPECT_EQ(succeeds({"phonebook", "show", text}).rfind("id: 1\n", 0), 0u);
    }
    succeeds({"send", "--raw", "--group", "éCLAIR", "--out", out}, "");
    EXPECT_EQ(readHostFile(out), job);
    EXPECT_EQ(qvfax({"phonebook", "show", "MULLER"}).exitCode, 1) << "an accent is no case";

    std::filesystem::remove(out);
    const std::vector<std::pair<std::vector<std::string>, std::string>> empty = {
        {{"send", "--raw", "--id", "", "--out", out},
         "qvfax: --id is empty: give a phonebook ID or a person's display text\n"},
        {{"send", "--raw", "--group", "", "--out", out},
         "qvfax: --group is empty: give a phonebook ID or a group's name\n"},
        {{"phonebook", "show", ""},
         "qvfax: an empty text names nobody: give a phonebook ID or a person's display text or "
         "a group's name\n"},
    };
    for (const auto& [arguments, error] : empty) {
        const ProgramResult refused = qvfax(arguments, "");
        EXPECT_EQ(refused.exitCode, 2) << error;
        EXPECT_EQ(refused.err.substr(0, error.size()), error);
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A person whose area code is the local one is dialled without country and
// area code; the local area is read as the library reads it: the last
// string of the environment whose first nine letters are LOCALAREA, its
// value behind the tenth character.
TEST_F(SendCommandTest, TheLocalAreaIsReadAsTheLibraryReadsIt) {
    succeeds({"phonebook", "import", "-"},
             "last,fax-country,fax-area,fax\nEquals,49,=030,555\nLocal,49,030,555\n");
    const std::string out = (home / "job.prn").string();
    struct Case {
        const char* variable;
        const char* person;
        const char* dialled;
    };
    const Case cases[] = {
        {"LOCALAREA", "Local", "555"},
        {"LOCALAREA", "Equals", "49=030555"},
        {"LOCALAREA1", "Equals", "555"}, // "LOCALAREA1=030": the local area is "=030"
        {"LOCALAREA1", "Local", "49030555"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.person);
        setenv(c.variable, "030", 1);
        const ProgramResult sent = qvfax({"send", "--raw", "--id", c.person, "--out", out}, "");
        unsetenv(c.variable);
        ASSERT_EQ(sent.exitCode, 0) << sent.err;
        EXPECT_NE(readHostFile(out).find("\x1b[D" + std::string(c.dialled) + "\x1b[R"),
                  std::string::npos)
            << readHostFile(out);
    }
}

TEST_F(SendCommandTest, PersonFileIsOneRecord) {
    std::string record(294, '\0');
    record.replace(2, 5, "Smith");
    record.replace(118, 3, "777");
    const std::string person = file("smith.rec", record);
    const std::string out = (home / "job.prn").string();
    ProgramResult sent = qvfax({"send", "--raw", "--person", person, "--out", out}, "");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readHostFile(out), "\x1b[NSmith\x1b[D777\x1b[R");

    const std::string shortRecord = file("short.rec", "abc");
    ProgramResult refused = qvfax({"send", "--raw", "--person", shortRecord}, "");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("294-byte"), std::string::npos) << refused.err;
}

TEST_F(SendCommandTest, BadInputIsReportedWithANonZeroExit) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"send", "--raw", "--to", "no-number"}, "--to \"no-number\": give NUMBER or NAME=NUMBER"},
        {{"send", "--raw", "--to", "ACME=555l234"},
         "--to \"ACME=555l234\": \"555l234\" is not a fax number"},
        {{"send", "--raw", "--to", "ACME=--"}, "--to \"ACME=--\": \"--\" is not a fax number"},
        {{"send", "--raw", "--to", "1", "--at", "25:00"}, "--at \"25:00\": no such date or time"},
        {{"send", "--raw", "--to", "A=1", "--port", "COM1"}, "LPT1, LPT2 or LPT3"},
        {{"send", "--raw", "--to", "A=1", "/no/such/file"}, "cannot read /no/such/file"},
        {{"send", "--raw", "--driver", "pcl"}, "--driver"},
        {{"send"}, "nothing addresses the job"},
        {{"job", "decode", "/no/such/job"}, "cannot read job file"},
        {{"send", "--raw", "--to", "A=1", "/tmp"}, "cannot read /tmp"},
        {{"send", "--raw", "--to", "A=1", "--out", "/no/such/folder/job.prn"},
         "cannot write the job to /no/such/folder/job.prn: not a file in an existing folder"},
        {{"send", "--raw", "--to", "A=1", "--out", "/tmp"}, "cannot write the job to /tmp"},
        {{"send", "--raw", "--id", "0"}, "not a phonebook ID: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ProgramResult result = qvfax(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(SendCommandTest, StandardInputAndOutputAsDash) {
    // "-" among the files reads standard input there; --out - writes the job
    // to standard output, and nothing else goes there.
    const std::string first = file("first.txt", "1st ");
    const ProgramResult sent =
        qvfax({"send", "--raw", "--to", "1", "--out", "-", first, "-"}, "2nd");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.out, "\x1b[D1\x1b[R1st 2nd");
    EXPECT_EQ(sent.err, "");
    const ProgramResult twice = qvfax({"send", "--raw", "--to", "1", "-", "-"}, "x");
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.err.find("standard input (\"-\") can be read only once"), std::string::npos);
    EXPECT_EQ(succeeds({"job", "decode", "-"}, sent.out),
              "recipient dial \"1\"\ndocument 7 bytes\n");

    // On a terminal, send says that it waits for the document.
    ASSERT_EQ(std::system("command -v script >/dev/null"), 0)
        << "no script(1) to run qvfax on a terminal (scripts/install-dependencies.sh installs "
           "bsdutils)";
    const std::string out = (home / "job.prn").string();
    const ProgramResult typed = runProgram(
        "script",
        {"-qec",
         std::string(QVFAX_BINARY) + " --home " + home.string() + " send --raw --to 1 --out " + out,
         "/dev/null"},
        "typed\n\x04");
    EXPECT_EQ(typed.exitCode, 0) << typed.out;
    EXPECT_NE(typed.out.find("qvfax: reading standard input, end with Ctrl+D"), std::string::npos)
        << typed.out;
    EXPECT_EQ(readHostFile(out), "\x1b[D1\x1b[Rtyped\n");
}

TEST_F(SendCommandTest, DecodeReportsABrokenStream) {
    const std::string job = file("broken.prn", "\x1b[NACME\x1b[D1");
    ProgramResult decoded = qvfax({"job", "decode", "--json", job});
    EXPECT_EQ(decoded.exitCode, 1);
    EXPECT_NE(decoded.out.find("recipient not ended at byte 0"), std::string::npos) << decoded.out;
}

} // namespace
