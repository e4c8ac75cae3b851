// Other programs' CSV address books read as contacts (see mail_csv.h).
#include "qvfax/phonebook/contacts/mail_csv.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>
#include <span>
#include <utility>

#include "qvfax/phonebook/contacts/ascii_text.h"
#include "qvfax/phonebook/phonebook_tools.h"

namespace qvfax::phonebook::contacts {

namespace {

// Stands in group cells and between several numbers of one cell, so contactOf and takeNumbers both
// split by it.
constexpr std::string_view GoogleSeparator = " ::: ";
// Google's group of every contact, and the mark of its other own groups.
constexpr std::string_view GoogleEveryone = "* mycontacts";
constexpr std::string_view GoogleOwnGroup = "* ";

// A column's name as the phonebook's own CSV matches it: without regard
// to case, blanks left out.
std::string ownName(std::string_view name) {
    // Turns "Use Company" into "usecompany". Blanks within the name go too, which the trimming of
    // names_ leaves in place.
    std::string result;
    for (const char c : lower(name)) {
        if (c != ' ') {
            result += c;
        }
    }
    return result;
}

// Gives one part more than there are separators: "a ::: b" makes two, and an empty text makes one
// empty part, so callers must pass over empty parts themselves. The parts are views into `text`
// and hold only as long as it does. The separator must not be empty, or the search would never
// move on.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + separator.size();
    }
}

using TextMember = std::string Contact::*;

// The text columns of the phonebook's own CSV and what they are of a
// contact.
const std::vector<std::pair<std::string, TextMember>>& ownTextColumns() {
    // The keys are in lower case and without blanks, since they are compared with the results of
    // ownName(), with csvColumns() and with the field of a ColumnMap.
    static const std::vector<std::pair<std::string, TextMember>> columns = {
        {IdColumn, &Contact::id},
        {"last", &Contact::last},
        {"first", &Contact::first},
        {"company", &Contact::company},
        {"notes", &Contact::notes},
        {"billing", &Contact::billing},
        {UseCompanyColumn, &Contact::useCompany},
    };
    return columns;
}

// With neither `fax` nor `voice` set, takeNumbers leaves the numbers out.
struct NumberKind {
    bool fax = false;
    bool voice = false;
    NumberPlace place = NumberPlace::Other;
};

// What Google's type of a number says ("Work Fax", "* Mobile": the primary
// one).
NumberKind googleKind(std::string_view type) {
    // "* Work Fax" becomes "work fax" and so a fax number at work; "Mobile" is a voice number of
    // place Other; "Home Pager" is neither fax nor voice. An empty type counts as voice, place
    // Other.
    std::string text = lower(trimmed(type));
    if (text.starts_with(GoogleOwnGroup)) {
        text.erase(0, GoogleOwnGroup.size());
    }
    NumberKind kind;
    kind.fax = text.find("fax") != std::string::npos;
    kind.voice = !kind.fax && text.find("pager") == std::string::npos;
    // "work" is looked for first, so a type that holds both words counts as work.
    kind.place = text.find("work") != std::string::npos   ? NumberPlace::Work
                 : text.find("home") != std::string::npos ? NumberPlace::Home
                                                          : NumberPlace::Other;
    return kind;
}

// A column holding numbers: of a kind of its own, or of the kind that a
// column beside it names (Google's "Phone 1 - Type").
struct NumberSource {
    // The columns here are indexes into a row's values, the same as into names_.
    std::size_t value;
    // Where this is set, `kind` is not used: the kind is worked out anew from each row's type
    // cell.
    std::optional<std::size_t> type;
    NumberKind kind;
    // Columns that give the number's country and area code apart.
    std::optional<std::size_t> country;
    std::optional<std::size_t> area;
};

// How the columns of a file make a contact.
class Layout {
  public:
    // The constructor settles which column feeds what, and throws UserError for a map whose column
    // is lacking; afterwards contactOf only looks values up. It does so without checking the
    // indexes, so a row passed to it must have as many values as the header.
    Layout(const CsvRow& header, CsvLayout layout, const std::vector<ColumnMap>& maps);

    std::vector<std::string> phonebookColumns() const;
    Contact contactOf(const CsvRow& row) const;

  private:
    std::optional<std::size_t> column(std::string_view name) const;
    void readOutlook();
    void readGoogle();
    void readPhonebook();
    void warnOfUnread(const CsvRow& header) const;
    void setText(TextMember member, std::size_t column);
    // The text fields of the columns of these names that the file has.
    void readTexts(std::span<const std::pair<const char*, TextMember>> texts);
    void apply(const ColumnMap& map);
    void takeNumbers(const NumberSource& source, const CsvRow& row, Contact& contact) const;

