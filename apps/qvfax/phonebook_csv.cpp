// qvfax phonebook import | export: persons as CSV, one person a line under
// a header row naming the columns: "id" (the person's phonebook ID), the
// person fields, "use-company" and "groups" (the names of the person's
// groups separated by ";").
//
// An import matches the header without regard to case and skips, with a
// warning, a column it does not know. Without --update or --replace every
// row is a new person, and a row whose id names a person of the phonebook
// is refused (the import would double it); with --update a row with an id
// changes that person (the columns given, and its groups when "groups" is
// given), one without adds a person; --replace also removes the persons
// that no row names. The file is checked whole before anything is
// written, and the import is one change of the phonebook: all or nothing.
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "csv_text.h"
#include "phonebook/links.h"
#include "phonebook_tools.h"
#include "text_conversion.h"
#include "win/kernel.h"

namespace qvfax::phonebook {

namespace {

constexpr const char* IdColumn = "id";
constexpr const char* UseCompanyColumn = "use-company";
constexpr const char* GroupsColumn = "groups";
constexpr char GroupSeparator = ';';
constexpr std::size_t ProgressStep = 1000;

enum class ImportMode { Add, Update, Replace };

struct ImportOptions {
    std::string file;
    bool update = false;
    bool replace = false;
    bool lossy = false;
    ImportMode mode() const {
        return replace ? ImportMode::Replace : update ? ImportMode::Update : ImportMode::Add;
    }
};

std::vector<std::string> knownColumns() {
    std::vector<std::string> columns = {IdColumn};
    for (const PersonField& field : personFields()) {
        columns.push_back(field.name);
    }
    columns.push_back(UseCompanyColumn);
    columns.push_back(GroupsColumn);
    return columns;
}

// The group names of a row, each once: a person listed twice for one
// group would make the library link none of the group's new members.
std::vector<std::string> splitGroups(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream stream(text);
    std::string name;
    while (std::getline(stream, name, GroupSeparator)) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

std::string exportCsv(const Book& book) {
    std::map<WORD, std::string> groupNames;
    for (const GroupRecord& group : book.groups()) {
        groupNames[group.Id] = groupName(group);
        if (groupNames[group.Id].find(GroupSeparator) != std::string::npos) {
            std::cerr << "qvfax: the name of group " << group.Id << " \"" << groupNames[group.Id]
                      << "\" holds \"" << GroupSeparator
                      << "\", which separates the groups of a person: an import splits it\n";
        }
    }
    std::string csv = csvLine(knownColumns());
    for (const PersonRecord& person : book.persons()) {
        std::vector<std::string> values = {std::to_string(person.Id)};
        for (const PersonField& field : personFields()) {
            values.push_back(fieldText(person, field));
        }
        values.push_back((person.PersonFlags & UseCompanyName) != 0 ? "yes" : "no");
        std::string groups;
        for (WORD id : book.groupsOf(person.Id)) {
            groups += (groups.empty() ? "" : std::string(1, GroupSeparator)) + groupNames[id];
        }
        values.push_back(groups);
        csv += csvLine(values);
    }
    return csv;
}

// The columns of the header in the names the import knows; "" for one it
// skips.
std::vector<std::string> readHeader(const CsvRow& header) {
    const std::vector<std::string> known = knownColumns();
    std::vector<std::string> columns;
    std::set<std::string> seen;
    std::string skipped;
    for (const std::string& title : header.values) {
        std::string column;
        for (char c : title) {
            if (c != ' ') {
                column += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        if (std::find(known.begin(), known.end(), column) == known.end()) {
            skipped += (skipped.empty() ? "\"" : ", \"") + title + "\"";
            columns.emplace_back();
            continue;
        }
        if (!seen.insert(column).second) {
            throw UserError("line " + std::to_string(header.line) + ": column \"" + column +
                            "\" given twice");
        }
        columns.push_back(column);
    }
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& column : known) {
            names += (names.empty() ? "" : ", ") + column;
        }
        std::cerr << "qvfax: warning: line " << header.line << ": skipped the unknown column"
                  << (skipped.find(',') == std::string::npos ? " " : "s ") << skipped
                  << "; the columns are " << names << '\n';
    }
    return columns;
}

struct ImportedRow {
    std::size_t line;
    std::optional<WORD> id;
    std::map<const PersonField*, std::string> fields;
    std::optional<bool> useCompany;
    std::optional<std::vector<std::string>> groups;
};

ImportedRow readRow(const std::vector<std::string>& columns, const CsvRow& row, bool lossy) {
    const std::string where = "line " + std::to_string(row.line) + ": ";
    if (row.values.size() != columns.size()) {
        throw UserError(where + std::to_string(row.values.size()) + " values under " +
                        std::to_string(columns.size()) + " columns");
    }
    ImportedRow imported{row.line, std::nullopt, {}, std::nullopt, std::nullopt};
    PersonRecord check = {};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& column = columns[i];
        const std::string& value = row.values[i];
        if (column.empty()) {
            continue;
        }
        if (column == IdColumn) {
            if (!value.empty()) {
                imported.id = parseRecordId(value);
            }
        } else if (column == UseCompanyColumn) {
            if (value != "yes" && value != "no" && !value.empty()) {
                throw UserError(where + "use-company must be yes, no or empty, not \"" + value +
                                "\"");
            }
            imported.useCompany = value == "yes";
        } else if (column == GroupsColumn) {
            imported.groups = splitGroups(value);
            for (const std::string& name : *imported.groups) {
                GroupRecord group = {};
                setGroupName(group, name, where, lossy);
            }
        } else {
            const PersonField* field = findPersonField(column);
            setFieldText(check, *field, value, where, lossy);
            imported.fields[field] = value;
        }
    }
    return imported;
}

// Every row, or every error found in them.
std::vector<ImportedRow> readImport(const std::string& bytes, const ImportOptions& options) {
    const std::vector<CsvRow> rows = readCsv(bytes, options.file);
    if (rows.empty()) {
        throw UserError("the file has no header row");
    }
    const std::vector<std::string> columns = readHeader(rows.front());
    std::vector<ImportedRow> imported;
    std::string errors;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        try {
            imported.push_back(readRow(columns, rows[i], options.lossy));
        } catch (const UserError& error) {
            errors += std::string(errors.empty() ? "" : "\n") + error.what();
        }
    }
    if (!errors.empty()) {
        throw UserError(errors + "\nnothing was imported");
    }
    return imported;
}

// The persons that rows name by id: each present (for --update and
// --replace) or absent (for a plain import, which would double them).
void checkIds(const Book& book, const std::vector<ImportedRow>& rows, ImportMode mode) {
    std::set<WORD> named;
    for (const ImportedRow& row : rows) {
        if (!row.id) {
            continue;
        }
        const std::string where = "line " + std::to_string(row.line) + ": ";
        if (!named.insert(*row.id).second) {
            throw UserError(where + "person " + std::to_string(*row.id) + " has a row already");
        }
        if (mode == ImportMode::Add && book.isPerson(*row.id)) {
            throw UserError(where + "person " + std::to_string(*row.id) +
                            " is in the phonebook already: --update changes the persons the "
                            "file names, --replace makes the phonebook what the file holds");
        }
        if (mode != ImportMode::Add && !book.isPerson(*row.id)) {
            throw UserError(where + "no person has the ID " + std::to_string(*row.id) +
                            " (empty the id to add the row as a new person)");
        }
    }
}

class Importer {
  public:
    Importer(const Book& book, ImportMode mode, bool lossy)
        : book_(book), mode_(mode), lossy_(lossy) {
        for (const GroupRecord& group : book.groups()) {
            groups_.emplace(groupName(group), group.Id);
        }
    }

