// The conventions of qvfax's command line: exit status, unknown commands
// and options named with a suggestion, help and version at every level,
// options of the commands above after a subcommand, "--name=" as an empty
// value, and the manual page made from the commands.
#include <nlohmann/json.hpp>

#include "qvfax_command_test.h"

namespace {

class CommandLine : public QvfaxCommandTest {};

TEST_F(CommandLine, UsageErrorsNameTheMistakeAndExitWithTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"sendd"}, "qvfax: unknown command 'sendd'; did you mean send?\nSee 'qvfax --help'.\n"},
        {{"phonebook", "lst"},
         "qvfax: unknown command 'lst' for 'qvfax phonebook'; did you mean list?\n"
         "See 'qvfax phonebook --help'.\n"},
        {{"send", "--sendr", "Bob"},
         "qvfax: unknown option '--sendr' for 'qvfax send'; did you mean --sender?\n"
         "See 'qvfax send --help'.\n"},
        {{"phonebook", "list", "--bok=x"},
         "qvfax: unknown option '--bok' for 'qvfax phonebook list'; did you mean --book?\n"
         "See 'qvfax phonebook list --help'.\n"},
        {{"-v"},
         "qvfax: unknown option '-v' for 'qvfax'; did you mean --version?\n"
         "See 'qvfax --help'.\n"},
        {{"-V"},
         "qvfax: unknown option '-V' for 'qvfax'; did you mean --version?\n"
         "See 'qvfax --help'.\n"},
        {{"send", "-x"}, "qvfax: unknown option '-x' for 'qvfax send'\nSee 'qvfax send --help'.\n"},
        {{"queue", "list", "--zzz"},
         "qvfax: unknown option '--zzz' for 'qvfax queue list'\nSee 'qvfax queue list --help'.\n"},
        {{"phonebook", "show", "1", "2"},
         "qvfax: unexpected argument '2' for 'qvfax phonebook show'\n"
         "See 'qvfax phonebook show --help'.\n"},
        {{"phonebook", "show"},
         "qvfax: phonebook show: ENTRY is required\nSee 'qvfax phonebook show --help'.\n"},
        {{"send", "--driver", "pcl"},
         "qvfax: send: --driver: pcl not in {ps,upd}\nSee 'qvfax send --help'.\n"},
        {{"help", "phonebok"},
         "qvfax: unknown command 'phonebok' for 'qvfax'; did you mean phonebook?\n"
         "See 'qvfax --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProgramResult result = qvfax(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(home / "workstation.ini")) << "nothing ran";
}

TEST_F(CommandLine, ACommandGroupAloneShowsItsShortUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string usage;
        std::string command; // one of the lines that list the commands
    };
    const Case cases[] = {
        {{},
         "Usage: qvfax [--home DIR] [--ui MODE] COMMAND [ARGUMENTS]\n\nCommands:\n",
         "\n  send        Address a job and print files to the fax printer\n"},
        {{"phonebook", "--book", "x.pbf"},
         "Usage: qvfax phonebook [--book PATH] COMMAND [ARGUMENTS]\n\nCommands:\n",
         "\n  add-person  Add a person"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        const ProgramResult result = qvfax(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(c.usage, 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.command), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(" help COMMAND' for a command"), std::string::npos) << result.err;
    }
}

