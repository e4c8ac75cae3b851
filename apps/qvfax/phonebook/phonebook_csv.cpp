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
// A row that would make a person add-person refuses (no fax number; no
// last name, first name or company) is refused with its line; with
// --skip-invalid the refused rows are left out and listed instead.
//
// The contacts of other programs (a vCard file, the CSV export of a mail
// program, any CSV read with --map; see contacts/) become rows of these
// columns first, and are checked and imported as the rows of a file are.
// An export writes the persons under these columns, or as vCards.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <unordered_map>

#include "phonebook/file_format.h"
#include "phonebook/links.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/phonebook/contacts/mail_csv.h"
#include "qvfax/phonebook/contacts/vcard.h"
#include "qvfax/phonebook/csv_text.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "win/kernel.h"

namespace qvfax::phonebook {

namespace {

constexpr std::size_t ProgressStep = 1000;

enum class ImportMode { Add, Update, Replace };

struct ImportOptions {
    std::string file;
    bool update = false;
    bool replace = false;
    bool lossy = false;
    bool skipInvalid = false;
    std::string format; // empty: as the file's content shows
    std::vector<std::string> maps;
    ImportMode mode() const {
        return replace ? ImportMode::Replace : update ? ImportMode::Update : ImportMode::Add;
    }
};

// The group names of a row, each once: a person listed twice for one
// group would make the library link none of the group's new members.
void splitGroups(std::string_view text, std::vector<std::string_view>& names) {
    names.clear();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(GroupSeparator, start), text.size());
        const std::string_view name = text.substr(start, end - start);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
        start = end + 1;
    }
}

// Calls `take(person, group name)` for each membership, gathered from the
// groups' member lists (one list read for each group, none for each
// person), in the order of the groups' IDs: the order in which they were
// made.
template <typename Take>
void visitMemberships(const Book& book, const std::vector<GroupRecord>& groups, Take take) {
    std::map<WORD, std::string> names; // by ID
    for (const GroupRecord& group : groups) {
        names[group.Id] = groupName(group);
    }
    for (const auto& [group, name] : names) {
        for (WORD person : book.members(group)) {
            take(person, name);
        }
    }
}

// The names of each person's groups as the "groups" column gives them,
// indexed by the person's ID (each text short enough to live in its
// string: no allocation per person).
std::vector<std::string> groupsOfPersons(const Book& book, const std::vector<GroupRecord>& groups) {
    for (const GroupRecord& group : groups) {
        const std::string name = groupName(group);
        if (name.find(GroupSeparator) != std::string::npos) {
            std::cerr << "qvfax: the name of group " << group.Id << " \"" << name << "\" holds \""
                      << GroupSeparator
                      << "\", which separates the groups of a person: an import splits it\n";
        }
    }
    std::vector<std::string> groupsOf(book.handle()->NextId);
    visitMemberships(book, groups, [&groupsOf](WORD person, const std::string& name) {
        if (person >= groupsOf.size()) {
            groupsOf.resize(person + std::size_t{1});
        }
        std::string& text = groupsOf[person];
        if (!text.empty()) {
            text += GroupSeparator;
        }
        text += name;
    });
    return groupsOf;
}

// Room for the CSV made at once: a person's line with a name, a number
// and a group or two.
constexpr std::size_t TypicalLineBytes = 64;

std::string exportCsv(const Book& book) {
    const ConsistentReads reading(book);
    const std::vector<std::string> groupsOf = groupsOfPersons(book, book.groups());
    CsvWriter csv;
    csv.text().reserve(book.handle()->PersonCount * TypicalLineBytes);
    csv.line(csvColumns());
    std::string converted;
    book.forEachPerson([&](const PersonRecord& person) {
        char id[8];
        csv.value(std::string_view(id, std::to_chars(id, id + sizeof id, person.Id).ptr));
        for (const PersonField& field : personFields()) {
            csv.value(ansiToUtf8(storedFieldText(person, field), converted));
        }
        csv.value((person.PersonFlags & UseCompanyName) != 0 ? "yes" : "no");
        csv.value(person.Id < groupsOf.size() ? std::string_view(groupsOf[person.Id])
                                              : std::string_view());
        csv.endLine();
    });
    return std::move(csv.text());
}