    std::vector<std::string> names_; // of the header, lower case
    // Holds at most one column for a text member, which setText sees to.
    std::vector<std::pair<TextMember, std::size_t>> texts_;
    std::optional<std::size_t> groups_;
    // Decides how contactOf reads the groups cell: split at " ::: " with Google's marks removed,
    // or split at GroupSeparator and taken as written.
    bool googleGroups_ = false;
    // Their order here is the order of the numbers in a contact, which matters because a contact
    // with no number at work keeps its first one.
    std::vector<NumberSource> numbers_;
    // A map for fax or voice takes the place of the numbers that Google's
    // type columns would give of that kind.
    bool faxMapped_ = false;
    bool voiceMapped_ = false;
};

Layout::Layout(const CsvRow& header, CsvLayout layout, const std::vector<ColumnMap>& maps) {
    // Must come before the layout and the maps are read, since column() searches names_.
    for (const std::string_view name : header.values) {
        names_.push_back(lower(trimmed(name)));
    }
    switch (layout) {
    case CsvLayout::Outlook:
        readOutlook();
        break;
    case CsvLayout::Google:
        readGoogle();
        break;
    case CsvLayout::Phonebook:
        readPhonebook();
        break;
    }
    // The numbers first, so that the maps of their parts find them.
    for (const bool parts : {false, true}) {
        for (const ColumnMap& map : maps) {
            // With `--map fax-area=Area --map fax=Fax`, the map of fax is applied first although
            // it is given second. The other way round, it would replace the source that the area
            // code had just been put on.
            const bool ofParts = map.field.ends_with("-country") || map.field.ends_with("-area");
            if (ofParts == parts) {
                apply(map);
            }
        }
    }
    // Comes after the maps, so that the columns they read count as read. For the mail programs'
    // layouts, unread columns are passed over without a warning.
    if (layout == CsvLayout::Phonebook) {
        warnOfUnread(header);
    }
}

// The columns that a CSV in no mail program's layout has and no map reads.
void Layout::warnOfUnread(const CsvRow& header) const {
    std::vector<bool> read(names_.size());
    for (const auto& [member, column] : texts_) {
        read[column] = true;
    }
    if (groups_) {
        read[*groups_] = true;
    }
    for (const NumberSource& source : numbers_) {
        for (const std::optional<std::size_t>& column :
             {std::optional(source.value), source.type, source.country, source.area}) {
            if (column) {
                read[*column] = true;
            }
        }
    }
    std::string unread;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!read[i]) {
            // Shows the name as the file writes it, not the lower-case form in names_.
            unread += (unread.empty() ? "\"" : ", \"") + std::string(header.values[i]) + "\"";
        }
    }
    if (!unread.empty()) {
        std::cerr << "qvfax: warning: line " << header.line << ": skipped the column"
                  << (unread.find(',') == std::string::npos ? " " : "s ") << unread
                  << ", which no --map FIELD=COLUMN names\n";
    }
}

// Case and outer blanks of `name` don't matter. Where the header has a name twice, the leftmost
// column is found.
std::optional<std::size_t> Layout::column(std::string_view name) const {
    const auto found = std::find(names_.begin(), names_.end(), lower(trimmed(name)));
    return found == names_.end() ? std::nullopt
                                 : std::optional<std::size_t>(found - names_.begin());
}

void Layout::setText(TextMember member, std::size_t column) {
    // Dropping the earlier entry lets the later call win, which is how a map takes the place of
    // the layout's own column.
    std::erase_if(texts_, [member](const auto& text) { return text.first == member; });
    texts_.emplace_back(member, column);
}

void Layout::readTexts(std::span<const std::pair<const char*, TextMember>> texts) {
    // Order counts: where the file has two names for one member, the later entry of the table
    // wins.
    for (const auto& [name, member] : texts) {
        if (const std::optional<std::size_t> found = column(name)) {
            setText(member, *found);
        }
    }
}

