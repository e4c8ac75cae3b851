// qvfax phonebook list | show | add-person | update | add-group | remove:
// the persons and groups of a phonebook, one record at a time.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "qvfax/host/text_conversion.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "win/kernel.h"
#include "win/strings.h"

namespace qvfax::phonebook {

namespace {

// The field options of add-person and update, and which were given.
struct PersonOptions {
    // CLI11 keeps a reference to each value from addTo until parsing. A std::map does not move its
    // elements when others are inserted, so these references stay good while the loop adds fields;
    // a vector that grows would break them.
    std::map<std::string, std::string> values;
    // The count of an option tells a field given as empty text from one not given. Only the values
    // map could not, as it holds an empty string in both cases.
    std::map<std::string, CLI::Option*> options;
    // Two flags make three states: set, cleared and not mentioned. In the last one update leaves
    // the stored setting as it is.
    bool useCompanySet = false;
    bool useCompanyCleared = false;
    bool lossy = false;

    // This must run before applyTo, which looks up each field with at() and would throw for a name
    // not registered here. The object must then stay where it is, as the command refers to its
    // members.
    void addTo(CLI::App& command) {
        for (const PersonField& field : personFields()) {
            options[field.name] =
                command.add_option(std::string("--") + field.name, values[field.name], field.help);
        }
        CLI::Option* useCompany = command.add_flag("--use-company", useCompanySet,
                                                   "Lists show the company for the person");
        // Giving both flags is a parse error, so applyTo does not have to decide between them.
        command.add_flag("--no-use-company", useCompanyCleared, "Lists show the person's name")
            ->excludes(useCompany);
        addLossyFlag(command, lossy);
    }