std::string exportVcards(const Book& book) {
    const ConsistentReads reading(book);
    std::vector<std::vector<std::string>> groupsOf(book.handle()->NextId);
    visitMemberships(book, book.groups(), [&groupsOf](WORD person, const std::string& name) {
        if (person >= groupsOf.size()) {
            groupsOf.resize(person + std::size_t{1});
        }
        groupsOf[person].push_back(name);
    });
    std::string cards;
    book.forEachPerson([&](const PersonRecord& person) {
        cards += contacts::vcardOf(
            person, person.Id < groupsOf.size() ? groupsOf[person.Id] : std::vector<std::string>());
    });
    return cards;
}

// What a column of the file holds.
struct Column {
    enum class Kind { Skipped, Id, UseCompany, Groups, Field };
    Kind kind;
    const PersonField* field; // for a Field
};

Column columnNamed(const std::string& name) {
    if (name == IdColumn) {
        return {Column::Kind::Id, nullptr};
    }
    if (name == UseCompanyColumn) {
        return {Column::Kind::UseCompany, nullptr};
    }
    if (name == GroupsColumn) {
        return {Column::Kind::Groups, nullptr};
    }
    return {Column::Kind::Field, findPersonField(name)};
}

// The columns of the header; a column the import does not know is skipped.
std::vector<Column> readHeader(const CsvRow& header) {
    const std::vector<std::string> known = csvColumns();
    std::vector<Column> columns;
    std::set<std::string> seen;
    std::string skipped;
    for (const std::string_view title : header.values) {
        std::string column;
        for (char c : title) {
            if (c != ' ') {
                column += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        if (std::find(known.begin(), known.end(), column) == known.end()) {
            skipped += (skipped.empty() ? "\"" : ", \"") + std::string(title) + "\"";
            columns.push_back({Column::Kind::Skipped, nullptr});
            continue;
        }
        if (!seen.insert(column).second) {
            throw UserError("line " + std::to_string(header.line) + ": column \"" + column +
                            "\" given twice");
        }
        columns.push_back(columnNamed(column));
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

// A row read and checked. Its field texts and groups are kept by the
// import, one after the other for all rows, so that a row of a large file
// costs a few bytes and no allocation of its own.
struct ImportedRow {
    std::size_t line;
    std::optional<WORD> id;
    std::optional<bool> useCompany;
    std::size_t firstField; // of Import::fieldLengths
    std::size_t firstText;  // of Import::fieldTexts
    std::size_t firstGroup; // of Import::groupsOfRows
    std::size_t groupCount;
};

// A file read and checked whole.
struct Import {
    std::vector<const PersonField*> fields; // the person fields that it has columns for
    bool hasGroups = false;                 // whether it has a groups column
    std::vector<std::string> groupNames;    // each that a row gives, once, in the order read
    std::vector<ImportedRow> rows;
    // Each row's field texts as the record holds them (ANSI), in the order
    // of `fields`, their lengths in `fieldLengths`.
    std::string fieldTexts;
    std::vector<std::uint8_t> fieldLengths;
    std::vector<std::size_t> groupsOfRows; // indexes into groupNames

    // Calls `each(field, ANSI text)` for the row's fields.
    template <typename Each> void forEachField(const ImportedRow& row, Each each) const {
        std::size_t at = row.firstText;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::size_t length = fieldLengths[row.firstField + i];
            each(*fields[i], std::string_view(fieldTexts).substr(at, length));
            at += length;
        }
    }
    std::span<const std::size_t> groupsOf(const ImportedRow& row) const {
        return std::span(groupsOfRows).subspan(row.firstGroup, row.groupCount);
    }
};

// The rows' group names, each checked once however many rows give it.
// A name is looked for first among the recent ones, by a short hash of it.
class GroupNameList {
  public:
    explicit GroupNameList(std::vector<std::string>& names) : names_(names) {}

    std::size_t indexOf(std::string_view name, const std::string& where, bool lossy) {
        std::size_t& recent = recent_[shortHash(name) % RecentSlots];
        if (recent != 0 && names_[recent - 1] == name) {
            return recent - 1;
        }
        const auto found = indexes_.find(name);
        if (found != indexes_.end()) {
            recent = found->second + 1;
            return found->second;
        }
        std::string key(name);
        GroupRecord group = {};
        setGroupName(group, key, where, lossy);
        names_.push_back(key);
        recent = names_.size();
        return indexes_[std::move(key)] = names_.size() - 1;
    }

  private:
    static constexpr std::size_t RecentSlots = 1024;

    // Mixes the length and the first and last eight bytes: enough to tell
    // names apart for a slot, where a clash only costs the full lookup.
    static std::size_t shortHash(std::string_view name) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, name.data(), std::min<std::size_t>(name.size(), sizeof head));
        if (name.size() > sizeof tail) {
            std::memcpy(&tail, name.data() + name.size() - sizeof tail, sizeof tail);
        }
        const std::uint64_t mixed =
            (head * 0x9E3779B97F4A7C15u) ^ (tail * 0xC2B2AE3D27D4EB4Fu) ^ name.size();
        return static_cast<std::size_t>(mixed >> 32);
    }

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };

    std::vector<std::string>& names_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> indexes_;
    std::array<std::size_t, RecentSlots> recent_{}; // index + 1 of a name; 0 for none
};