void Layout::readOutlook() {
    const std::pair<const char*, TextMember> texts[] = {
        {"First Name", &Contact::first},
        {"Last Name", &Contact::last},
        {"Company", &Contact::company},
        {"Notes", &Contact::notes},
        {"Billing Information", &Contact::billing},
    };
    readTexts(texts);
    // googleGroups_ stays false here, so the cell is split at GroupSeparator.
    groups_ = column("Categories");
    const std::pair<const char*, NumberKind> numbers[] = {
        {"Business Fax", {true, false, NumberPlace::Work}},
        {"Home Fax", {true, false, NumberPlace::Home}},
        {"Other Fax", {true, false, NumberPlace::Other}},
        {"Business Phone", {false, true, NumberPlace::Work}},
        {"Business Phone 2", {false, true, NumberPlace::Work}},
        {"Company Main Phone", {false, true, NumberPlace::Work}},
        {"Primary Phone", {false, true, NumberPlace::Other}},
        {"Home Phone", {false, true, NumberPlace::Home}},
        {"Home Phone 2", {false, true, NumberPlace::Home}},
        {"Mobile Phone", {false, true, NumberPlace::Other}},
        {"Other Phone", {false, true, NumberPlace::Other}},
    };
    // The sources follow the table, not the file: a contact without a business fax has its home
    // fax ahead of the other fax, wherever the columns stand.
    for (const auto& [name, kind] : numbers) {
        if (const std::optional<std::size_t> found = column(name)) {
            numbers_.push_back({*found, std::nullopt, kind, std::nullopt, std::nullopt});
        }
    }
}

void Layout::readGoogle() {
    const std::pair<const char*, TextMember> texts[] = {
        {"Given Name", &Contact::first},
        {"First Name", &Contact::first},
        {"Family Name", &Contact::last},
        {"Last Name", &Contact::last},
        {"Name", &Contact::formattedName},
        {"Organization 1 - Name", &Contact::company},
        {"Organization Name", &Contact::company},
        {"Notes", &Contact::notes},
        {"Billing Information", &Contact::billing},
    };
    // A header with both "Given Name" and "First Name" gives the first name from "First Name", the
    // later of the two in the table. "Name" is kept apart as formattedName, which can fill the
    // phonebook's "last" column.
    readTexts(texts);
    groups_ = column("Group Membership");
    if (!groups_) {
        groups_ = column("Labels");
    }
    googleGroups_ = groups_.has_value();
    // "Phone 1 - Value" with "Phone 1 - Type" (or "Phone 1 - Label"), for
    // each number from 1 on that the header has.
    for (int n = 1;; ++n) {
        const std::string phone = "Phone " + std::to_string(n) + " - ";
        const std::optional<std::size_t> value = column(phone + "Value");
        // A gap ends the search: with "Phone 1" and "Phone 3" but no "Phone 2", only the first is
        // read.
        if (!value) {
            break;
        }
        std::optional<std::size_t> type = column(phone + "Type");
        if (!type) {
            type = column(phone + "Label");
        }
        // The kind is left open, for googleKind to fill in from the type cell of each row. With no
        // type column either, it stays neither fax nor voice and the numbers are passed over.
        numbers_.push_back({*value, type, {}, std::nullopt, std::nullopt});
    }
}

void Layout::readPhonebook() {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::string name = ownName(names_[i]);
        // Where two columns of the file have the same text name, setText keeps the one further
        // right.
        const auto text = std::find_if(ownTextColumns().begin(), ownTextColumns().end(),
                                       [&name](const auto& own) { return own.first == name; });
        if (text != ownTextColumns().end()) {
            setText(text->second, i);
        } else if (name == GroupsColumn) {
            groups_ = i;
        } else if (name == "fax" || name == "voice") {
            // The country and area columns are looked up by name across the whole header, so they
            // may stand before or after the number. Either may be missing.
            numbers_.push_back({i,
                                std::nullopt,
                                {name == "fax", name == "voice", NumberPlace::Work},
                                column(name + "-country"),
                                column(name + "-area")});
        }
    }
}