    // The given options applied to the record.
    void applyTo(PersonRecord& person) const {
        for (const PersonField& field : personFields()) {
            if (options.at(field.name)->count() > 0) {
                setFieldText(person, field, values.at(field.name), "--", lossy);
            }
        }
        if (useCompanySet) {
            person.PersonFlags |= UseCompanyName;
        }
        if (useCompanyCleared) {
            // The mask clears this one bit and leaves the other PersonFlags as they were read.
            person.PersonFlags &= ~UseCompanyName;
        }
    }
};

// Each entry of the list: persons in ordinal order (the order of the
// index, as the dialogs list them before sorting), then groups by name,
// without regard to case.
void visitListEntries(const Book& book,
                      const std::function<void(WORD, const char*, std::string_view)>& visit) {
    // This object lives until the function returns, so it spans the walk of the persons as well as
    // the reading of the groups.
    const ConsistentReads reading(book);
    // The text buffer belongs to the lambda and is reused from person to person. A visitor must
    // therefore copy the view it gets if it needs the text after its call, as both visitors in
    // printList do.
    book.forEachPerson([&visit, text = std::string()](const PersonRecord& person) mutable {
        visit(person.Id, "person", personText(person, text));
    });
    std::vector<GroupRecord> groups = book.groups();
    // The stable sort leaves groups whose names differ only in case in the order book.groups()
    // gave them.
    std::stable_sort(groups.begin(), groups.end(), [](const GroupRecord& a, const GroupRecord& b) {
        return lstrcmpi(a.GroupName, b.GroupName) < 0;
    });
    for (const GroupRecord& group : groups) {
        visit(group.Id, "group", groupText(group));
    }
}

// Both forms are gathered completely before anything is printed, so an error thrown while reading
// leaves no partial list on the output. An empty phonebook prints [] as JSON and nothing as lines.
void printList(const Book& book, bool json) {
    if (json) {
        nlohmann::json entries = nlohmann::json::array();
        visitListEntries(book, [&entries](WORD id, const char* kind, std::string_view text) {
            entries.push_back({{"id", id}, {"kind", kind}, {"text", std::string(text)}});
        });
        std::cout << entries.dump(2) << '\n';
        return;
    }
    std::string lines;
    // 32 bytes per entry is an estimate that saves reallocations; longer lines just make the
    // string grow. Even two full WORD counts of 65535 give 131070 * 32 = 4194240, far below the
    // limit of an unsigned int.
    lines.reserve((book.handle()->PersonCount + book.handle()->GroupCount) * 32u);
    visitListEntries(book, [&lines](WORD id, const char* kind, std::string_view text) {
        // A WORD has at most five digits, so to_chars cannot run out of room. It writes no
        // terminating zero; the returned ptr marks the end of the digits.
        char digits[8];
        lines.append(digits, std::to_chars(digits, digits + sizeof digits, id).ptr);
        lines.append(1, '\t').append(kind);
        lines.append(1, '\t').append(text).append(1, '\n');
    });
    std::cout << lines;
}

// The ordered JSON type keeps the keys in the order they are added here, and printRecord prints
// them in that order in both forms. The plain json type would sort them by name.
nlohmann::ordered_json describe(const Book& book, WORD id) {
    nlohmann::ordered_json record = {{"id", id}};
    if (book.isGroup(id)) {
        const GroupRecord group = book.group(id);
        record["kind"] = "group";
        record["name"] = groupName(group);
        record["members"] = book.members(id);
        return record;
    }
    // An ID that is neither a group nor a person ends in a clear error here, before an attempt to
    // read it.
    if (!book.isPerson(id)) {
        throw UserError("no person or group has the ID " + std::to_string(id));
    }
    const PersonRecord person = book.person(id);
    record["kind"] = "person";
    for (const PersonField& field : personFields()) {
        record[field.name] = fieldText(person, field);
    }
    record["use-company"] = (person.PersonFlags & UseCompanyName) != 0;
    record["groups"] = book.groupsOf(id);
    return record;
}

// Strings are taken out with get because dump would put them in quotes. The other kinds follow
// from the type: true gives "yes", the array [3,5] gives "3 5" through the recursive call, and a
// number such as 12 is dumped as "12".
std::string plainValue(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "yes" : "no";
    }
    if (value.is_array()) {
        std::string text;
        for (const auto& item : value) {
            text += (text.empty() ? "" : " ") + plainValue(item);
        }
        return text;
    }
    return value.dump();
}

// The JSON reports name their keys in one style: "fax-country" is
// "faxCountry" there.
std::string jsonKey(const std::string& name) {
    std::string key;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A dash is dropped and the pre-increment steps onto the letter after it, so that letter
        // is not copied a second time: "use-company" becomes "useCompany". A dash at the very end
        // has no letter to raise and is kept.
        if (name[i] == '-' && i + 1 < name.size()) {
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values.
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[++i])));
        } else {
            key += name[i];
        }
    }
    return key;
}

// An entry as `show` names it beside its ID: "3 [Sales]", "1 Smith, John".
std::string labelled(const Book& book, WORD id) {
    // Groups are tested first; anything else is looked up as a person with findPerson, so a link
    // to a missing record yields a placeholder and show can still print the rest.
    if (book.isGroup(id)) {
        return std::to_string(id) + " " + groupText(book.group(id));
    }
    const std::optional<PersonRecord> person = book.findPerson(id);
    return std::to_string(id) + " " + (person ? personText(*person) : "(no such person)");
}

void printRecord(const Book& book, WORD id, bool json) {
    const nlohmann::ordered_json record = describe(book, id);
    if (json) {
        // The keys are renamed into a new object in the same order. Links remain plain ID numbers
        // in the JSON, while the text form below adds the name of each linked entry.
        nlohmann::ordered_json keyed;
        for (const auto& [key, value] : record.items()) {
            keyed[jsonKey(key)] = value;
        }
        std::cout << keyed.dump(2) << '\n';
        return;
    }
    for (const auto& [key, value] : record.items()) {
        std::string shown;
        // These two keys hold record IDs, so each one is printed with its label, as in "groups: 3
        // [Sales]; 5 [Support]". Without links the line ends after the colon and the space.
        if (key == "groups" || key == "members") {
            for (const WORD linked : value.get<std::vector<WORD>>()) {
                shown += (shown.empty() ? "" : "; ") + labelled(book, linked);
            }
        } else {
            shown = plainValue(value);
        }
        std::cout << key << ": " << shown << '\n';
    }
}

