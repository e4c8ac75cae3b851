// Completion of qvfax's command line: what `qvfax __complete` answers for
// the words typed (commands, options, the values of each), and the scripts
// of bash, zsh and fish completing in the real shells.
#include <algorithm>
#include <cstdlib>

#include "qvfax_command_test.h"
#include "terminal_program.h"

namespace {

class Completion : public QvfaxCommandTest {
  protected:
    // A phonebook with two persons of one display text, one whose text is
    // all digits, and a group; a job in the fax queue.
    void SetUp() override {
        QvfaxCommandTest::SetUp();
        for (const std::vector<std::string>& add : std::vector<std::vector<std::string>>{
                 {"--last", "Smith", "--first", "John", "--fax", "1"},
                 {"--last", "Brown", "--fax", "2"},
                 {"--last", "Brown", "--fax", "3"},
                 {"--last", "7", "--fax", "4"}}) {
            std::vector<std::string> arguments = {"phonebook", "add-person"};
            arguments.insert(arguments.end(), add.begin(), add.end());
            succeeds(arguments);
        }
        succeeds({"phonebook", "add-group", "Sales"});
        succeeds({"send", "--raw", "--job", "letter", "--to", "1"}, "x");
    }

    // What `qvfax __complete` answers for the words, the last one being
    // completed.
    std::string complete(std::vector<std::string> words) {
        words.insert(words.begin(), {"__complete", "--"});
        return succeeds(words);
    }

