// The addressing of a `send` job (see send_addressing.h).
//
// Where each text goes, and so how it is converted and bounded:
//  - --sender, --cover, --at and --commands reach the job as they are
//    poked or registered (the library converts none of them), so they are
//    converted to OEM here, as the fax server reads them;
//  - a --to name travels as ANSI in a person record's Company field and
//    is converted to OEM by the library at dispatch; its number goes into
//    FaxNumber unconverted;
//  - the job name is ANSI.
// The command buffer holds the registered text and every poked command
// (ESC "[", a letter and the text) with one NUL; each poked command is
// formatted whole or not at all.
#include "qvfax/send/send_addressing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <map>

#include "phonebook/records.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "qvfax/send/schedule_time.h"
#include "qvredir/qvredir.h"
#include "qvredir/settings_table.h"
#include "win/kernel.h"

namespace qvfax {

namespace {

// ESC "[" and the command letter in front of a poked text.
constexpr std::size_t CommandPrefixSize = 3;
// The largest text of one poked command: the formatter's output with the
// prefix and the NUL.
constexpr std::size_t PokedTextLimit = PokedCommandSize - CommandPrefixSize - 1;
constexpr std::size_t NameLimit = sizeof(PersonRecord::Company) - 1;
constexpr std::size_t NumberLimit = sizeof(PersonRecord::FaxNumber) - 1;
constexpr WORD MemberCapacity = 16384;
// How long the library reads the From setting.
constexpr int FromSettingSize = 128;

const char* const DialCharacters = "0123456789+-()/.,*# pPwW";

// The addressing options whose order counts, as the parse gives them.
struct GivenOption {
    std::string name; // "--to"
    std::string value;
};

std::vector<GivenOption> givenInOrder(const CLI::App& send) {
    static const std::array<const char*, 7> names = {"--to",    "--person", "--sender", "--at",
                                                     "--cover", "--id",     "--group"};
    std::map<std::string, std::size_t> used;
    std::vector<GivenOption> given;
    for (const CLI::Option* option : send.parse_order()) {
        if (option->get_lnames().empty()) {
            continue;
        }
        const std::string name = "--" + option->get_lnames().front();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            given.push_back({name, option->results().at(used[name]++)});
        }
    }
    return given;
}

// An option and its value for messages; a long value is shown by its
// beginning (cut between UTF-8 sequences).
std::string describe(const std::string& option, const std::string& value) {
    constexpr std::size_t Shown = 40;
    std::size_t end = value.size() > Shown ? Shown : value.size();
    while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
        --end;
    }
    return option + " \"" + value.substr(0, end) + (end < value.size() ? "...\"" : "\"");
}

std::string unescapeCommands(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'e') {
            result += '\x1b';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

void requireAtMost(std::size_t length, std::size_t limit, const std::string& what,
                   const std::string& where) {
    if (length > limit) {
        throw UserError(where + ": " + what + " is " + std::to_string(length) +
                        " characters long; it holds at most " + std::to_string(limit));
    }
}

// --to NUMBER or --to NAME=NUMBER: the 39-byte name field, the number behind it.
JobPoke typedRecipient(const std::string& value, bool lossy) {
    const std::string source = describe("--to", value);
    const std::size_t equals = value.find('=');
    const std::string name = equals == std::string::npos ? "" : value.substr(0, equals);
    const std::string number = equals == std::string::npos ? value : value.substr(equals + 1);
    const bool dialable = number.find_first_of("0123456789") != std::string::npos &&
                          number.find_first_not_of(DialCharacters) == std::string::npos;
    if (equals == std::string::npos && !dialable) {
        throw UsageError(source + ": give NUMBER or NAME=NUMBER");
    }
    // An empty number is told with the other recipients that dial nothing.
    if (!number.empty() && !dialable) {
        throw UsageError(source + ": \"" + number + "\" is not a fax number (digits and " +
                         DialCharacters + ")");
    }
    const std::string ansiName = utf8ToAnsiForOem(name, {"--to", lossy});
    const std::string ansiNumber = utf8ToAnsi(number, {"--to", lossy});
    requireAtMost(ansiName.size(), NameLimit, "the name", source);
    requireAtMost(ansiNumber.size(), NumberLimit, "the number", source);
    std::string data(PokeNumberOffset + NumberLimit + 1, '\0');
    data.replace(0, ansiName.size(), ansiName);
    data.replace(PokeNumberOffset, ansiNumber.size(), ansiNumber);
    return {source, PokeNameAndNumber, data};
}

JobPoke personFile(const std::string& file) {
    const std::string bytes = readInputFile(file);
    if (bytes.size() != sizeof(PersonRecord)) {
        throw UserError(file + " does not hold one " + std::to_string(sizeof(PersonRecord)) +
                        "-byte person record (it has " + std::to_string(bytes.size()) + " bytes)");
    }
    return {describe("--person", file), PokePersonRecord, bytes};
}

JobPoke commandText(const std::string& source, WORD kind, const std::string& oem) {
    requireAtMost(oem.size(), PokedTextLimit, "the text", source);
    return {source, kind, oem};
}

// The sender of the From setting, for a job given no --sender.
std::optional<JobPoke> defaultSender(Host& host, bool lossy) {
    const std::optional<std::string> from = host.settings().text(SettingFrom.Key, FromSettingSize);
    if (!from || from->empty()) {
        return std::nullopt;
    }
    const std::string source = "the From setting";
    return commandText(source, PokeSender,
                       utf8ToOem(ansiToUtf8(*from), {source + " (or give --sender)", lossy}));
}

JobEntry phonebookEntry(const phonebook::Book& book, const GivenOption& option) {
    const bool group = option.name == "--group";
    if (option.value.empty()) {
        throw UsageError(option.name + " is empty: give a phonebook ID or " +
                         (group ? "a group's name" : "a person's display text"));
    }
    return {describe(option.name, option.value),
            book.lookUp(option.value,
                        group ? phonebook::EntryKind::Group : phonebook::EntryKind::Person),
            group};
}

// The command buffer takes the registered text and every poked command.
void requireCommandRoom(const JobAddressing& addressing) {
    std::size_t used = addressing.commands.size();
    for (const JobPoke& poke : addressing.pokes) {
        if (poke.kind != PokeNameAndNumber && poke.kind != PokePersonRecord) {
            used += CommandPrefixSize + poke.data.size();
        }
    }
    if (used >= JobCommandBufferSize) {
        throw UserError("the job's commands (--commands, --high-priority, --sender, --at, "
                        "--cover) take " +
                        std::to_string(used) + " bytes; the library's command buffer holds " +
                        std::to_string(JobCommandBufferSize - 1));
    }
}

} // namespace