// A person needs a fax number, as the Add Entry dialog says, and a name or
// company, without which the lists show an empty line and no display text
// can name it.
void requireDefinable(const PersonRecord& person) {
    // Callers check the record after the options are applied, so an update that empties the fax
    // number is refused as well as an add without one. When both requirements fail, the fax number
    // is the one reported.
    if (person.FaxNumber[0] == '\0') {
        throw UserError(NeedsFaxNumber);
    }
    if (person.LastName[0] == '\0' && person.FirstName[0] == '\0' && person.Company[0] == '\0') {
        throw UserError(NeedsName);
    }
}

// Group names are what the CSV groups column and --group NAME go by.
void requireNewGroupName(const Book& book, const GroupRecord& group) {
    for (const GroupRecord& existing : book.groups()) {
        // The comparison uses the name as stored in the new record, so setGroupName must have run
        // first. Case does not count: "sales" is refused while "Sales" exists.
        if (lstrcmpi(existing.GroupName, group.GroupName) == 0) {
            throw UserError("group " + std::to_string(existing.Id) + " is named " +
                            groupText(existing) + " already");
        }
    }
}

// The record is passed as a mutable pointer because add-person reads the new ID from it
// afterwards. A result other than 0 is a failure; a fault left after a successful write only
// causes a warning.
void writePerson(const Book& book, PersonRecord& person) {
    if (WritePerson(book.handle(), &person) != 0) {
        throw UserError("the person could not be written" +
                        faultReason(book.handle(), " (no ID left, or the files refused it)"));
    }
    warnOfFaultAfterChange(book.handle());
}

// The entries go in one change: all of them or, when one cannot be
// removed, none.
void removeEntries(const Book& book, const std::vector<std::string>& texts) {
    std::vector<WORD> ids;
    for (const std::string& text : texts) {
        const WORD id = book.named(text, EntryKind::Either);
        // One entry can be given twice, for example by ID and by name. Without this test the
        // second delete would meet a record already gone, and its failure would cancel the whole
        // change.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    std::vector<std::string> removed;
    // The labels are built before the change begins, since the names cannot be read once the
    // records are deleted. They are printed only after the change has been written.
    for (const WORD id : ids) {
        removed.push_back("removed " + labelled(book, id));
    }
    if (!BeginPhoneBookChange(book.handle())) {
        throw UserError("nothing was removed" + faultReason(book.handle()));
    }
    for (const WORD id : ids) {
        const bool group = book.isGroup(id);
        if ((group ? DeleteGroup(book.handle(), id) : DeletePerson(book.handle(), id)) != 0) {
            // The reason is fetched before the change is ended, so that the message tells the
            // fault of the delete and not one from ending the change.
            const std::string reason = faultReason(book.handle());
            // FALSE abandons the change, which takes back the deletes already made in this loop;
            // TRUE below writes them.
            EndPhoneBookChange(book.handle(), FALSE);
            throw UserError(std::string(group ? "group " : "person ") + std::to_string(id) +
                            " could not be removed" + reason + "; nothing was removed");
        }
    }
    if (!EndPhoneBookChange(book.handle(), TRUE)) {
        throw UserError("the removal could not be written" + faultReason(book.handle()) +
                        "; nothing was removed");
    }
    // Nothing is reported as removed until the change has ended well.
    for (const std::string& line : removed) {
        std::cout << line << '\n';
    }
    warnOfFaultAfterChange(book.handle());
}

} // namespace