// Reads the rows of a file into an Import.
class RowReader {
  public:
    RowReader(const std::vector<Column>& columns, const ImportOptions& options, Import& imported)
        : columns_(columns), lossy_(options.lossy), mode_(options.mode()), imported_(imported),
          groupNames_(imported.groupNames) {}

    // The row checked and added; a row with an error adds nothing.
    void read(const CsvRow& row) {
        const std::size_t lengths = imported_.fieldLengths.size();
        const std::size_t texts = imported_.fieldTexts.size();
        const std::size_t groups = imported_.groupsOfRows.size();
        try {
            imported_.rows.push_back(readRow(row));
        } catch (const UserError&) {
            imported_.fieldLengths.resize(lengths);
            imported_.fieldTexts.resize(texts);
            imported_.groupsOfRows.resize(groups);
            throw;
        }
    }

  private:
    ImportedRow readRow(const CsvRow& row);
    void requireDefinable(const ImportedRow& row) const;

    const std::vector<Column>& columns_;
    bool lossy_;
    ImportMode mode_;
    Import& imported_;
    GroupNameList groupNames_;
    std::string converted_;                     // a field's text converted to ANSI
    std::vector<std::string_view> groupsNamed_; // a row's groups
    std::string where_;                         // "line N: ", for its messages
};

ImportedRow RowReader::readRow(const CsvRow& row) {
    char digits[24];
    const std::size_t length = std::to_chars(digits, digits + sizeof digits, row.line).ptr - digits;
    where_.assign("line ").append(digits, length).append(": ");
    if (row.values.size() != columns_.size()) {
        throw UserError(where_ + std::to_string(row.values.size()) + " values under " +
                        std::to_string(columns_.size()) + " columns");
    }
    ImportedRow imported{row.line,
                         std::nullopt,
                         std::nullopt,
                         imported_.fieldLengths.size(),
                         imported_.fieldTexts.size(),
                         imported_.groupsOfRows.size(),
                         0};
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string_view value = row.values[i];
        switch (columns_[i].kind) {
        case Column::Kind::Skipped:
            break;
        case Column::Kind::Id:
            if (!value.empty()) {
                imported.id = parseRecordId(std::string(value));
            }
            break;
        case Column::Kind::UseCompany:
            if (value != "yes" && value != "no" && !value.empty()) {
                throw UserError(where_ + "use-company must be yes, no or empty, not \"" +
                                std::string(value) + "\"");
            }
            imported.useCompany = value == "yes";
            break;
        case Column::Kind::Groups:
            splitGroups(value, groupsNamed_);
            for (const std::string_view name : groupsNamed_) {
                imported_.groupsOfRows.push_back(groupNames_.indexOf(name, where_, lossy_));
            }
            imported.groupCount = groupsNamed_.size();
            break;
        case Column::Kind::Field: {
            // In the order of Import::fields, which is the columns' order.
            const std::string_view text =
                fieldTextToStore(*columns_[i].field, value, where_, lossy_, converted_);
            imported_.fieldLengths.push_back(static_cast<std::uint8_t>(text.size()));
            imported_.fieldTexts += text;
            break;
        }
        }
    }
    requireDefinable(imported);
    return imported;
}