TEST_F(CommandLine, TheWordHelpAloneAfterACommandShowsItsHelp) {
    struct Case {
        std::vector<std::string> arguments;
        std::string usage;
    };
    const Case cases[] = {
        {{"send", "help"}, "Usage: qvfax send [OPTIONS] [FILE...]"},
        {{"phonebook", "list", "help"}, "Usage: qvfax phonebook list [OPTIONS]"},
        {{"phonebook", "--book", "x.pbf", "show", "help", "--home", home.string()},
         "Usage: qvfax phonebook show [OPTIONS] ENTRY"},
        {{"settings", "set", "help"}, "Usage: qvfax settings set [OPTIONS] KEY VALUE"},
        {{"help", "help"}, "Usage: qvfax help [OPTIONS] [COMMAND...]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        const ProgramResult result = qvfax(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find(c.usage + "\n"), std::string::npos) << result.out;
    }
    // With other arguments, or after "--", it is a file or a value.
    const ProgramResult file = qvfax({"send", "--to", "5551234", "help"});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_NE(file.err.find("cannot read help"), std::string::npos) << file.err;
    EXPECT_EQ(succeeds({"phonebook", "add-group", "--", "help"}), "1\n");
    EXPECT_EQ(succeeds({"phonebook", "list"}), "1\tgroup\t[help]\n");
}

TEST_F(CommandLine, HelpAndVersionAtEveryLevel) {
    struct Case {
        std::vector<std::string> arguments;
        std::string usage;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: qvfax [OPTIONS] [SUBCOMMAND]"},
        {{"help"}, "Usage: qvfax [OPTIONS] [SUBCOMMAND]"},
        {{"help", "send"}, "Usage: qvfax send [OPTIONS] [FILE...]"},
        {{"send", "--help"}, "Usage: qvfax send [OPTIONS] [FILE...]"},
        {{"phonebook", "help"}, "Usage: qvfax phonebook [OPTIONS] [SUBCOMMAND]"},
        {{"help", "phonebook", "update"}, "Usage: qvfax phonebook update [OPTIONS] PERSON"},
        {{"phonebook", "help", "update"}, "Usage: qvfax phonebook update [OPTIONS] PERSON"},
        {{"phonebook", "update", "-h"}, "Usage: qvfax phonebook update [OPTIONS] PERSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        const ProgramResult result = qvfax(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find(c.usage + "\n"), std::string::npos) << result.out;
        for (const char* variable : {"QVFAX_HOME", "LOCALAREA", "Exit status: 0 success"}) {
            EXPECT_NE(result.out.find(variable), std::string::npos) << variable;
        }
    }
    // A command's help names the options of the commands above that it takes.
    const std::string list = succeeds({"phonebook", "list", "--help"});
    EXPECT_NE(list.find("Options of 'qvfax phonebook', taken here too: --book PATH\n"
                        "Options of 'qvfax', taken here too: --home DIR, --ui MODE\n"),
              std::string::npos)
        << list;
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--version"},
                                                      {"queue", "--version"},
                                                      {"phonebook", "list", "--version"}}) {
        const ProgramResult result = qvfax(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out.rfind("qvfax ", 0), 0u) << result.out;
        EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;
    }
}

TEST_F(CommandLine, OptionsOfTheCommandsAboveAreTakenAfterTheSubcommand) {
    const std::filesystem::path elsewhere = home / "elsewhere";
    const std::string book = (home / "other.pbf").string();
    const ProgramResult created =
        runProgram(QVFAX_BINARY, {"phonebook", "create", "--book", book, "--home",
                                  elsewhere.string(), "--ui", "batch"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "workstation.ini"));
    EXPECT_TRUE(std::filesystem::exists(home / "other.pbf"));
    // The last of a repeated global option wins.
    EXPECT_EQ(runProgram(QVFAX_BINARY, {"--home", "/nonexistent/home", "settings", "get",
                                        "FaxQueue", "--home", elsewhere.string()})
                  .out,
              "FS1/FAXQ\n");
}

TEST_F(CommandLine, AnEmptyValueAfterTheEqualsSignEmptiesTheField) {
    EXPECT_EQ(
        succeeds({"phonebook", "add-person", "--last", "Smith", "--company", "ACME", "--fax", "1"}),
        "1\n");
    succeeds({"phonebook", "update", "1", "--company=", "--fax=555"});
    const nlohmann::json person =
        nlohmann::json::parse(succeeds({"phonebook", "show", "1", "--json"}));
    EXPECT_EQ(person["company"], "");
    EXPECT_EQ(person["fax"], "555");
}

