// qvfax phonebook members | link | unlink: the persons of a group.
#include <algorithm>
#include <iostream>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "phonebook/links.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "win/kernel.h"

namespace qvfax::phonebook {

namespace {

// The three subcommands share one of these through a shared_ptr, and each fills the fields it
// declares options for. A field without an option keeps its default: json stays false for link and
// unlink, and persons stays empty for members.
struct LinkArguments {
    std::string group;
    std::vector<std::string> persons;
    bool all = false;
    bool json = false;
};

// The persons a command line names, by ID or display text.
std::vector<WORD> namedPersons(const Book& book, const std::vector<std::string>& texts) {
    std::vector<WORD> ids;
    for (const std::string& text : texts) {
        // The order and the repeats of the command line are kept. requireNewMembers needs the
        // repeats to report a person given twice.
        ids.push_back(book.named(text, EntryKind::Person));
    }
    return ids;
}

// The members as `list` lists entries: ID, kind, display text (JSON: a
// member that is not in the phonebook has the text null).
void printMembers(const Book& book, WORD group, bool json) {
    nlohmann::json entries = nlohmann::json::array();
    for (WORD id : book.members(group)) {
        // A member whose record cannot be found still gets a line, so a dangling link shows up in
        // the listing instead of ending it.
        const std::optional<PersonRecord> person = book.findPerson(id);
        if (json) {
            entries.push_back({{"id", id},
                               {"kind", "person"},
                               {"text", person ? nlohmann::json(personText(*person)) : nullptr}});
        } else {
            std::cout << id << "\tperson\t" << (person ? personText(*person) : "(no such person)")
                      << '\n';
        }
    }
    if (json) {
        std::cout << entries.dump(2) << '\n';
    }
}

// The library links nothing when one of the persons is a member already
// or listed twice; say which.
void requireNewMembers(const Book& book, WORD group, const std::vector<WORD>& persons) {
    const std::vector<WORD> members = book.members(group);
    // Starting the set with the present members lets one failed insert catch both cases, and the
    // count in members tells them apart. With members 2 and 5, the persons 7 5 fail at 5 as a
    // member already, while 7 7 fails at the second 7 as given twice.
    std::set<WORD> seen(members.begin(), members.end());
    for (WORD id : persons) {
        if (!seen.insert(id).second) {
            const bool member = std::count(members.begin(), members.end(), id) != 0;
            throw UserError("person " + std::to_string(id) +
                            (member ? " is a member of group " + std::to_string(group) + " already"
                                    : " is given twice") +
                            "; nothing was linked");
        }
    }
}

// A link operation that failed gives a count of 0 and changes nothing; one
// that gave a count made its change, whatever failed after it.
void requireDone(const Book& book, WORD count, const std::string& outcome) {
    // Both tests are needed. A count of 0 without a fault is a plain result and is printed as 0,
    // and a fault beside a count above 0 becomes a warning after the count.
    if (count == 0 && PhoneBookFault(book.handle()) != PhoneBookFaultNone) {
        throw UserError(outcome + faultReason(book.handle()));
    }
    std::cout << count << '\n';
    warnOfFaultAfterChange(book.handle());
}

void link(const Book& book, const LinkArguments& arguments) {
    const WORD group = book.named(arguments.group, EntryKind::Group);
    const std::vector<WORD> persons = namedPersons(book, arguments.persons);
    // This runs before the library call, so that a refused person is named in the message; the
    // count of 0 from the library would not tell which one it was.
    requireNewMembers(book, group, persons);
    const WORD linked =
        AddGroupMembers(book.handle(), group, static_cast<WORD>(persons.size()), persons.data());
    requireDone(book, linked, "nothing was linked");
}

// A member is unlinked by its ID also when its person cannot be read.
std::vector<WORD> membersToUnlink(const Book& book, WORD group,
                                  const std::vector<std::string>& texts) {
    const std::vector<WORD> members = book.members(group);
    std::vector<WORD> ids;
    for (const std::string& text : texts) {
        // Text that is not an ID becomes 0 here, so that the search below fails and the text is
        // looked up as a display text.
        const WORD id = namesById(text) ? parseRecordId(text) : 0;
        const bool member = std::find(members.begin(), members.end(), id) != members.end();
        // An ID found among the members is used as it is, without reading the person. With the
        // members 4 and 9, "9" is taken directly, while "12" or a display text goes through
        // book.named.
        ids.push_back(member ? id : book.named(text, EntryKind::Person));
    }
    return ids;
}

void unlink(const Book& book, const LinkArguments& arguments) {
    // The two sides are equal when both or neither were given: --all with persons compares true
    // with true, and a bare group compares false with false. The test comes before the phonebook
    // is searched.
    if (arguments.all == !arguments.persons.empty()) {
        throw UsageError("unlink needs either PERSONs or --all");
    }
    const WORD group = book.named(arguments.group, EntryKind::Group);
    const std::vector<WORD> persons = membersToUnlink(book, group, arguments.persons);
    // With --all the vector is empty, so data() points at no IDs and the call has to go by
    // AllLinks alone.
    const WORD count = arguments.all ? AllLinks : static_cast<WORD>(persons.size());
    const WORD removed = RemoveGroupMembers(book.handle(), group, count, persons.data());
    requireDone(book, removed, "nothing was unlinked");
}

} // namespace

// The callbacks hold host and bookOption by reference, so both must outlive the parsing of the
// command line. The arguments are held by shared_ptr and live as long as the callbacks do.
void addLinkCommands(CLI::App& phonebook, Host& host, const std::string& bookOption) {
    constexpr const char* GroupHelp = "A group, by ID or name";
    constexpr const char* PersonsHelp = "Persons, each by ID or display text";
    auto arguments = std::make_shared<LinkArguments>();

    CLI::App* members = phonebook.add_subcommand("members", "The persons of a group");
    completeEntries(members->add_option("GROUP", arguments->group, GroupHelp)->required(), host,
                    bookOption, EntryKind::Group);
    members->add_flag("--json", arguments->json, "Print JSON");
    members->callback([&host, &bookOption, arguments] {
        // The book is opened inside the callback because bookOption has its value only once the
        // command line is parsed. Listing needs read access only; link and unlink open for
        // writing.
        const Book book(host, bookOption, OF_READ);
        printMembers(book, book.named(arguments->group, EntryKind::Group), arguments->json);
    });

    CLI::App* linkCommand =
        phonebook.add_subcommand("link", "Make persons members of a group; prints the count");
    completeEntries(linkCommand->add_option("GROUP", arguments->group, GroupHelp)->required(), host,
                    bookOption, EntryKind::Group);
    completeEntries(linkCommand->add_option("PERSON", arguments->persons, PersonsHelp)->required(),
                    host, bookOption, EntryKind::Person);
    linkCommand->callback([&host, &bookOption, arguments] {
        // The temporary Book lives until the end of this full expression, so its handle stays open
        // for the whole of link.
        link(Book(host, bookOption, OF_READWRITE), *arguments);
    });

    CLI::App* unlinkCommand =
        phonebook.add_subcommand("unlink", "Remove persons from a group; prints the count");
    completeEntries(unlinkCommand->add_option("GROUP", arguments->group, GroupHelp)->required(),
                    host, bookOption, EntryKind::Group);
    // PERSON is not marked required, since --all can stand in its place; unlink checks that
    // exactly one of the two was given.
    completeEntries(unlinkCommand->add_option("PERSON", arguments->persons, PersonsHelp), host,
                    bookOption, EntryKind::Person);
    unlinkCommand->add_flag("--all", arguments->all, "Remove every member");
    unlinkCommand->callback([&host, &bookOption, arguments] {
        unlink(Book(host, bookOption, OF_READWRITE), *arguments);
    });
}

} // namespace qvfax::phonebook