void Layout::apply(const ColumnMap& map) {
    // Checked for every field before anything is changed, so a misspelt column name stops the
    // import instead of leaving a field empty.
    const std::optional<std::size_t> found = column(map.column);
    if (!found) {
        throw UserError("--map " + map.field + "=" + map.column + ": the file has no column \"" +
                        map.column + "\"");
    }
    const auto text = std::find_if(ownTextColumns().begin(), ownTextColumns().end(),
                                   [&map](const auto& own) { return own.first == map.field; });
    // A text field is finished here; below remain the groups, and the numbers with their parts.
    if (text != ownTextColumns().end()) {
        setText(text->second, *found);
        if (text->second == &Contact::last) {
            // The whole name stands in for a last name the file lacks.
            std::erase_if(texts_, [](const auto& t) { return t.first == &Contact::formattedName; });
        }
        return;
    }
    if (map.field == GroupsColumn) {
        // A mapped column is split at GroupSeparator even in a Google file, and a leading "* "
        // stays part of the group's name.
        groups_ = found;
        googleGroups_ = false;
        return;
    }
    const bool fax = map.field.starts_with("fax");
    if (map.field == "fax" || map.field == "voice") {
        (fax ? faxMapped_ : voiceMapped_) = true;
        // Sources with a type column stay, because their rows may hold numbers of the other kind.
        // The flag set above masks them in takeNumbers: with fax mapped, a "Work Fax" of "Phone 1"
        // is passed over while a "Mobile" there still becomes a voice number.
        std::erase_if(numbers_, [fax](const NumberSource& source) {
            return !source.type && source.kind.fax == fax;
        });
        // The new source starts without country and area columns, even if the one it replaces had
        // them. Maps of these parts, applied later, put them back.
        numbers_.insert(
            numbers_.begin(),
            {*found, std::nullopt, {fax, !fax, NumberPlace::Work}, std::nullopt, std::nullopt});
        return;
    }
    // A country or area code: of each number of its kind.
    for (NumberSource& source : numbers_) {
        // Several sources may match: in an Outlook file without a map for fax, a map for
        // fax-country gives the same column to the business, home and other fax. Sources with a
        // type column are left alone, as their kind changes from row to row.
        if (!source.type && source.kind.fax == fax) {
            (map.field.ends_with("-country") ? source.country : source.area) = found;
        }
    }
}

std::vector<std::string> Layout::phonebookColumns() const {
    const auto hasText = [this](TextMember member) {
        return std::any_of(texts_.begin(), texts_.end(),
                           [member](const auto& text) { return text.first == member; });
    };
    const auto hasNumbers = [this](bool fax) {
        // A source with a type column may yield either kind, so it counts for both. A Google file
        // with one phone pair thus gets the fax and the voice columns alike.
        return std::any_of(numbers_.begin(), numbers_.end(), [fax](const NumberSource& source) {
            return source.type || source.kind.fax == fax;
        });
    };
    std::vector<std::string> columns;
    // The result keeps the order of csvColumns(), whatever the order in the file. The number
    // columns come as a group: a file with just a fax number still gets the country and area
    // columns, which the number is split into.
    for (const std::string& column : csvColumns()) {
        const auto text = std::find_if(ownTextColumns().begin(), ownTextColumns().end(),
                                       [&column](const auto& own) { return own.first == column; });
        const bool given =
            text != ownTextColumns().end()
                ? hasText(text->second) || (column == "last" && hasText(&Contact::formattedName))
            : column == GroupsColumn ? groups_.has_value()
                                     : hasNumbers(column.starts_with("fax"));
        if (given) {
            columns.push_back(column);
        }
    }
    return columns;
}

void Layout::takeNumbers(const NumberSource& source, const CsvRow& row, Contact& contact) const {
    NumberKind kind = source.kind;
    if (source.type) {
        // The row decides: the same column may give a fax number in one row and a voice number in
        // the next. A kind that has a map of its own is then struck out.
        kind = googleKind(row.values[*source.type]);
        kind.fax = kind.fax && !faxMapped_;
        kind.voice = kind.voice && !voiceMapped_;
    }
    if (!kind.fax && !kind.voice) {
        return;
    }
    const auto partOf = [&row](const std::optional<std::size_t>& column) {
        return column ? std::string(trimmed(row.values[*column])) : std::string();
    };
    const std::string country = partOf(source.country);
    const std::string area = partOf(source.area);
    // The cell is split in every layout; one without the separator is simply a single number.
    // Where there are several, the country and area of the row apply to each.
    for (const std::string_view written : split(row.values[source.value], GoogleSeparator)) {
        const std::string number(trimmed(written));
        if (number.empty()) {
            continue;
        }
        ContactNumber taken{number, kind.place, std::nullopt};
        // With country "1", area "212" and number "555 0199" the parts are set as given. With both
        // blank they stay unset, since the text may hold the whole number, still to be split.
        if (!country.empty() || !area.empty()) {
            taken.parts = NumberParts{country, area, number};
        }
        (kind.fax ? contact.faxNumbers : contact.voiceNumbers).push_back(std::move(taken));
    }
}