TEST_F(CommandLine, TheManualPageDescribesEveryCommand) {
    const std::string page = succeeds({"help", "--man"});
    EXPECT_EQ(page.rfind(".TH QVFAX 1 ", 0), 0u);
    for (const char* part :
         {".SH ENVIRONMENT\n", "QVFAX_HOME", "LOCALAREA", ".SH EXIT STATUS\n",
          ".SS qvfax send [OPTIONS] [FILE...]\n", ".SS qvfax phonebook update [OPTIONS] PERSON\n",
          "\\fB\\-f,\\-\\-sender\\fR TEXT\n", ".SS qvfax queue rm [OPTIONS] JOB...\n"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
}

// The examples of the manual page, run in order on a fresh home as a user
// pastes them, all succeed without a word on stderr (but the one that
// needs a person at a terminal, and the home chosen by the test itself).
TEST_F(CommandLine, TheManualPagesExamplesWorkOnAFreshHome) {
    const std::string page = succeeds({"help", "--man"});
    const std::size_t start = page.find(".SH EXAMPLES\n");
    ASSERT_NE(start, std::string::npos);
    const std::string examples = page.substr(start, page.find("\n.SH ", start + 1) - start);
    std::vector<std::string> commands;
    const std::string head = ".TP\n\\fB";
    for (std::size_t at = examples.find(head); at != std::string::npos;
         at = examples.find(head, at + 1)) {
        const std::size_t begin = at + head.size();
        std::string command = examples.substr(begin, examples.find("\\fR\n", begin) - begin);
        for (const auto& [escaped, plain] :
             {std::pair<std::string, std::string>{"\\-", "-"}, {"\\e", "\\"}}) {
            for (std::size_t e = command.find(escaped); e != std::string::npos;
                 e = command.find(escaped, e + plain.size())) {
                command.replace(e, escaped.size(), plain);
            }
        }
        commands.push_back(command);
    }
    ASSERT_GE(commands.size(), 5u);
    file("letter.txt", "Dear ACME,\n");
    file("offer.txt", "Our offer.\n");
    const std::string prelude = "cd '" + home.string() + "' && export PATH='" +
                                std::filesystem::path(QVFAX_BINARY).parent_path().string() +
                                "':\"$PATH\" QVFAX_HOME='" + (home / "home").string() + "' && ";
    for (const std::string& command : commands) {
        if (command.starts_with("export QVFAX_HOME=") || command.starts_with("qvfax print ")) {
            continue;
        }
        const ProgramResult result = runProgram("bash", {"-c", prelude + command});
        EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.err;
        EXPECT_EQ(result.err, "") << command;
    }
}

// Every form that --at takes, the help and the manual page name.
TEST_F(CommandLine, TheHelpOfAtNamesEveryFormItTakes) {
    std::string page = succeeds({"help", "--man"});
    for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) {
        page.erase(at, 1);
    }
    const std::string help = succeeds({"send", "--help"});
    const std::pair<const char*, const char*> forms[] = {
        {"23:59", "HH:MM,"},
        {"9am", "9am,"},
        {"5:30pm", "5:30pm,"},
        {"noon", "noon,"},
        {"tomorrow 09:00", "tomorrow,"},
        {"17:30 friday", "friday,"},
        {"today 23:59", "today,"},
        {"09:00 Dec 24 2099", "Dec 24 [2026]"},
        {"24 Dec 2099 09:00", "24 Dec [2026]"},
        {"2099-12-24 08:00", "YYYY-MM-DD)"},
        {"2099-12-24T08:00", "YYYY-MM-DDTHH:MM"},
        {"now", "now,"},
        {"now + 2 weeks", "weeks"},
        {"now + 5 min", "min,"},
        {"now + 1 h", " h,"},
        {"now + 1 d", " d and"},
        {"now + 1 hour", "singular"},
    };
    for (const auto& [typed, named] : forms) {
        SCOPED_TRACE(typed);
        succeeds({"send", "--to", "1", "--at", typed, "--out", (home / "job.prn").string()}, "");
        EXPECT_NE(help.find(named), std::string::npos) << help;
        EXPECT_NE(page.find(named), std::string::npos);
    }
}

} // namespace
