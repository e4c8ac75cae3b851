// The manual page qvfax(1), in roff: the fixed sections around a COMMANDS
// section made from the command tree (every command with its arguments
// and options, as --help shows them), and examples to try.
#include <string>

#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/help_command.h"

namespace qvfax {

namespace {

// Text as roff takes it: backslashes and hyphens escaped, no line that
// starts with a control character.
std::string roff(const std::string& text) {
    std::string escaped;
    // The text is taken to begin a line of the page, so its first character is guarded too. For
    // example "a-b", a line break and ".c" become "a\-b", the line break and "\&.c".
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) {
            // The sequence \& prints nothing but moves the dot or quote away from the line start,
            // where roff would read the line as a request and drop it from the page.
            escaped += "\\&";
        }
        if (c == '\\') {
            escaped += "\\e";
        } else if (c == '-') {
            escaped += "\\-";
        } else {
            escaped += c;
        }
        lineStart = c == '\n';
    }
    return escaped;
}

// This is roff source already, with its hyphens and fonts marked up by hand, and is written as it
// stands. Passing it through roff() would turn each backslash into a printed one.
const char* const Description =
    ".SH DESCRIPTION\n"
    "qvfax is the workstation side of a network fax service: it addresses fax print jobs and "
    "prints them to the fax printer (\\fBsend\\fR), reads jobs as the fax server does "
    "(\\fBjob decode\\fR, \\fBqueue\\fR), keeps phonebooks (\\fBphonebook\\fR), captures printer "
    "ports to the fax queue (\\fBcapture\\fR) and shows and changes the library's settings "
    "(\\fBsettings\\fR) and the simulated network (\\fBnetware\\fR).\n"
    ".PP\n"
    "Global options (\\fB\\-\\-home\\fR, \\fB\\-\\-ui\\fR) and \\fB\\-\\-book\\fR may stand "
    "before or after the command. \\fB\\-\\-name=\\fR gives an option an empty value. "
    "\\fB\\-\\fR stands for standard input or output wherever a file is read or written. "
    "Every command group takes \\fBhelp\\fR [\\fICOMMAND\\fR], every command "
    "\\fB\\-\\-help\\fR and \\fB\\-\\-version\\fR.\n";

// Commands as a user types them, with what each does.
struct Example {
    // Both fields are plain text, because printExamples escapes them; markup put here would be
    // printed literally.
    const char* command;
    const char* does;
};

constexpr Example Examples[] = {
    {"export QVFAX_HOME=$(mktemp -d)",
     "A workstation home of its own to try the examples in; yours stays as it is."},
    {"qvfax send -d 5551234 -f Bob letter.txt",
     "Fax letter.txt to 5551234 from Bob: the job lands in the fax queue, as qvfax says."},
    {"qvfax phonebook add-person --last Smith --first John --fax 5551234",
     "Add a person to the current phonebook; prints its ID."},
    {"qvfax phonebook add-group Sales && qvfax phonebook link Sales \"Smith, John\"",
     "Make a group and put the person in it, naming both by their texts."},
    {"qvfax send --group Sales -a \"tomorrow 9am\" -P -c \"The offer\" offer.txt",
     "Fax offer.txt to every member of Sales tomorrow at nine, with high priority and a cover "
     "page."},
    {"qvfax queue list", "The jobs in the fax queue, with their recipients."},
    {"qvfax print letter.txt", "Address the job in the fax addressing dialog, on the terminal."},
    {"source <(qvfax completion bash)", "Tab completion in this bash (also zsh and fish)."},
};

void printExamples(std::ostream& out) {
    out << ".SH EXAMPLES\n";
    for (const Example& example : Examples) {
        // After .TP the next line is the tag and the lines behind it are the indented text, so the
        // command has to stay on a single line and the line breaks here matter.
        out << ".TP\n\\fB" << roff(example.command) << "\\fR\n" << roff(example.does) << '\n';
    }
}