JobAddressing readAddressing(Host& host, const CLI::App& send, const SendOptions& options) {
    JobAddressing addressing;
    const std::string jobName = options.job.name();
    addressing.jobName = utf8ToAnsi(jobName, {"--job", options.lossy});
    requireAtMost(addressing.jobName.size(), JobNameBufferSize - 1u, "the job name",
                  describe("--job", jobName));
    addressing.commands =
        utf8ToOem(unescapeCommands(options.commands), {"--commands", options.lossy});
    if (options.highPriority) {
        addressing.commands += HighPriorityCommand;
    }

    const std::vector<GivenOption> given = givenInOrder(send);
    const bool usesPhoneBook = std::any_of(given.begin(), given.end(), [](const GivenOption& o) {
        return o.name == "--id" || o.name == "--group";
    });
    std::optional<phonebook::Book> book;
    if (usesPhoneBook) {
        book.emplace(host, "", OF_READ);
    }
    // A job addressed on the command line has the sender of the settings
    // unless --sender is given; one left to the dialog gets it there.
    if (options.sender.empty() && (!given.empty() || !addressing.commands.empty())) {
        if (std::optional<JobPoke> sender = defaultSender(host, options.lossy)) {
            addressing.pokes.push_back(*sender);
        }
    }
    const std::time_t now = std::time(nullptr);
    for (const GivenOption& option : given) {
        const std::string source = describe(option.name, option.value);
        // These texts are command arguments in the job: no ESC, no control
        // character (a cover text keeps its line breaks).
        if (option.name != "--person" && option.name != "--id" && option.name != "--group") {
            requirePlainText(option.value, option.name, option.name == "--cover");
        }
        if (option.name == "--to") {
            addressing.pokes.push_back(typedRecipient(option.value, options.lossy));
        } else if (option.name == "--person") {
            addressing.pokes.push_back(personFile(option.value));
        } else if (option.name == "--sender" || option.name == "--cover") {
            const WORD kind = option.name == "--sender" ? PokeSender : PokeCoverText;
            addressing.pokes.push_back(
                commandText(source, kind, utf8ToOem(option.value, {option.name, options.lossy})));
        } else if (option.name == "--at") {
            addressing.pokes.push_back(
                commandText(source, PokeSchedule, scheduleText(option.value, now)));
        } else {
            addressing.entries.push_back(phonebookEntry(*book, option));
        }
    }
    if (addressing.entries.size() > MostRegisteredIds) {
        throw UserError("a job takes at most " + std::to_string(MostRegisteredIds) +
                        " phonebook entries (--id, --group)");
    }
    requireCommandRoom(addressing);
    addressing.registered =
        !addressing.commands.empty() || !addressing.entries.empty() || !addressing.pokes.empty();
    return addressing;
}

std::vector<DWORD> destinationList(const JobAddressing& addressing) {
    std::vector<DWORD> list{0};
    for (const JobEntry& entry : addressing.entries) {
        if (entry.id) {
            list.push_back(static_cast<DWORD>(MAKELONG(*entry.id, entry.group ? 1 : 0)));
        }
    }
    list[0] = static_cast<DWORD>(MAKELONG(static_cast<WORD>(list.size() - 1), MemberCapacity));
    return list;
}

std::string pokedName(const JobPoke& poke) {
    return std::string(poke.data.c_str());
}

std::string pokedNumber(const JobPoke& poke) {
    return std::string(poke.data.c_str() + PokeNumberOffset);
}

} // namespace qvfax
