// The parts that the `qvfax phonebook` commands share: the phonebook they
// work on (--book, else the current phonebook of the settings), the person
// fields as the command line and CSV files name them, and reading whole
// lists of records.
//
// The tools open phonebooks through the phonebook store that the loaded
// library shares (one table of open phonebooks in the process), and find
// the current phonebook in the library's settings as the library does.
#pragma once

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "person_fields.h"
#include "phonebook/records.h"
#include "phonebook/store.h"
#include "qvfax/host/host.h"

namespace qvfax::phonebook {

// The text of a fixed field of a record as it holds it (ANSI), up to its
// terminating zero or the end of the field.
template <std::size_t Width> std::string storedText(const char (&field)[Width]) {
    return std::string(field, strnlen(field, Width));
}

// The field's text in UTF-8.
std::string fieldText(const PersonRecord& person, const PersonField& field);
// The field's text as the record holds it (ANSI), up to its terminating
// zero or the end of the field.
std::string_view storedFieldText(const PersonRecord& person, const PersonField& field);
// Sets the field from UTF-8 text. Throws UserError (naming `where` and the
// field) when the text does not fit, or holds a character that the code
// pages lack and `lossy` is not set (it becomes "?" then).
void setFieldText(PersonRecord& person, const PersonField& field, std::string_view text,
                  std::string_view where, bool lossy);
// The same text as the field would hold it (ANSI), checked as setFieldText
// checks it: the text itself where it passes as it is, else its conversion,
// kept in `converted`.
std::string_view fieldTextToStore(const PersonField& field, std::string_view text,
                                  std::string_view where, bool lossy, std::string& converted);
void setGroupName(GroupRecord& group, const std::string& name, const std::string& where,
                  bool lossy);
// Sets the field to text as the record holds it (ANSI), cut to fit.
void setStoredFieldText(PersonRecord& person, const PersonField& field, std::string_view ansi);

// The columns of the phonebook's own CSV files, in the order an export
// writes them: "id" (the person's phonebook ID), the person fields,
// "use-company" (yes or no) and "groups" (the names of the person's groups,
// separated by ";").
inline constexpr const char* IdColumn = "id";
inline constexpr const char* UseCompanyColumn = "use-company";
inline constexpr const char* GroupsColumn = "groups";
inline constexpr char GroupSeparator = ';';
std::vector<std::string> csvColumns();

// What the Add Entry dialog says of a person without a fax number, and of
// one that the lists could show only as an empty line.
inline constexpr const char* NeedsFaxNumber = "Needs a fax number in order to be defined.";
inline constexpr const char* NeedsName =
    "Needs a last name, first name or company in order to be defined.";

// The texts of the lists: a person's display text, a group's name in
// square brackets; both in UTF-8.
std::string personText(const PersonRecord& person);
// The same made in `buffer`, for a caller that lists many persons.
std::string_view personText(const PersonRecord& person, std::string& buffer);
std::string groupText(const GroupRecord& group);
std::string groupName(const GroupRecord& group);

// Digits alone name an entry by its ID, never by its text.
bool namesById(const std::string& text);
WORD parseRecordId(const std::string& text);

// Why the last operation on the phonebook failed, as the end of a message
// (": another program ..."), or `otherwise` when it failed only because a
// record is not there.
std::string faultReason(const PhoneBookHandle* book, const std::string& otherwise = "");
// The same for a PhoneBookFaultKind.
std::string faultReason(WORD fault, const std::string& otherwise = "");

// After a change of the phonebook that was made: a warning on standard
// error when reading the phonebook failed once the change was whole.
void warnOfFaultAfterChange(const PhoneBookHandle* book);

// The DOS path of the phonebook: --book given as a DOS path ("F:\FAX\BOOK")
// or a host path (reached through a drive mapped to its directory), else
// the current phonebook of the settings.
std::string resolveBookPath(Host& host, const std::string& bookOption);
// The phonebook as messages name it: --book as given, else the DOS path.
std::string shownBookPath(const std::string& bookOption, const std::string& path);

enum class EntryKind { Person, Group, Either };

// An entry as a command line names it: a person by its display text, a
// group by its name (UTF-8).
struct NamedEntry {
    WORD id;
    std::string text;
    bool group;
};

// An open phonebook, closed when the object goes.
class Book {
  public:
    // A phonebook opened to be written (`mode` not OF_READ) needs the edit
    // right (edit_right.h).
    Book(Host& host, const std::string& bookOption, INT mode);
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    PhoneBookHandle* handle() const { return handle_; }

    std::vector<PersonRecord> persons() const; // in ordinal order
    // Each person in ordinal order, none kept: a list of many persons.
    void forEachPerson(const std::function<void(const PersonRecord&)>& visit) const;
    std::vector<GroupRecord> groups() const; // in ordinal order
    // Throws UserError when there is no such record. Every read below
    // throws UserError when it fails on the files: a record that cannot be
    // read for that is never taken for one that is not there.
    PersonRecord person(WORD id) const;
    GroupRecord group(WORD id) const;
    bool isPerson(WORD id) const;
    // The person of that ID, none when there is none or its record is
    // damaged.
    std::optional<PersonRecord> findPerson(WORD id) const;
    bool isGroup(WORD id) const;
    std::vector<WORD> members(WORD group) const;
    std::vector<WORD> groupsOf(WORD person) const;

    // The person or group that a command line names: by ID (digits), else
    // by display text ("Smith, John"; a group by its name), matched without
    // regard to case, whole or else as its beginning. Nothing when none
    // matches; UserError, listing them, when several do.
    // Of EntryKind::Either, a whole text of a person or group goes before a
    // beginning of either.
    std::optional<WORD> lookUp(const std::string& text, EntryKind kind) const;
    // The persons in ordinal order, then the groups in ordinal order.
    std::vector<NamedEntry> namedEntries(EntryKind kind) const;
    // The same for an entry of that kind that must be there: UserError
    // naming the text that names nobody (UsageError for an empty one).
    WORD named(const std::string& text, EntryKind kind) const;

  private:
    PhoneBookHandle* handle_ = nullptr;
};

// While it lives, the reads of the phonebook see one state of it and take
// its files in large blocks (BeginPhoneBookRead): other programs' changes
// wait until it goes. Inside an operation or change of the phonebook (an
// import) the reads are that change's, and it does nothing. Throws
// UserError when the phonebook cannot be read.
class ConsistentReads {
  public:
    explicit ConsistentReads(const Book& book);
    ~ConsistentReads();
    ConsistentReads(const ConsistentReads&) = delete;
    ConsistentReads& operator=(const ConsistentReads&) = delete;

  private:
    PhoneBookHandle* held_ = nullptr;
};

// The option or argument completes (completion.h) to the entries of that
// kind of the phonebook: a person by its display text, a group by its
// name, an entry whose text names more than it by its ID. A home or
// phonebook that is not there has none: nothing is made for a shell.
// `bookOption` (--book) is read as it is when asked, so it lives as long
// as the command tree; without it, the current phonebook's entries.
CLI::Option* completeEntries(CLI::Option* option, Host& host, const std::string& bookOption,
                             EntryKind kind);
CLI::Option* completeEntries(CLI::Option* option, Host& host, EntryKind kind);

// Each command group of `qvfax phonebook` adds its subcommands.
void addRecordCommands(CLI::App& phonebook, Host& host, const std::string& book);
void addLinkCommands(CLI::App& phonebook, Host& host, const std::string& book);
void addCsvCommands(CLI::App& phonebook, Host& host, const std::string& book);

} // namespace qvfax::phonebook