// The person a row makes needs a fax number and a name or company, as
// add-person requires them. A row that changes a person is judged by the
// columns the file has: one it lacks keeps what the person holds.
void RowReader::requireDefinable(const ImportedRow& row) const {
    const bool adds = !row.id || mode_ == ImportMode::Add;
    bool faxGiven = false;
    bool hasFax = false;
    std::size_t nameColumns = 0;
    bool named = false;
    imported_.forEachField(row, [&](const PersonField& field, std::string_view text) {
        const std::string_view name = field.name;
        if (name == "fax") {
            faxGiven = true;
            hasFax = !text.empty();
        } else if (name == "last" || name == "first" || name == "company") {
            ++nameColumns;
            named = named || !text.empty();
        }
    });
    if ((adds || faxGiven) && !hasFax) {
        throw UserError(where_ + NeedsFaxNumber);
    }
    if ((adds || nameColumns == 3) && !named) {
        throw UserError(where_ + NeedsName);
    }
}

// What an import leaves out: the rows refused (with --skip-invalid; else
// they stop it), and the numbers of contacts that a person has no room for.
struct LeftOut {
    std::vector<contacts::RefusedRow> rows;
    std::vector<std::string> numbers;
};

// Every row of the header's columns, or every error found in them (with
// --skip-invalid: the rows without errors, the others in `leftOut`).
template <typename Rows>
Import readRows(const CsvRow& header, Rows& rows, std::size_t textBytes,
                const ImportOptions& options, LeftOut& leftOut) {
    const std::vector<Column> columns = readHeader(header);
    Import imported;
    for (const Column& column : columns) {
        if (column.kind == Column::Kind::Field) {
            imported.fields.push_back(column.field);
        }
        imported.hasGroups = imported.hasGroups || column.kind == Column::Kind::Groups;
    }
    // Room for the most rows the file can have, and for their texts: the
    // ANSI text of a value is never longer than its UTF-8 text.
    const std::size_t mostRows = rows.lines();
    imported.rows.reserve(mostRows);
    imported.fieldLengths.reserve(mostRows * imported.fields.size());
    imported.fieldTexts.reserve(textBytes);
    RowReader reader(columns, options, imported);
    CsvRow row;
    while (rows.next(row)) {
        try {
            reader.read(row);
        } catch (const UserError& error) {
            leftOut.rows.push_back({row.line, error.what()});
        }
    }
    std::stable_sort(leftOut.rows.begin(), leftOut.rows.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    if (!leftOut.rows.empty() && !options.skipInvalid) {
        std::string errors;
        for (const contacts::RefusedRow& refused : leftOut.rows) {
            errors += refused.message + "\n";
        }
        throw UserError(errors + "nothing was imported (--skip-invalid imports the other rows)");
    }
    return imported;
}

Import readContacts(contacts::ContactRows& contacts, const ImportOptions& options,
                    LeftOut& leftOut) {
    leftOut.rows = contacts.refused();
    leftOut.numbers = contacts.leftOut();
    return readRows(contacts.header(), contacts, contacts.textBytes(), options, leftOut);
}

contacts::CsvLayout layoutNamed(const std::string& format) {
    return format == "outlook"  ? contacts::CsvLayout::Outlook
           : format == "google" ? contacts::CsvLayout::Google
                                : contacts::CsvLayout::Phonebook;
}

// The rows of the file: of the phonebook's own CSV, or the contacts of a
// vCard file or of another program's CSV.
Import readImport(const std::string& bytes, const ImportOptions& options, LeftOut& leftOut) {
    std::vector<contacts::ColumnMap> maps;
    for (const std::string& map : options.maps) {
        maps.push_back(contacts::parseColumnMap(map));
    }
    if (options.format == "vcard" || (options.format.empty() && contacts::looksLikeVcards(bytes))) {
        if (!maps.empty()) {
            throw UsageError("--map is for CSV files: a vCard names its fields itself");
        }
        contacts::ContactRows cards = contacts::readVcards(bytes, options.file);
        return readContacts(cards, options, leftOut);
    }
    CsvReader csv(bytes, options.file);
    CsvRow header;
    if (!csv.next(header)) {
        throw UserError("the file has no header row");
    }
    const contacts::CsvLayout layout =
        options.format.empty() ? contacts::layoutOf(header) : layoutNamed(options.format);
    if (std::optional<contacts::ContactRows> rows =
            contacts::readMailCsv(csv, header, layout, maps)) {
        return readContacts(*rows, options, leftOut);
    }
    return readRows(header, csv, bytes.size(), options, leftOut);
}

// The persons that rows name by id: each present (for --update and
// --replace) or absent (for a plain import, which would double them).
// Asked inside the import's change, so that the phonebook checked is the
// one changed, and each question is a lookup in the change, not an
// operation of the store of its own.
void checkIds(const Book& book, const std::vector<ImportedRow>& rows, ImportMode mode) {
    std::vector<bool> named(std::size_t{HighestRecordId} + 1);
    for (const ImportedRow& row : rows) {
        if (!row.id) {
            continue;
        }
        const auto where = [&row] { return "line " + std::to_string(row.line) + ": "; };
        if (named[*row.id]) {
            throw UserError(where() + "person " + std::to_string(*row.id) + " has a row already");
        }
        named[*row.id] = true;
        const bool present = book.isPerson(*row.id);
        if (mode == ImportMode::Add && present) {
            throw UserError(where() + "person " + std::to_string(*row.id) +
                            " is in the phonebook already: --update changes the persons the "
                            "file names, --replace makes the phonebook what the file holds");
        }
        if (mode != ImportMode::Add && !present) {
            throw UserError(where() + "no person has the ID " + std::to_string(*row.id) +
                            " (empty the id to add the row as a new person)");
        }
    }
}

// The progress of an import, told every ProgressStep persons. Its work is
// writing the rows and then linking their groups; the persons told are
// that share of the rows, so the count goes on through the linking.
class ImportProgress {
  public:
    ImportProgress(std::size_t rows, std::size_t memberships)
        : rows_(rows), work_(rows + memberships) {}

    void advance(std::size_t work) {
        done_ += work;
        const std::size_t persons = done_ * rows_ / work_ / ProgressStep * ProgressStep;
        if (persons > told_) {
            told_ = persons;
            // One write a line (the standard error is not buffered).
            std::cerr << "imported " + std::to_string(persons) + " of " + std::to_string(rows_) +
                             " persons\n";
        }
    }

  private:
    std::size_t rows_;
    std::size_t work_;
    std::size_t done_ = 0;
    std::size_t told_ = 0;
};

class Importer {
  public:
    Importer(const Book& book, ImportMode mode, bool lossy, const Import& imported)
        : book_(book), mode_(mode), lossy_(lossy), imported_(imported),
          groupIds_(imported.groupNames.size(), 0), newMembers_(imported.groupNames.size()) {
        for (const GroupRecord& group : book.groups()) {
            groups_.emplace(groupName(group), group.Id);
        }
    }

    void run() {
        const std::vector<ImportedRow>& rows = imported_.rows;
        checkIds(book_, rows, mode_);
        requireIds();
        std::size_t memberships = 0;
        for (const ImportedRow& row : rows) {
            memberships += row.groupCount;
        }
        ImportProgress progress(rows.size(), memberships);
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
            progress.advance(1);
        }
        linkNewMembers(progress);
    }

    // The same line for every mode, so that a plain import reads as the
    // others do.
    std::string summary() const {
        return std::to_string(added_) + " added, " + std::to_string(updated_) + " updated, " +
               std::to_string(removed_) + " removed";
    }

  private:
    // Every new person and new group takes an ID above the highest in use,
    // up to the last one: an import that would run out stops before it
    // writes anything.
    void requireIds() const {
        std::size_t persons = 0;
        for (const ImportedRow& row : imported_.rows) {
            persons += row.id && mode_ != ImportMode::Add ? 0 : 1;
        }
        const auto newGroups = static_cast<std::size_t>(
            std::count_if(imported_.groupNames.begin(), imported_.groupNames.end(),
                          [this](const std::string& name) { return groups_.count(name) == 0; }));
        const WORD next = book_.handle()->NextId;
        const std::size_t left = next <= HighestRecordId ? HighestRecordId - next + 1u : 0u;
        if (persons + newGroups > left) {
            throw UserError("the file needs " + std::to_string(persons + newGroups) + " new IDs (" +
                            std::to_string(persons) + " persons, " + std::to_string(newGroups) +
                            " new groups), and the phonebook has " + std::to_string(left) +
                            " left: each record takes an ID above the highest in use, up to " +
                            std::to_string(HighestRecordId));
        }
    }

    void removePerson(WORD id) {
        if (DeletePerson(book_.handle(), id) != 0) {
            throw UserError("person " + std::to_string(id) + " could not be removed" +
                            faultReason(book_.handle()));
        }
        ++removed_;
    }

    void writeRow(const ImportedRow& row, bool update) {
        PersonRecord person = update ? book_.person(*row.id) : PersonRecord{};
        const PersonRecord before = person;
        imported_.forEachField(row, [&person](const PersonField& field, std::string_view text) {
            setStoredFieldText(person, field, text);
        });
        if (row.useCompany) {
            person.PersonFlags = *row.useCompany ? person.PersonFlags | UseCompanyName
                                                 : person.PersonFlags & ~UseCompanyName;
        }
        // A row that leaves its person as it is writes nothing, so that an
        // export imported again changes only the rows edited in it.
        const bool unchanged = update && std::memcmp(&person, &before, sizeof person) == 0;
        if (!unchanged && WritePerson(book_.handle(), &person) != 0) {
            throw UserError("line " + std::to_string(row.line) + " could not be written" +
                            faultReason(book_.handle()));
        }
        ++(update ? updated_ : added_);
        if (!imported_.hasGroups) {
            return;
        }
        wanted_.clear();
        for (std::size_t name : imported_.groupsOf(row)) {
            wanted_.push_back({groupNamed(name), name});
        }
        std::sort(wanted_.begin(), wanted_.end());
        wanted_.erase(std::unique(wanted_.begin(), wanted_.end(),
                                  [](const WantedGroup& a, const WantedGroup& b) {
                                      return a.first == b.first;
                                  }),
                      wanted_.end());
        if (update) {
            for (WORD group : book_.groupsOf(person.Id)) {
                const auto found =
                    std::lower_bound(wanted_.begin(), wanted_.end(), WantedGroup{group, 0});
                if (found != wanted_.end() && found->first == group) {
                    wanted_.erase(found);
                } else {
                    RemoveGroupMembers(book_.handle(), group, 1, &person.Id);
                }
            }
        }
        for (const auto& [group, name] : wanted_) {
            newMembers_[name].push_back(person.Id);
        }
    }

    // The ID of the group of that name (an index into the import's group
    // names), the group created when there is none.
    WORD groupNamed(std::size_t index) {
        WORD& id = groupIds_[index];
        if (id != 0) {
            return id;
        }
        const std::string& name = imported_.groupNames[index];
        const auto found = groups_.find(name);
        if (found != groups_.end()) {
            return id = found->second;
        }
        GroupRecord group = {};
        setGroupName(group, name, "", lossy_);
        if (WriteGroup(book_.handle(), &group) != 0) {
            throw UserError("the group \"" + name + "\" could not be written");
        }
        return id = groups_[name] = group.Id;
    }

    // Group by group, in the order of their IDs.
    void linkNewMembers(ImportProgress& progress) {
        std::vector<std::size_t> names;
        for (std::size_t name = 0; name < newMembers_.size(); ++name) {
            if (!newMembers_[name].empty()) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end(),
                  [this](std::size_t a, std::size_t b) { return groupIds_[a] < groupIds_[b]; });
        for (const std::size_t name : names) {
            const WORD group = groupIds_[name];
            const std::vector<WORD>& members = newMembers_[name];
            const WORD linked = AddGroupMembers(book_.handle(), group,
                                                static_cast<WORD>(members.size()), members.data());
            if (linked != members.size()) {
                throw UserError("only " + std::to_string(linked) + " of the " +
                                std::to_string(members.size()) + " new members of group " +
                                std::to_string(group) + " could be linked" +
                                faultReason(book_.handle()));
            }
            progress.advance(members.size());
        }
    }

    const Book& book_;
    ImportMode mode_;
    bool lossy_;
    const Import& imported_;
    std::map<std::string, WORD> groups_;
    std::vector<WORD> groupIds_; // for each of the import's group names, 0 until known
    // The persons to link to each group, by the index of its name.
    std::vector<std::vector<WORD>> newMembers_;
    using WantedGroup = std::pair<WORD, std::size_t>; // a group's ID and name index
    std::vector<WantedGroup> wanted_;                 // a row's groups, sorted by ID
    std::size_t added_ = 0;
    std::size_t updated_ = 0;
    std::size_t removed_ = 0;
};