    std::string binFolder() const {
        return std::filesystem::path(QVFAX_BINARY).parent_path().string();
    }
    std::vector<std::string> shellEnvironment() const {
        return {"PATH=" + binFolder() + ":" + std::getenv("PATH"), "QVFAX_HOME=" + home.string(),
                "TERM=xterm", "HOME=" + home.string()};
    }
};

TEST_F(Completion, TheWordsTypedSayWhatMayFollow) {
    const std::string tab = "\t";
    struct Case {
        std::vector<std::string> words;
        std::string answer;
    };
    const Case cases[] = {
        {{"ph"}, "words\nphonebook\tPhonebook tools\n"},
        {{"queue", ""},
         "words\nlist\tThe jobs of every queue, or of one, with their recipients, sender and "
         "state\nshow\tA job of a queue, read as the fax server reads it\n"
         "rm\tRemove jobs from their queues\nhelp\tShow the help of this command or of "
         "COMMAND\n"},
        // A flag takes no value: the next word is an option again.
        {{"send", "--lossy", "--t"},
         "words\n--to\tA recipient typed by hand: NUMBER or NAME=NUMBER\n"},
        {{"send", "--force", "-P", "--fo"}, "words\n"},
        {{"--home", "/tmp", "ph"}, "words\nphonebook\tPhonebook tools\n"},
        // --help and --version stand on every level, and are offered once.
        {{"phonebook", "list", "--"},
         "words\n--help\tPrint this help message and exit\n--json\tPrint JSON\n"
         "--version\tPrint the version and exit\n--book\tThe phonebook: a host path or a DOS path\n"
         "--home\tThe workstation home folder\n--ui\tWhere dialogs are shown: batch\n"},
        {{"send", "--raw", "--enc"}, "words\n"}, // excluded by --raw
        {{"send", "--driver", ""}, "words\nps\nupd\n"},
        {{"send", "--driver=u"}, "words\n--driver=upd\n"},
        {{"--ui", ""}, "words\nbatch\nscript:\nterminal\n"},
        {{"--ui", "script:sc"}, "files script:\n"},
        {{"send", "--port", "LPT"}, "words\nLPT1\nLPT2\nLPT3\n"},
        {{"capture", "begin", ""}, "words\nLPT1\nLPT2\nLPT3\n"},
        {{"completion", ""}, "words\nbash\nzsh\nfish\n"},
        {{"settings", "get", "DefaultP"},
         "words\nDefaultPriority\tsend faxes with high priority\n"},
        {{"queue", "show", ""}, "words\nFS1/FAXQ/1\tletter\n"},
        {{"queue", "list", ""}, "words\nFS1/FAXQ\tprint queue\n"},
        {{"help", "phonebook", "li"},
         "words\nlist\tPersons in the phonebook's order, then groups by name: ID, kind, display "
         "text\nlink\tMake persons members of a group; prints the count\n"},
        // A text that names more than its entry (two Browns, digits) is
        // completed as the ID.
        {{"send", "--id", ""},
         "words\nSmith, John\tperson 1\n2\tperson Brown\n3\tperson Brown\n4\tperson 7\n"},
        {{"send", "--group", "S"}, "words\nSales\tgroup 5\n"},
        {{"phonebook", "show", "S"}, "words\nSmith, John\tperson 1\nSales\tgroup 5\n"},
        {{"phonebook", "link", "Sales", "Sm"}, "words\nSmith, John\tperson 1\n"},
        {{"phonebook", "members", "S"}, "words\nSales\tgroup 5\n"},
        {{"send", "--out", "jo"}, "files\n"},
        {{"send", "--out=jo"}, "files --out=\n"},
        {{"send", "letter.t"}, "files\n"},
        {{"--home", ""}, "folders\n"},
        {{"phonebook", "add-person", "--last", ""}, "words\n"},
        {{"frobnicate", ""}, "words\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.words) {
            shown += "[" + word + "]";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(complete(c.words), c.answer);
    }
}

// --home and --book typed before count for the values; a home that is not
// there has none, and a shell's Tab makes nothing.
TEST_F(Completion, ValuesComeFromTheHomeAndPhoneBookTyped) {
    const std::string book = (home / "other.pbf").string();
    succeeds({"phonebook", "--book", book, "create"});
    succeeds({"phonebook", "--book", book, "add-group", "Support"});
    EXPECT_EQ(complete({"phonebook", "--book", book, "show", ""}), "words\nSupport\tgroup 1\n");
    EXPECT_EQ(complete({"phonebook", "members", "--book=" + book, ""}),
              "words\nSupport\tgroup 1\n");

    const std::filesystem::path other = home / "elsewhere";
    succeeds({"--home", other.string(), "phonebook", "add-group", "Far"});
    EXPECT_EQ(complete({"--home", other.string(), "send", "--group", ""}), "words\nFar\tgroup 1\n");

    const std::filesystem::path none = home / "none";
    EXPECT_EQ(complete({"--home", none.string(), "send", "--id", ""}), "words\n");
    EXPECT_EQ(complete({"--home", none.string(), "queue", "show", ""}), "words\n");
    EXPECT_FALSE(std::filesystem::exists(none));

    // A home without settings yet (whose first print shows the welcome and
    // the Preferences) stays so.
    const std::filesystem::path fresh = home / "fresh";
    succeeds({"--home", fresh.string(), "netware", "show"});
    const auto files = [&fresh] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh)) {
            found.push_back(entry.path().string() + "=" +
                            (entry.is_regular_file() ? readHostFile(entry.path()) : ""));
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = files();
    for (const char* command : {"send", "phonebook"}) {
        EXPECT_EQ(complete({"--home", fresh.string(), command,
                            std::string(command) == "send" ? "--id" : "show", ""}),
                  "words\n");
    }
    EXPECT_EQ(complete({"--home", fresh.string(), "queue", "show", ""}), "words\n");
    EXPECT_EQ(files(), before);
}

// The scripts, sourced in the shells as a user's setup does, complete on a
// terminal as the user types Tab.
TEST_F(Completion, BashAndZshCompleteOnATerminal) {
    const std::string bashScript = file("qvfax.bash", succeeds({"completion", "bash"}));
    std::filesystem::create_directories(home / "zsh");
    file("zsh/_qvfax", succeeds({"completion", "zsh"}));
    const std::string bashCompletion = "/usr/share/bash-completion/bash_completion";
    const bool withBashCompletion = std::filesystem::exists(bashCompletion);

    struct Shell {
        std::string name;
        std::string program;
        std::vector<std::string> arguments;
        std::string setup;
        std::vector<std::pair<std::string, std::string>> typed; // keys, what the screen then shows
    };
    const std::vector<std::pair<std::string, std::string>> bashLines = {
        {"qvfax send --lossy --t\t", "--lossy --to "},
        {"qvfax phonebook show Smi\t", "show Smith\\,\\ John "},
        {"qvfax send --driver=u\t", "--driver=upd "},
        {"qvfax --ui scr\t", "--ui script:"},
        {"qvfax settings get DefaultPr\t", "DefaultPriority "},
        {"qvfax completion \t\t", "fish"},
    };
    std::vector<Shell> shells = {
        {"bash", "/bin/bash", {"--norc", "--noprofile", "-i"}, "source " + bashScript, bashLines},
        {"zsh",
         "/usr/bin/zsh",
         {"-f", "-i"},
         "fpath=(" + (home / "zsh").string() + " $fpath); autoload -U compinit; compinit -u -D",
         {
             {"qvfax send --lossy --t\t", "--lossy --to"},
             {"qvfax phonebook show Smi\t", "show Smith,\\ John"},
             {"qvfax send --driver=\t", "upd"},
             {"qvfax --ui scr\t", "--ui script:"},
             {"qvfax settings get DefaultPr\t", "DefaultPriority"},
             {"qvfax phonebook show S\t", "-- group 5"},
         }},
    };
    if (withBashCompletion) {
        shells.push_back({"bash with bash-completion",
                          "/bin/bash",
                          {"--norc", "--noprofile", "-i"},
                          "source " + bashCompletion + "; source " + bashScript,
                          bashLines});
    }
    for (const Shell& shell : shells) {
        SCOPED_TRACE(shell.name);
        ASSERT_TRUE(std::filesystem::exists(shell.program)) << "install-dependencies installs it";
        // Each line is typed once the shell shows its prompt.
        std::vector<TerminalKeys> keys = {{"ready> ", shell.setup + "\n"}};
        std::string waited = "ready> ";
        for (const auto& [typed, shown] : shell.typed) {
            keys.push_back({waited, typed});
            // Ctrl+U drops the line and a command that prints QQ9 runs: a
            // completion may still be at work when its text is shown (as
            // when it draws a list before the line again), where Ctrl+C
            // would interrupt the completion and not drop the line. The
            // prompt after QQ9 is the next line's.
            keys.push_back({shown, "\x15"
                                   "echo QQ$((4+5))\n"});
            keys.push_back({"QQ9", ""});
            waited = "ready> ";
        }
        keys.push_back({waited, "exit\n"});
        std::vector<std::string> environment = shellEnvironment();
        environment.push_back("PS1=ready> ");
        const TerminalRun run =
            runOnTerminal(shell.program, shell.arguments, environment, keys, 120, 30);
        EXPECT_FALSE(run.timedOut) << run.shown;
    }
}

TEST_F(Completion, FishCompletes) {
    const std::string script = file("qvfax.fish", succeeds({"completion", "fish"}));
    const std::string fish = "/usr/bin/fish";
    ASSERT_TRUE(std::filesystem::exists(fish)) << "install-dependencies installs it";
    const std::pair<std::string, std::string> cases[] = {
        {"qvfax send --lossy --t", "--to\tA recipient typed by hand: NUMBER or NAME=NUMBER\n"},
        {"qvfax phonebook show 'Smith, J", "Smith, John\tperson 1\n"},
        {"qvfax send --group S", "Sales\tgroup 5\n"},
        {"qvfax send --driver=u", "--driver=upd\n"},
        {"qvfax --ui scr", "script:\n"},
        {"qvfax completion z", "zsh\n"},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        std::string quoted = typed;
        for (std::size_t at = quoted.find('\''); at != std::string::npos;
             at = quoted.find('\'', at + 2)) {
            quoted.replace(at, 1, "\\'");
        }
        const ProgramResult result = runProgram(
            "env", {shellEnvironment().at(0), shellEnvironment().at(1), fish, "--no-config", "-c",
                    "source " + script + "; complete -C '" + quoted + "'"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, expected);
    }
}

} // namespace