// Roff source like Description, written without escaping; new text here needs its hyphens and
// backslashes escaped by hand.
const char* const Trailer =
    ".SH ENVIRONMENT\n"
    ".TP\n.B QVFAX_HOME\n"
    "The workstation home when \\fB\\-\\-home\\fR is not given (else $XDG_DATA_HOME/qvfax, "
    "else ~/.local/share/qvfax). It is made with working defaults on first use.\n"
    ".TP\n.B LOCALAREA\n"
    "The local area code: a phonebook number in that area is dialled without country and "
    "area code.\n"
    ".TP\n.B QVFAX_MODULE_PATH\n"
    "Folders (separated by colons) to look for the library modules in, before the installed "
    "ones.\n"
    ".SH FILES\n"
    ".TP\n.I HOME/workstation.ini\n"
    "Drive map, Windows directory and code pages.\n"
    ".TP\n.I HOME/drive_c/WINDOWS/quovel.ini\n"
    "The library's settings (\\fBqvfax settings\\fR).\n"
    ".TP\n.I HOME/netware.ini\n"
    "The simulated network: servers, users, groups, print queues, volumes.\n"
    ".TP\n.I HOME/queues/SERVER/QUEUE/\n"
    "Jobs that reached a print queue.\n"
    ".TP\n.I HOME/ports/LPTn/\n"
    "Jobs printed to a port that is not captured.\n"
    ".SH EXIT STATUS\n"
    "0 on success, 1 on a failure, 2 on a usage error (an unknown command or option, a missing "
    "or malformed argument).\n"
    ".SH SEE ALSO\n"
    "The README of qvfax, and \\fBqvfax help\\fR \\fICOMMAND\\fR.\n";

// Builds what follows the command's name in its heading, each part with its own leading space so
// that an empty result adds nothing. A required argument stands bare and an optional one in
// brackets: `completion` gets " SHELL" and `help` gets " [COMMAND...]", since its option fills a
// vector and takes more than one word.
std::string argumentsOf(const CLI::App& command) {
    std::string text;
    if (!command.get_options([](const CLI::Option* option) { return option->nonpositional(); })
             .empty()) {
        text += " [OPTIONS]";
    }
    for (const CLI::Option* option :
         command.get_options([](const CLI::Option* option) { return option->get_positional(); })) {
        const std::string name =
            option->get_name() + (option->get_items_expected_max() > 1 ? "..." : "");
        text += option->get_required() ? " " + name : " [" + name + "]";
    }
    return text;
}

void printOptions(const CLI::App& command, std::ostream& out) {
    // The empty filter asks CLI11 for all options. Positional ones are passed over because
    // argumentsOf has put them in the heading.
    for (const CLI::Option* option : command.get_options({})) {
        if (option->get_positional()) {
            continue;
        }
        const std::string type = takesValue(*option) ? " " + option->get_type_name() : "";
        // The second argument of get_name asks for all the names of the option, joined by a comma
        // as in "-h,--help". Names, type and description are escaped one by one, so the bold
        // markers between them stay markup.
        out << ".TP\n\\fB" << roff(option->get_name(false, true)) << "\\fR" << roff(type) << '\n'
            << roff(option->get_description()) << '\n';
    }
}

void printCommands(const CLI::App& command, std::ostream& out) {
    // Goes depth first: a command's own section is followed by those of its subcommands before the
    // next sibling starts.
    for (const CLI::App* sub : shownSubcommands(command)) {
        // Each group has the same help command, so only the one directly below the program is
        // listed; there `command` is the root and has no parent.
        if (sub->get_name() == HelpCommandName && command.get_parent() != nullptr) {
            continue;
        }
        out << ".SS " << roff(commandPath(*sub) + argumentsOf(*sub)) << '\n'
            << roff(sub->get_description()) << '\n';
        // .RS indents the options below the command and .RE ends that. The two must stay paired,
        // or the sections after this one would be shifted as well.
        if (!sub->get_options({}).empty()) {
            out << ".RS\n";
            printOptions(*sub, out);
            out << ".RE\n";
        }
        printCommands(*sub, out);
    }
}

} // namespace

// Writes the sections in page order. The NAME line keeps the form "name \- description", which the
// tools that index manual pages look for. The root's options become the global ones, and
// printCommands starts below the root, so they are not repeated. Description and Trailer bring
// their own section headings and go out unescaped, while texts taken from the tree pass through
// roff().
void printManualPage(const CLI::App& app, std::ostream& out) {
    out << ".TH QVFAX 1 \"\" \"qvfax " << QVFAX_VERSION << "\" \"User Commands\"\n"
        << ".SH NAME\nqvfax \\- " << roff(app.get_description()) << '\n'
        << ".SH SYNOPSIS\n.B qvfax\n"
        << "[\\fB\\-\\-home\\fR \\fIDIR\\fR] [\\fB\\-\\-ui\\fR \\fIMODE\\fR] \\fICOMMAND\\fR "
           "[\\fIARGUMENTS\\fR]\n"
        << Description << ".SH GLOBAL OPTIONS\n";
    printOptions(app, out);
    out << ".SH COMMANDS\n";
    printCommands(app, out);
    printExamples(out);
    out << Trailer;
}

} // namespace qvfax