// The option values live in shared pointers that the callbacks copy, because CLI11 writes to them
// and runs the callbacks after this function has returned. host and bookOption are held by
// reference and must outlive the parsing.
void addRecordCommands(CLI::App& phonebook, Host& host, const std::string& bookOption) {
    constexpr const char* EntryHelp =
        "Phonebook ID, a person's display text (\"Smith, John\") or a group's name, whole or its "
        "beginning, without regard to case (digits alone are an ID)";
    // One value serves the --json flags of both list and show.
    auto json = std::make_shared<bool>(false);
    CLI::App* list = phonebook.add_subcommand(
        "list", "Persons in the phonebook's order, then groups by name: ID, kind, display text");
    list->add_flag("--json", *json, "Print JSON");
    list->callback(
        [&host, &bookOption, json] { printList(Book(host, bookOption, OF_READ), *json); });

    auto shown = std::make_shared<std::string>();
    CLI::App* show = phonebook.add_subcommand("show", "Every field of a person or group");
    completeEntries(show->add_option("ENTRY", *shown, EntryHelp)->required(), host, bookOption,
                    EntryKind::Either);
    show->add_flag("--json", *json, "Print JSON");
    show->callback([&host, &bookOption, shown, json] {
        const Book book(host, bookOption, OF_READ);
        printRecord(book, book.named(*shown, EntryKind::Either), *json);
    });

    auto added = std::make_shared<PersonOptions>();
    CLI::App* addPerson = phonebook.add_subcommand("add-person", "Add a person; prints its ID");
    added->addTo(*addPerson);
    addPerson->callback([&host, &bookOption, added] {
        const Book book(host, bookOption, OF_READWRITE);
        // The record starts as all zeros, so a field without an option is empty text and the flags
        // are clear.
        PersonRecord person = {};
        added->applyTo(person);
        requireDefinable(person);
        writePerson(book, person);
        std::cout << person.Id << '\n';
    });

    auto updated = std::make_shared<PersonOptions>();
    auto updatedPerson = std::make_shared<std::string>();
    CLI::App* update = phonebook.add_subcommand("update", "Change the given fields of a person");
    completeEntries(
        update->add_option("PERSON", *updatedPerson, "The person, by ID or display text")
            ->required(),
        host, bookOption, EntryKind::Person);
    updated->addTo(*update);
    update->callback([&host, &bookOption, updated, updatedPerson] {
        const Book book(host, bookOption, OF_READWRITE);
        // The update starts from the stored record, so fields not given keep their contents and
        // the Id still names the same person when it is written.
        PersonRecord person = book.person(book.named(*updatedPerson, EntryKind::Person));
        updated->applyTo(person);
        requireDefinable(person);
        writePerson(book, person);
    });

    auto groupName = std::make_shared<std::string>();
    CLI::App* addGroup = phonebook.add_subcommand("add-group", "Add a group; prints its ID");
    addGroup->add_option("NAME", *groupName, "Group name")->required();
    auto groupLossy = std::make_shared<bool>(false);
    addLossyFlag(*addGroup, *groupLossy);
    addGroup->callback([&host, &bookOption, groupName, groupLossy] {
        const Book book(host, bookOption, OF_READWRITE);
        GroupRecord group = {};
        // The name is converted into the record first, because the check for duplicates and the
        // write both work on that stored form.
        setGroupName(group, *groupName, "", *groupLossy);
        requireNewGroupName(book, group);
        if (WriteGroup(book.handle(), &group) != 0) {
            throw UserError("the group could not be written" +
                            faultReason(book.handle(), " (no ID left, or the files refused it)"));
        }
        std::cout << group.Id << '\n';
        warnOfFaultAfterChange(book.handle());
    });

    auto removed = std::make_shared<std::vector<std::string>>();
    CLI::App* remove = phonebook.add_subcommand(
        "remove", "Remove persons and groups with all their links; prints each one removed");
    completeEntries(remove->add_option("ENTRY", *removed, EntryHelp)->required(), host, bookOption,
                    EntryKind::Either);
    remove->callback([&host, &bookOption, removed] {
        removeEntries(Book(host, bookOption, OF_READWRITE), *removed);
    });
}

} // namespace qvfax::phonebook