// Expects a row as wide as the header. The texts are copied out of the row's views as they stand,
// while numbers and groups are trimmed, so the contact doesn't depend on the row afterwards.
Contact Layout::contactOf(const CsvRow& row) const {
    Contact contact;
    contact.line = row.line;
    for (const auto& [member, column] : texts_) {
        contact.*member = row.values[column];
    }
    if (groups_) {
        const std::string_view separator =
            googleGroups_ ? GoogleSeparator : std::string_view(&GroupSeparator, 1);
        for (const std::string_view part : split(row.values[*groups_], separator)) {
            std::string group(trimmed(part));
            // Must come before the mark is removed, since GoogleEveryone includes it. "*
            // myContacts ::: * Friends ::: Family" gives the groups "Friends" and "Family".
            if (googleGroups_ && lower(group) == GoogleEveryone) {
                continue;
            }
            if (googleGroups_ && group.starts_with(GoogleOwnGroup)) {
                group.erase(0, GoogleOwnGroup.size());
            }
            // An empty cell splits into one empty part, which would otherwise make a group without
            // a name.
            if (!group.empty()) {
                contact.groups.push_back(std::move(group));
            }
        }
    }
    for (const NumberSource& source : numbers_) {
        takeNumbers(source, row, contact);
    }
    return contact;
}

// `name` must be given in lower case without outer blanks; only the header's side is brought into
// that form.
bool hasColumn(const CsvRow& header, std::string_view name) {
    return std::any_of(header.values.begin(), header.values.end(),
                       [&name](std::string_view value) { return lower(trimmed(value)) == name; });
}

} // namespace

CsvLayout layoutOf(const CsvRow& header) {
    // Google's names are tried first because its header may also have "First Name" and "Last
    // Name", which would pass for Outlook below. One matching column is enough.
    for (const char* name : {"phone 1 - value", "given name", "family name", "group membership"}) {
        if (hasColumn(header, name)) {
            return CsvLayout::Google;
        }
    }
    for (const char* name : {"first name", "last name", "business fax", "home fax", "other fax",
                             "business phone", "billing information", "categories"}) {
        if (hasColumn(header, name)) {
            return CsvLayout::Outlook;
        }
    }
    return CsvLayout::Phonebook;
}

ColumnMap parseColumnMap(const std::string& text) {
    // The first "=" divides, so a column's name may itself hold one: "fax=Line=2" maps fax to the
    // column "Line=2".
    const std::size_t equals = text.find('=');
    const std::vector<std::string> fields = csvColumns();
    std::string known;
    for (const std::string& field : fields) {
        known += (known.empty() ? "" : ", ") + field;
    }
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        throw UsageError("--map \"" + text + "\" is not FIELD=COLUMN (FIELD one of " + known + ")");
    }
    // The field is brought to the spelling of csvColumns(), since apply() compares it exactly. The
    // column stays as typed, for messages; column() disregards its case and outer blanks.
    ColumnMap map{lower(trimmed(std::string_view(text).substr(0, equals))),
                  text.substr(equals + 1)};
    if (std::find(fields.begin(), fields.end(), map.field) == fields.end()) {
        throw UsageError("--map \"" + text + "\": no field is named " + map.field +
                         " (the fields are " + known + ")");
    }
    return map;
}

std::optional<ContactRows> readMailCsv(CsvReader& csv, const CsvRow& header, CsvLayout layout,
                                       const std::vector<ColumnMap>& maps) {
    // Returns before any row is taken from `csv`, so the caller can go on reading it from the row
    // after the header.
    if (layout == CsvLayout::Phonebook && maps.empty()) {
        return std::nullopt;
    }
    std::set<std::string> mapped;
    for (const ColumnMap& map : maps) {
        // Two maps for one field would otherwise replace one another silently in apply(). Fields
        // are compared as parseColumnMap leaves them, so "Fax=A" and "fax=B" clash.
        if (!mapped.insert(map.field).second) {
            throw UsageError("--map names the field " + map.field + " twice");
        }
    }
    // Built before the first row is read, so a map naming a lacking column fails with nothing
    // imported.
    const Layout columns(header, layout, maps);
    const std::size_t width = header.values.size();
    ContactRows rows(columns.phonebookColumns());
    CsvRow row;
    while (csv.next(row)) {
        // Layout indexes the values unchecked, so a shorter row would be read past its end, and a
        // longer one may have its values shifted. Such a row is refused with its line, say 11
        // values under 12 columns, and reading goes on with the next.
        if (row.values.size() != width) {
            rows.refuse(row.line, "line " + std::to_string(row.line) + ": " +
                                      std::to_string(row.values.size()) + " values under " +
                                      std::to_string(width) + " columns");
            continue;
        }
        rows.add(columns.contactOf(row));
    }
    return rows;
}

} // namespace qvfax::phonebook::contacts
