// qvfax phonebook import | export: persons as CSV, one person a line under
// a header row naming the fields (the person fields, "use-company" and
// "groups", the names of the person's groups separated by ";").
//
// An import is checked whole before anything is written: a value too long
// for its field, an unknown column or a line with the wrong number of
// values is reported with its line, and then nothing is imported.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "phonebook/links.h"
#include "phonebook_tools.h"
#include "win/kernel.h"

namespace qvfax::phonebook {

namespace {

constexpr const char* UseCompanyColumn = "use-company";
constexpr const char* GroupsColumn = "groups";
constexpr char GroupSeparator = ';';
constexpr std::size_t ProgressStep = 1000;

struct CsvRow {
    std::size_t line; // where the row starts
    std::vector<std::string> values;
};

// RFC 4180: fields separated by commas, quoted with doubled quotes inside,
// rows ended by CRLF or LF; a quoted field may span lines.
std::vector<CsvRow> parseCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    std::size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    std::size_t line = 1;
    while (at < text.size()) {
        CsvRow row{line, {}};
        std::string value;
        bool quoted = false;
        bool rowEnded = false;
        for (; at < text.size() && !rowEnded; ++at) {
            const char c = text[at];
            if (quoted) {
                if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                    value += '"';
                    ++at;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    line += c == '\n';
                    value += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                row.values.push_back(std::move(value));
                value.clear();
            } else if (c == '\n') {
                ++line;
                rowEnded = true;
            } else if (c != '\r') {
                value += c;
            }
        }
        if (quoted) {
            throw UserError("line " + std::to_string(row.line) + ": a quoted value never ends");
        }
        row.values.push_back(std::move(value));
        if (!(row.values.size() == 1 && row.values[0].empty())) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::string csvValue(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::vector<std::string> headerColumns() {
    std::vector<std::string> columns;
    for (const PersonField& field : personFields()) {
        columns.push_back(field.name);
    }
    columns.push_back(UseCompanyColumn);
    columns.push_back(GroupsColumn);
    return columns;
}

std::string joinCsv(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        line += (i == 0 ? "" : ",") + csvValue(values[i]);
    }
    return line + "\n";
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

void exportCsv(const Book& book, std::ostream& out) {
    std::map<WORD, std::string> groupNames;
    for (const GroupRecord& group : book.groups()) {
        groupNames[group.Id] = groupName(group);
        if (groupNames[group.Id].find(GroupSeparator) != std::string::npos) {
            std::cerr << "qvfax: the name of group " << group.Id << " \"" << groupNames[group.Id]
                      << "\" holds \"" << GroupSeparator
                      << "\", which separates the groups of a person: an import splits it\n";
        }
    }
    out << joinCsv(headerColumns());
    for (const PersonRecord& person : book.persons()) {
        std::vector<std::string> values;
        for (const PersonField& field : personFields()) {
            values.push_back(fieldText(person, field));
        }
        values.push_back((person.PersonFlags & UseCompanyName) != 0 ? "yes" : "no");
        std::string groups;
        for (WORD id : book.groupsOf(person.Id)) {
            groups += (groups.empty() ? "" : std::string(1, GroupSeparator)) + groupNames[id];
        }
        values.push_back(groups);
        out << joinCsv(values);
    }
}

struct ImportedPerson {
    PersonRecord record;
    std::vector<std::string> groups;
};

ImportedPerson readRow(const std::vector<std::string>& columns, const CsvRow& row) {
    const std::string where = "line " + std::to_string(row.line) + ": ";
    if (row.values.size() != columns.size()) {
        throw UserError(where + std::to_string(row.values.size()) + " values under " +
                        std::to_string(columns.size()) + " columns");
    }
    ImportedPerson person = {};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& value = row.values[i];
        if (columns[i] == UseCompanyColumn) {
            if (value != "yes" && value != "no" && !value.empty()) {
                throw UserError(where + "use-company must be yes, no or empty, not \"" + value +
                                "\"");
            }
            person.record.PersonFlags = value == "yes" ? UseCompanyName : 0;
        } else if (columns[i] == GroupsColumn) {
            person.groups = splitGroups(value);
            for (const std::string& name : person.groups) {
                GroupRecord group = {};
                setGroupName(group, name, where, false);
            }
        } else {
            setFieldText(person.record, *findPersonField(columns[i]), value, where, false);
        }
    }
    return person;
}

std::vector<std::string> readHeader(const CsvRow& header) {
    std::set<std::string> seen;
    for (const std::string& column : header.values) {
        if (column != UseCompanyColumn && column != GroupsColumn &&
            findPersonField(column) == nullptr) {
            throw UserError("line " + std::to_string(header.line) + ": unknown column \"" + column +
                            "\"");
        }
        if (!seen.insert(column).second) {
            throw UserError("line " + std::to_string(header.line) + ": column \"" + column +
                            "\" given twice");
        }
    }
    return header.values;
}

// Every row, or every error found in them.
std::vector<ImportedPerson> readImport(const std::string& text) {
    const std::vector<CsvRow> rows = parseCsv(text);
    if (rows.empty()) {
        throw UserError("the file has no header row");
    }
    const std::vector<std::string> columns = readHeader(rows.front());
    std::vector<ImportedPerson> persons;
    std::string errors;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        try {
            persons.push_back(readRow(columns, rows[i]));
        } catch (const UserError& error) {
            errors += std::string(errors.empty() ? "" : "\n") + error.what();
        }
    }
    if (!errors.empty()) {
        throw UserError(errors + "\nnothing was imported");
    }
    return persons;
}

// The ID of the group of that name, the group created when there is none.
WORD groupNamed(const Book& book, std::map<std::string, WORD>& groups, const std::string& name) {
    const auto found = groups.find(name);
    if (found != groups.end()) {
        return found->second;
    }
    GroupRecord group = {};
    setGroupName(group, name, "", false);
    if (WriteGroup(book.handle(), &group) != 0) {
        throw UserError("the group \"" + name + "\" could not be written");
    }
    return groups[name] = group.Id;
}

void importRows(const Book& book, const std::vector<ImportedPerson>& persons) {
    std::map<std::string, WORD> groups;
    for (const GroupRecord& group : book.groups()) {
        groups.emplace(groupName(group), group.Id);
    }
    std::map<WORD, std::vector<WORD>> newMembers;
    std::size_t done = 0;
    for (ImportedPerson person : persons) {
        if (WritePerson(book.handle(), &person.record) != 0) {
            throw UserError("person " + std::to_string(done + 1) + " of the file could not be " +
                            "written" + faultReason(book.handle()));
        }
        for (const std::string& name : person.groups) {
            newMembers[groupNamed(book, groups, name)].push_back(person.record.Id);
        }
        if (++done % ProgressStep == 0) {
            std::cerr << "imported " << done << " of " << persons.size() << " persons\n";
        }
    }
    for (const auto& [group, members] : newMembers) {
        const WORD linked = AddGroupMembers(book.handle(), group, static_cast<WORD>(members.size()),
                                            members.data());
        if (linked != members.size()) {
            throw UserError("only " + std::to_string(linked) + " of the " +
                            std::to_string(members.size()) + " new members of group " +
                            std::to_string(group) + " could be linked" +
                            faultReason(book.handle()));
        }
    }
}

// The import is one change of the phonebook: all of it, or nothing.
void importCsv(const Book& book, const std::string& text) {
    const std::vector<ImportedPerson> persons = readImport(text);
    if (!BeginPhoneBookChange(book.handle())) {
        throw UserError("cannot import" + faultReason(book.handle()));
    }
    try {
        importRows(book, persons);
    } catch (const UserError& error) {
        EndPhoneBookChange(book.handle(), FALSE);
        throw UserError(std::string(error.what()) + "; nothing was imported");
    }
    if (!EndPhoneBookChange(book.handle(), TRUE)) {
        throw UserError("the import could not be written" + faultReason(book.handle()) +
                        "; nothing was imported");
    }
    std::cout << persons.size() << '\n';
}

} // namespace

void addCsvCommands(CLI::App& phonebook, Host& host, const std::string& bookOption) {
    auto importFile = std::make_shared<std::string>();
    CLI::App* importCommand =
        phonebook.add_subcommand("import", "Add the persons of a CSV file; prints the count");
    importCommand->add_option("FILE", *importFile, "CSV file")->required();
    importCommand->callback([&host, &bookOption, importFile] {
        const std::string text = readInputFile(*importFile);
        importCsv(Book(host, bookOption, OF_READWRITE), text);
    });

    auto exportFile = std::make_shared<std::string>();
    CLI::App* exportCommand =
        phonebook.add_subcommand("export", "Write the persons as CSV (to standard output)");
    exportCommand->add_option("FILE", *exportFile, "CSV file");
    exportCommand->callback([&host, &bookOption, exportFile] {
        const Book book(host, bookOption, OF_READ);
        if (exportFile->empty()) {
            exportCsv(book, std::cout);
            return;
        }
        std::ofstream out(*exportFile, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw UserError("cannot write " + *exportFile);
        }
        exportCsv(book, out);
    });
}

} // namespace qvfax::phonebook
