// The phonebook that the tools work on, the person fields and the lists.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>

#include "phonebook/current_path.h"
#include "phonebook/entry_name.h"
#include "phonebook/file_pair.h"
#include "phonebook/links.h"
#include "platform/dos_namespace.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/phonebook/edit_right.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "win/kernel.h"
#include "win/strings.h"

namespace qvfax::phonebook {

namespace {

// A letter and a colon are enough, so both "F:" and "F:\FAX\BOOK" pass, while a path that begins
// with "\\" or "/" does not. The cast keeps a negative char out of std::isalpha, whose behaviour
// is undefined for one.
bool isDosPath(const std::string& path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// A drive of its own for the directory, for this run: the first free
// letter from the end of the alphabet.
std::optional<std::string> mapOwnDrive(const std::filesystem::path& directory) {
    // The loop runs from Z down to D, so A, B and C are never handed out. With Z and Y in use, the
    // directory gets "X:\".
    for (char letter = 'Z'; letter > 'C'; --letter) {
        if (!platform::driveRoot(letter)) {
            platform::mapDrive(letter, directory);
            return std::string(1, letter) + ":\\";
        }
    }
    // With no letter free the caller is left without a DOS directory and reports the phonebook as
    // out of reach.
    return std::nullopt;
}

// The library cuts a phonebook path at its first ".", so the DOS directory
// of a host file must hold none: a directory whose DOS path through a drive
// mapped to one of its parents would hold a "." gets a drive of its own.
std::string hostBookPath(const std::string& option) {
    const std::filesystem::path file = std::filesystem::absolute(option);
    const std::filesystem::path directory = file.parent_path();
    // A path that ends in a separator, such as "books/", has an empty file name.
    if (file.filename().empty()) {
        throw UserError("the phonebook " + option + " names a directory, not a file");
    }
    std::error_code ignored;
    // The error_code form answers false when the check itself fails, so the user gets the message
    // below and not a filesystem exception.
    if (!std::filesystem::is_directory(directory, ignored)) {
        throw UserError("cannot reach the phonebook " + option + ": no such directory " +
                        directory.string());
    }
    std::optional<std::string> dosDirectory = platform::dosPathFor(directory);
    // With a drive H: mapped to the parent of "my.books", the DOS directory would be
    // "H:\my.books". Mapped to a drive of its own, the same directory is just "Z:\".
    if (dosDirectory && dosDirectory->find('.') != std::string::npos) {
        dosDirectory = mapOwnDrive(directory);
    }
    if (!dosDirectory) {
        throw UserError("cannot reach the phonebook " + option);
    }
    std::string path = *dosDirectory;
    // A drive's root already ends in a backslash, as mapOwnDrive returns it. A second one must not
    // be added.
    if (path.back() != '\\') {
        path += '\\';
    }
    return path + file.filename().string();
}

// The phonebook's folder, told in the user's terms when it is not there:
// which drives the workstation has, or where the folder would be.
void requireFolder(const std::string& path) {
    // The caller must have checked the path with isDosPath, since the first character is taken as
    // the drive letter.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    const std::optional<std::filesystem::path> root = platform::driveRoot(letter);
    if (!root) {
        std::string drives;
        for (char drive = 'A'; drive <= 'Z'; ++drive) {
            if (platform::driveRoot(drive)) {
                drives += (drives.empty() ? "" : ", ") + std::string(1, drive) + ":";
            }
        }
        throw UserError(ansiToUtf8(path) + ": the workstation has no drive " + letter +
                        ": (its drives are " + drives +
                        ", [Drives] of workstation.ini; a host path gets a drive of its own)");
    }
    const std::size_t slash = path.rfind('\\');
    // "F:\FAX\BOOK" gives the folder "F:\FAX". In "F:\BOOK" the last backslash is at position 2,
    // so the first three characters are kept and the folder is the root "F:\", not the bare "F:".
    const std::string folder =
        slash == std::string::npos || slash < 3 ? path.substr(0, 3) : path.substr(0, slash);
    const std::optional<std::filesystem::path> host = platform::hostPath(folder);
    std::error_code ignored;
    if (!host || !std::filesystem::is_directory(*host, ignored)) {
        // Skips the drive and its backslash: "F:\FAX" leaves "FAX". The result has to be relative,
        // because joining an absolute path to the root would replace the root. The minimum keeps
        // substr from throwing when the folder is shorter than three characters.
        std::string relative = folder.substr(std::min<std::size_t>(3, folder.size()));
        std::replace(relative.begin(), relative.end(), '\\', '/');
        // The host folder is put together from the drive's root because the translated path may be
        // empty here.
        throw UserError("the folder " + ansiToUtf8(folder) +
                        " does not exist (on this computer: " + (*root / relative).string() + ")");
    }
}

// Both names are made only to learn whether they fit, and the buffer is thrown away. Checking here
// gives a message about the length before the phonebook is opened.
void requireFileNames(const std::string& path) {
    char name[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path.c_str(), DataFileKind, name) ||
        !PhoneBookFileName(path.c_str(), IndexFileKind, name)) {
        throw UserError("the phonebook path " + path + " is too long: its file names must fit in " +
                        std::to_string(PhoneBookFileNameSize - 1) + " characters");
    }
}

// A read that failed on the files, not for want of the record.
void requireNoReadFault(const PhoneBookHandle* book) {
    // The read functions report a missing record and a failed file with the same kind of result,
    // so the handle's fault is what tells them apart. Call this right after the read it is about.
    if (PhoneBookFault(book) != PhoneBookFaultNone) {
        throw UserError("cannot read the phonebook" + faultReason(book));
    }
}

// Works for either direction of the links: members() passes ListGroupMembers, groupsOf() passes
// ListPersonGroups. The list function is called twice, first without a buffer to learn the count,
// then to fill the vector.
std::vector<WORD> listLinks(PhoneBookHandle* book, WORD owner,
                            WORD (*list)(PhoneBookHandle*, WORD, WORD, WORD, WORD*)) {
    // The parentheses matter: the returned count becomes the vector's size. Braces would make a
    // vector holding the count as its one element.
    std::vector<WORD> ids(list(book, owner, 0, 0, nullptr));
    requireNoReadFault(book);
    // The count of the second call sets the final size. The cast loses nothing, since the vector's
    // size came from a WORD.
    ids.resize(list(book, owner, 0, static_cast<WORD>(ids.size()), ids.data()));
    requireNoReadFault(book);
    return ids;
}

// Every record of a kind that can be read, in ordinal order.
template <typename Record, typename Visit>
void visitByOrdinal(PhoneBookHandle* book, WORD count,
                    INT (*read)(PhoneBookHandle*, BOOL, Record*, WORD*), const Visit& visit) {
    Record record = {}; // each read fills it whole, from the ordinal alone
    for (WORD ordinal = 0; ordinal < count; ++ordinal) {
        // With TRUE as the second argument the read takes Id as an ordinal, and it leaves the
        // record's own ID there for the visitor. So Id must be set anew on each round.
        record.Id = ordinal;
        // Zero means that the read succeeded.
        if (read(book, TRUE, &record, nullptr) == 0) {
            visit(record);
        } else {
            // A record that cannot be read is passed over; a read that
            // failed would make the list a lie.
            requireNoReadFault(book);
        }
    }
}

// An empty text names nobody.
void requireName(const std::string& text, const char* what) {
    if (text.empty()) {
        throw UsageError("an empty text names nobody: give a phonebook ID or " + std::string(what));
    }
}

// The entry whose text matches: whole, or else the one that begins with
// it; without regard to case, as lstrcmpi compares (in the ANSI code
// page: "MÜLLER" is "Müller"). A text with a character the code page
// lacks matches nothing. Several that match are an error listing them.
std::optional<WORD> lookUpByText(const std::string& text, const std::vector<NamedEntry>& entries) {
    const std::optional<std::string> typed = strictUtf8ToAnsi(text);
    if (!typed) {
        return std::nullopt;
    }
    const auto matching = [&](bool whole) {
        // The pointers lead into the caller's entries, which must stay unchanged while they are in
        // use.
        std::vector<const NamedEntry*> found;
        for (const NamedEntry& entry : entries) {
            // The entry's text is converted with the lossy flag, so one odd entry does not end the
            // search. The typed text was converted strictly above.
            const std::string shown = utf8ToAnsi(entry.text, {"", true});
            const bool matches =
                whole ? lstrcmpi(shown.c_str(), typed->c_str()) == 0
                      : shown.size() > typed->size() &&
                            lstrcmpi(shown.substr(0, typed->size()).c_str(), typed->c_str()) == 0;
            if (matches) {
                found.push_back(&entry);
            }
        }
        return found;
    };
    // Beginnings are tried only when no whole text matches, so "Smith" names the entry "Smith"
    // even when "Smith, John" is in the list too.
    std::vector<const NamedEntry*> found = matching(true);
    if (found.empty()) {
        found = matching(false);
    }
    if (found.empty()) {
        return std::nullopt;
    }
    if (found.size() > 1) {
        // The number of groups only chooses the noun of the message: none gives "persons", all
        // gives "groups", a mixture gives "entries".
        const std::size_t groups = static_cast<std::size_t>(std::count_if(
            found.begin(), found.end(), [](const NamedEntry* entry) { return entry->group; }));
        const char* kind =
            groups == 0 ? "persons" : (groups == found.size() ? "groups" : "entries");
        std::string candidates;
        for (const NamedEntry* entry : found) {
            candidates += "\n  " + std::to_string(entry->id) + "\t" +
                          (entry->group ? "[" + entry->text + "]" : entry->text);
        }
        throw UserError("\"" + text + "\" names " + std::to_string(found.size()) + " " + kind +
                        "; give one of their IDs:" + candidates);
    }
    return found.front()->id;
}

} // namespace

// The view points into the record itself, so it lasts only as long as the record does and shows
// later changes to the field.
std::string_view storedFieldText(const PersonRecord& person, const PersonField& field) {
    const char* text = reinterpret_cast<const char*>(&person) + field.offset;
    // Counted here: the fields are short and mostly empty, so a call per
    // field to measure it costs more than the count.
    std::size_t length = 0;
    // The width is tested before the character, because a field filled to its end has no
    // terminating zero to stop at.
    while (length < field.width && text[length] != '\0') {
        ++length;
    }
    return {text, length};
}

std::string fieldText(const PersonRecord& person, const PersonField& field) {
    return ansiToUtf8(storedFieldText(person, field));
}

void setStoredFieldText(PersonRecord& person, const PersonField& field, std::string_view ansi) {
    char* target = reinterpret_cast<char*>(&person) + field.offset;
    // Clearing the whole field removes the rest of a longer old text and supplies the terminating
    // zero, which copy does not write. The new text must not be a view of this same field, as it
    // would be erased before it is copied.
    std::memset(target, 0, field.width);
    // The last byte stays zero: a field of width 31 takes at most 30 characters.
    ansi.copy(target, std::min<std::size_t>(ansi.size(), field.width - 1));
}

// The result is a view of either `text` or `converted`, so both must outlive its use. No record is
// touched here, which lets a caller check a text before it changes anything.
std::string_view fieldTextToStore(const PersonField& field, std::string_view text,
                                  std::string_view where, bool lossy, std::string& converted) {
    // The short way, without conversion or copies. A size below the width leaves room for the
    // terminating zero.
    if (text.size() < field.width && passesAsAnsiForOem(text)) {
        return text;
    }
    const std::string name = std::string(where) + field.name;
    const std::string utf8(text);
    requirePlainText(utf8, name);
    converted = utf8ToAnsiForOem(utf8, {name, lossy});
    // The length that counts is the one after conversion. "Müller" takes 7 bytes in UTF-8 and so
    // misses the short way for a field of width 7, but its 6 ANSI bytes fit. A zero inside the
    // text is refused because reading the field back would stop there.
    if (converted.size() >= field.width || converted.find('\0') != std::string::npos) {
        throw UserError(name + " \"" + utf8 + "\" is too long: at most " +
                        std::to_string(field.width - 1) + " characters");
    }
    return converted;
}

void setFieldText(PersonRecord& person, const PersonField& field, std::string_view text,
                  std::string_view where, bool lossy) {
    std::string converted;
    // The text is checked before the field is cleared, so a refused one leaves the record as it
    // was. `converted` is declared outside the call because the view may point into it.
    setStoredFieldText(person, field, fieldTextToStore(field, text, where, lossy, converted));
}

void setGroupName(GroupRecord& group, const std::string& name, const std::string& where,
                  bool lossy) {
    const std::string what = where + "group name";
    requirePlainText(name, what);
    const std::string ansi = utf8ToAnsiForOem(name, {what, lossy});
    // Unlike a person's field, a group name may not be empty. The limit applies to the converted
    // text and keeps one byte for the terminating zero.
    if (ansi.empty() || ansi.size() >= sizeof group.GroupName) {
        throw UserError(where + "group name \"" + name + "\" must have 1 to " +
                        std::to_string(sizeof group.GroupName - 1) + " characters");
    }
    std::memset(group.GroupName, 0, sizeof group.GroupName);
    ansi.copy(group.GroupName, ansi.size());
}

std::vector<std::string> csvColumns() {
    std::vector<std::string> columns = {IdColumn};
    // The middle columns follow personFields(), so a change of its order or contents changes the
    // CSV layout too.
    for (const PersonField& field : personFields()) {
        columns.push_back(field.name);
    }
    columns.push_back(UseCompanyColumn);
    columns.push_back(GroupsColumn);
    return columns;
}

std::string personText(const PersonRecord& person) {
    std::string buffer;
    // The view is copied into a string of its own before the local buffer goes.
    return std::string(personText(person, buffer));
}

// The view may point into `buffer`, so use or copy it before the next call with the same buffer.
// Reusing one buffer over a long list saves an allocation for each person.
std::string_view personText(const PersonRecord& person, std::string& buffer) {
    char name[EntryNameSize];
    FormatEntryName(&person, name);
    buffer.assign(name);
    return ansiToUtf8(buffer, buffer);
}

std::string groupName(const GroupRecord& group) {
    return ansiToUtf8(storedText(group.GroupName));
}

std::string groupText(const GroupRecord& group) {
    return "[" + groupName(group) + "]";
}

// "007" counts as an ID, while "+7", " 7" and an empty text do not.
bool namesById(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

WORD parseRecordId(const std::string& text) {
    std::size_t used = 0;
    unsigned long id = 0;
    try {
        // stoul stops at the first character that is no digit and reports how many it used: "12a"
        // uses 2 of 3 and is refused below. It throws when there is no number or the number is too
        // large.
        id = std::stoul(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // IDs run from 1 to 65534, so 0 and 65535 are refused and the cast to WORD loses nothing.
    if (text.empty() || used != text.size() || id < 1 || id > 0xFFFE) {
        throw UsageError("not a phonebook ID: " + text);
    }
    return static_cast<WORD>(id);
}

std::string faultReason(const PhoneBookHandle* book, const std::string& otherwise) {
    return faultReason(PhoneBookFault(book), otherwise);
}

std::string faultReason(WORD fault, const std::string& otherwise) {
    switch (fault) {
    case PhoneBookFaultBusy:
        return ": another program kept the phonebook locked for more than " +
               std::to_string(DefaultPhoneBookLockWait / 1000) + " seconds; try again";
    case PhoneBookFaultFile:
        return ": its files could not be read or written";
    case PhoneBookFaultMemory:
        return ": out of memory";
    case PhoneBookFaultJournal:
        return ": a change that never finished (the .jnl file beside the phonebook) cannot be "
               "rolled back (see qvfax phonebook check)";
    // PhoneBookFaultNone ends up here as well, which is how a caller's own explanation gets into
    // the message.
    default:
        return otherwise;
    }
}

void warnOfFaultAfterChange(const PhoneBookHandle* book) {
    // This warns and does not throw, because an error would tell the user that the change had
    // failed when it is already made.
    if (PhoneBookFault(book) != PhoneBookFaultNone) {
        std::cerr << "qvfax: warning: the change is made, but reading the phonebook afterwards "
                     "failed"
                  << faultReason(book) << '\n';
    }
}

std::string resolveBookPath(Host& host, const std::string& bookOption) {
    const LibrarySettings& settings = host.settings();
    std::string path;
    if (bookOption.empty()) {
        char current[PhoneBookPathSize];
        CurrentPhoneBookPath(settings.section().c_str(), settings.file().c_str(), current);
        path = current;
    } else {
        // A DOS path is only converted to the ANSI code page. A host path is first translated to a
        // path on a mapped drive.
        path =
            isDosPath(bookOption) ? utf8ToAnsi(bookOption, {"--book"}) : hostBookPath(bookOption);
    }
    requireFileNames(path);
    // The current phonebook's path comes from the settings and need not begin with a drive, in
    // which case there is no drive or folder to check here.
    if (isDosPath(path)) {
        requireFolder(path);
    }
    return path;
}

std::string shownBookPath(const std::string& bookOption, const std::string& path) {
    return bookOption.empty() ? ansiToUtf8(path) : bookOption;
}

Book::Book(Host& host, const std::string& bookOption, INT mode) {
    const std::string path = resolveBookPath(host, bookOption);
    // The right is checked before anything is created or opened, so a refused user leaves no new
    // files behind.
    if (mode != OF_READ) {
        requireEditRight(host, path, shownBookPath(bookOption, path));
    }
    // The current phonebook is made on first use, as the addressing dialog
    // makes it; one named with --book must exist.
    if (bookOption.empty() && !PhoneBookFilesPresent(path.c_str())) {
        // The handle from the creation is closed at once, so that the open below applies the asked
        // mode to a new phonebook too. This happens even when the mode is OF_READ.
        ClosePhoneBook(CreatePhoneBook(path.c_str()));
    }
    handle_ = OpenPhoneBook(path.c_str(), mode);
    if (handle_ != nullptr) {
        return;
    }
    const std::string shown = shownBookPath(bookOption, path);
    // The fault is fetched straight after the failed open, before the files are looked at again.
    const WORD fault = PhoneBookOpenFault();
    if (!PhoneBookFilesPresent(path.c_str())) {
        throw UserError("there is no phonebook " + shown +
                        " (qvfax phonebook create makes an empty one)");
    }
    // With no fault recorded, faultReason returns the text about damaged files. Throwing from the
    // constructor skips the destructor, which is harmless as no handle was opened.
    throw UserError("cannot open the phonebook " + shown +
                    faultReason(fault, ": its files are damaged or incomplete (qvfax phonebook "
                                       "check names what is wrong)"));
}

// A ConsistentReads on this phonebook must go first, since its destructor still uses the handle.
Book::~Book() {
    ClosePhoneBook(handle_);
}

std::vector<PersonRecord> Book::persons() const {
    std::vector<PersonRecord> persons;
    // Only a hint for the allocation: this count is read before forEachPerson begins its
    // consistent read, which takes the count again.
    persons.reserve(handle_->PersonCount);
    forEachPerson([&persons](const PersonRecord& person) { persons.push_back(person); });
    return persons;
}

void Book::forEachPerson(const std::function<void(const PersonRecord&)>& visit) const {
    // Must come before PersonCount is read, so that the count and the records belong to one state.
    // It lasts until the final visit returns, so a slow visitor keeps other programs waiting.
    const ConsistentReads reading(*this);
    visitByOrdinal(handle_, handle_->PersonCount, ReadPerson, visit);
}

std::vector<GroupRecord> Book::groups() const {
    const ConsistentReads reading(*this);
    std::vector<GroupRecord> groups;
    visitByOrdinal(handle_, handle_->GroupCount, ReadGroup,
                   [&groups](const GroupRecord& group) { groups.push_back(group); });
    return groups;
}

PersonRecord Book::person(WORD id) const {
    PersonRecord person = {};
    person.Id = id;
    // FALSE makes the read take Id as a phonebook ID, where visitByOrdinal passes TRUE for an
    // ordinal.
    if (ReadPerson(handle_, FALSE, &person, nullptr) != 0) {
        // The fault is looked at before isGroup is called, because that does a read of its own on
        // the same handle.
        if (PhoneBookFault(handle_) != PhoneBookFaultNone) {
            throw UserError("person " + std::to_string(id) + " cannot be read" +
                            faultReason(handle_));
        }
        throw UserError(isGroup(id) ? "the ID " + std::to_string(id) + " is a group, not a person"
                                    : "no person has the ID " + std::to_string(id));
    }
    return person;
}

GroupRecord Book::group(WORD id) const {
    GroupRecord group = {};
    group.Id = id;
    if (ReadGroup(handle_, FALSE, &group, nullptr) != 0) {
        throw UserError(PhoneBookFault(handle_) != PhoneBookFaultNone
                            ? "group " + std::to_string(id) + " cannot be read" +
                                  faultReason(handle_)
                            : "no group has the ID " + std::to_string(id));
    }
    return group;
}

bool Book::isPerson(WORD id) const {
    return findPerson(id).has_value();
}

std::optional<PersonRecord> Book::findPerson(WORD id) const {
    PersonRecord person = {};
    person.Id = id;
    if (ReadPerson(handle_, FALSE, &person, nullptr) != 0) {
        // A failed file throws here, so an empty result means that the record is missing or
        // damaged.
        requireNoReadFault(handle_);
        return std::nullopt;
    }
    return person;
}

bool Book::isGroup(WORD id) const {
    GroupRecord group = {};
    group.Id = id;
    if (ReadGroup(handle_, FALSE, &group, nullptr) != 0) {
        requireNoReadFault(handle_);
        return false;
    }
    return true;
}

ConsistentReads::ConsistentReads(const Book& book) {
    PhoneBookHandle* handle = book.handle();
    // held_ stays null in this case, so the destructor does not end an operation that this object
    // did not begin.
    if (handle->Depth != 0) {
        return;
    }
    if (!BeginPhoneBookRead(handle)) {
        throw UserError("cannot read the phonebook" + faultReason(handle));
    }
    // Set only once the read has begun. After a throw above there is nothing to end.
    held_ = handle;
}

ConsistentReads::~ConsistentReads() {
    if (held_ != nullptr) {
        EndPhoneBookRead(held_);
    }
}

std::vector<WORD> Book::members(WORD group) const {
    return listLinks(handle_, group, ListGroupMembers);
}

std::vector<WORD> Book::groupsOf(WORD person) const {
    return listLinks(handle_, person, ListPersonGroups);
}

std::optional<WORD> Book::lookUp(const std::string& text, EntryKind kind) const {
    if (namesById(text)) {
        // Digits outside the ID range, such as "0" or "70000", throw UsageError here and do not
        // count as an entry that was not found.
        const WORD id = parseRecordId(text);
        // For EntryKind::Either the group is read only when no person has the ID.
        const bool found = (kind != EntryKind::Group && isPerson(id)) ||
                           (kind != EntryKind::Person && isGroup(id));
        return found ? std::optional<WORD>(id) : std::nullopt;
    }
    return lookUpByText(text, namedEntries(kind));
}

std::vector<NamedEntry> Book::namedEntries(EntryKind kind) const {
    std::vector<NamedEntry> entries;
    if (kind != EntryKind::Group) {
        forEachPerson([&entries](const PersonRecord& person) {
            entries.push_back({person.Id, personText(person), false});
        });
    }
    if (kind != EntryKind::Person) {
        for (const GroupRecord& group : groups()) {
            // The name goes in without the square brackets of the lists, so a group is typed as
            // Sales and not as [Sales].
            entries.push_back({group.Id, groupName(group), true});
        }
    }
    return entries;
}

WORD Book::named(const std::string& text, EntryKind kind) const {
    const bool person = kind == EntryKind::Person;
    const bool group = kind == EntryKind::Group;
    const std::string noun = person ? "person" : (group ? "group" : "person or group");
    // This has to come before the search: an empty text is the beginning of every longer one, so
    // lookUpByText would match each entry that has a text.
    requireName(text, person  ? "a person's display text"
                      : group ? "a group's name"
                              : "a person's display text or a group's name");
    if (const std::optional<WORD> found = lookUp(text, kind)) {
        return *found;
    }
    if (!namesById(text)) {
        throw UserError("no " + noun + " is named \"" + text + "\"");
    }
    // lookUp has already parsed this text, so it is known to be in range. Writing the number out
    // again turns "007" into 7 in the messages.
    const WORD asked = parseRecordId(text);
    const std::string id = std::to_string(asked);
    // Only a search for one kind needs this hint, since EntryKind::Either has already tried the ID
    // as both.
    if ((person && isGroup(asked)) || (group && isPerson(asked))) {
        throw UserError("the ID " + id + " is a " +
                        (person ? "group, not a person" : "person, not a group"));
    }
    throw UserError("no " + noun + " has the ID " + id);
}

} // namespace qvfax::phonebook