void importCsv(const Book& book, const std::string& bytes, const ImportOptions& options) {
    LeftOut leftOut;
    const Import imported = readImport(bytes, options, leftOut);
    if (!BeginPhoneBookChange(book.handle())) {
        throw UserError("cannot import" + faultReason(book.handle()));
    }
    Importer importer(book, options.mode(), options.lossy, imported);
    try {
        importer.run();
    } catch (const UserError& error) {
        EndPhoneBookChange(book.handle(), FALSE);
        throw UserError(std::string(error.what()) + "; nothing was imported");
    }
    if (!EndPhoneBookChange(book.handle(), TRUE)) {
        throw UserError("the import could not be written" + faultReason(book.handle()) +
                        "; nothing was imported");
    }
    std::string report = importer.summary();
    if (options.skipInvalid) {
        report += ", " + std::to_string(leftOut.rows.size()) + " skipped";
    }
    report += '\n';
    for (const contacts::RefusedRow& skipped : leftOut.rows) {
        report += "skipped " + skipped.message + '\n';
    }
    for (const std::string& number : leftOut.numbers) {
        report += number + '\n';
    }
    std::cout << report;
    warnOfFaultAfterChange(book.handle());
}

} // namespace

void addCsvCommands(CLI::App& phonebook, Host& host, const std::string& bookOption) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* importCommand = phonebook.add_subcommand(
        "import", "Add (or with --update/--replace change) persons from a CSV or vCard file");
    importCommand
        ->add_option("FILE", options->file,
                     "CSV file (the phonebook's own, or Outlook's or Google Contacts' export) or "
                     "vCard file (\"-\": standard input)")
        ->required();
    CLI::Option* update = importCommand->add_flag(
        "--update", options->update, "Rows with an id change that person; the others are added");
    importCommand
        ->add_flag("--replace", options->replace,
                   "As --update, and the persons no row names are removed")
        ->excludes(update);
    importCommand
        ->add_option("--format", options->format,
                     "What the file is (default: as its content shows): the phonebook's own CSV, "
                     "vCard, Outlook's or Google Contacts' CSV export")
        ->check(CLI::IsMember({"csv", "vcard", "outlook", "google"}).description(""))
        ->type_name("csv|vcard|outlook|google");
    importCommand
        ->add_option("--map", options->maps,
                     "Read the phonebook column FIELD (fax, last, ...) from the file's column "
                     "COLUMN; repeatable")
        ->type_name("FIELD=COLUMN")
        ->allow_extra_args(false);
    importCommand->add_flag("--skip-invalid", options->skipInvalid,
                            "Import the rows that can be imported, and list the others");
    addLossyFlag(*importCommand, options->lossy);
    importCommand->callback([&host, &bookOption, options] {
        const std::string bytes = readInputFile(options->file);
        importCsv(Book(host, bookOption, OF_READWRITE), bytes, *options);
    });

    auto exportFile = std::make_shared<std::string>(StandardStream);
    auto exportFormat = std::make_shared<std::string>();
    CLI::App* exportCommand = phonebook.add_subcommand(
        "export",
        "Write the persons as CSV, with their IDs, or as vCards (default: to standard output)");
    exportCommand->add_option("FILE", *exportFile, "CSV or vCard file (\"-\": standard output)");
    exportCommand
        ->add_option("--format", *exportFormat,
                     "csv or vcard (vCard 4.0); default: vcard for a FILE ending in .vcf, else "
                     "csv")
        ->check(CLI::IsMember({"csv", "vcard"}).description(""))
        ->type_name("csv|vcard");
    exportCommand->callback([&host, &bookOption, exportFile, exportFormat] {
        std::string extension = std::filesystem::path(*exportFile).extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const bool vcard = exportFormat->empty() ? extension == ".vcf" : *exportFormat == "vcard";
        const Book book(host, bookOption, OF_READ);
        writeOutputFile(*exportFile, vcard ? exportVcards(book) : exportCsv(book));
    });
}

} // namespace qvfax::phonebook