    void run(const std::vector<ImportedRow>& rows) {
        std::set<WORD> named;
        for (const ImportedRow& row : rows) {
            if (row.id && mode_ != ImportMode::Add) {
                named.insert(*row.id);
            }
        }
        if (mode_ == ImportMode::Replace) {
            for (const PersonRecord& person : book_.persons()) {
                if (named.count(person.Id) == 0) {
                    removePerson(person.Id);
                }
            }
        }
        for (const ImportedRow& row : rows) {
            writeRow(row, row.id && mode_ != ImportMode::Add);
            if ((added_ + updated_) % ProgressStep == 0) {
                std::cerr << "imported " << added_ + updated_ << " of " << rows.size()
                          << " persons\n";
            }
        }
        linkNewMembers();
    }

    std::string summary() const {
        if (mode_ == ImportMode::Add) {
            return std::to_string(added_);
        }
        return std::to_string(added_) + " added, " + std::to_string(updated_) + " updated, " +
               std::to_string(removed_) + " removed";
    }

  private:
    void removePerson(WORD id) {
        if (DeletePerson(book_.handle(), id) != 0) {
            throw UserError("person " + std::to_string(id) + " could not be removed" +
                            faultReason(book_.handle()));
        }
        ++removed_;
    }

    void writeRow(const ImportedRow& row, bool update) {
        PersonRecord person = update ? book_.person(*row.id) : PersonRecord{};
        for (const auto& [field, value] : row.fields) {
            setFieldText(person, *field, value, "", lossy_);
        }
        if (row.useCompany) {
            person.PersonFlags = *row.useCompany ? person.PersonFlags | UseCompanyName
                                                 : person.PersonFlags & ~UseCompanyName;
        }
        if (WritePerson(book_.handle(), &person) != 0) {
            throw UserError("line " + std::to_string(row.line) + " could not be written" +
                            faultReason(book_.handle()));
        }
        ++(update ? updated_ : added_);
        if (!row.groups) {
            return;
        }
        std::set<WORD> wanted;
        for (const std::string& name : *row.groups) {
            wanted.insert(groupNamed(name));
        }
        if (update) {
            for (WORD group : book_.groupsOf(person.Id)) {
                if (wanted.erase(group) == 0) {
                    RemoveGroupMembers(book_.handle(), group, 1, &person.Id);
                }
            }
        }
        for (WORD group : wanted) {
            newMembers_[group].push_back(person.Id);
        }
    }

    // The ID of the group of that name, the group created when there is none.
    WORD groupNamed(const std::string& name) {
        const auto found = groups_.find(name);
        if (found != groups_.end()) {
            return found->second;
        }
        GroupRecord group = {};
        setGroupName(group, name, "", lossy_);
        if (WriteGroup(book_.handle(), &group) != 0) {
            throw UserError("the group \"" + name + "\" could not be written");
        }
        return groups_[name] = group.Id;
    }

    void linkNewMembers() {
        for (const auto& [group, members] : newMembers_) {
            const WORD linked = AddGroupMembers(book_.handle(), group,
                                                static_cast<WORD>(members.size()), members.data());
            if (linked != members.size()) {
                throw UserError("only " + std::to_string(linked) + " of the " +
                                std::to_string(members.size()) + " new members of group " +
                                std::to_string(group) + " could be linked" +
                                faultReason(book_.handle()));
            }
        }
    }

    const Book& book_;
    ImportMode mode_;
    bool lossy_;
    std::map<std::string, WORD> groups_;
    std::map<WORD, std::vector<WORD>> newMembers_;
    std::size_t added_ = 0;
    std::size_t updated_ = 0;
    std::size_t removed_ = 0;
};

void importCsv(const Book& book, const std::string& bytes, const ImportOptions& options) {
    const std::vector<ImportedRow> rows = readImport(bytes, options);
    checkIds(book, rows, options.mode());
    if (!BeginPhoneBookChange(book.handle())) {
        throw UserError("cannot import" + faultReason(book.handle()));
    }
    Importer importer(book, options.mode(), options.lossy);
    try {
        importer.run(rows);
    } catch (const UserError& error) {
        EndPhoneBookChange(book.handle(), FALSE);
        throw UserError(std::string(error.what()) + "; nothing was imported");
    }
    if (!EndPhoneBookChange(book.handle(), TRUE)) {
        throw UserError("the import could not be written" + faultReason(book.handle()) +
                        "; nothing was imported");
    }
    std::cout << importer.summary() << '\n';
}

} // namespace

void addCsvCommands(CLI::App& phonebook, Host& host, const std::string& bookOption) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* importCommand = phonebook.add_subcommand(
        "import", "Add (or with --update/--replace change) persons from a CSV file");
    importCommand->add_option("FILE", options->file, "CSV file (\"-\": standard input)")
        ->required();
    CLI::Option* update = importCommand->add_flag(
        "--update", options->update, "Rows with an id change that person; the others are added");
    importCommand
        ->add_flag("--replace", options->replace,
                   "As --update, and the persons no row names are removed")
        ->excludes(update);
    addLossyFlag(*importCommand, options->lossy);
    importCommand->callback([&host, &bookOption, options] {
        const std::string bytes = readInputFile(options->file);
        importCsv(Book(host, bookOption, OF_READWRITE), bytes, *options);
    });

    auto exportFile = std::make_shared<std::string>(StandardStream);
    CLI::App* exportCommand = phonebook.add_subcommand(
        "export", "Write the persons as CSV, with their IDs (default: to standard output)");
    exportCommand->add_option("FILE", *exportFile, "CSV file (\"-\": standard output)");
    exportCommand->callback([&host, &bookOption, exportFile] {
        writeOutputFile(*exportFile, exportCsv(Book(host, bookOption, OF_READ)));
    });
}

} // namespace qvfax::phonebook
