// Contacts as rows of the phonebook's own columns (see contact_rows.h).
#include "qvfax/phonebook/contacts/contact_rows.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "qvfax/phonebook/phonebook_tools.h"

namespace qvfax::phonebook::contacts {

namespace {

// Other leaves the switch and shares the final return, so every path gives a name.
const char* placeName(NumberPlace place) {
    switch (place) {
    case NumberPlace::Work:
        return "work";
    case NumberPlace::Home:
        return "home";
    case NumberPlace::Other:
        break;
    }
    return "other";
}

// The text on one line: each run of line breaks and tabs inside it a
// blank, those at either end left out.
std::string oneLine(std::string_view text) {
    std::string line;
    bool gap = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            // A gap counts only once there is text before it, and is written only when a character
            // follows. "\nA\r\n\tB\n" thus becomes "A B".
            gap = !line.empty();
            continue;
        }
        if (gap) {
            line += ' ';
            gap = false;
        }
        line += c;
    }
    return line;
}

// The contact as the phonebook's lists would show it.
std::string shownName(const Contact& contact) {
    if (!contact.last.empty() && !contact.first.empty()) {
        return contact.last + ", " + contact.first;
    }
    // At least one of the two is empty here, so joining them gives the one that is there, or
    // nothing, and then the company stands in.
    const std::string name = contact.last + contact.first;
    return name.empty() ? contact.company : name;
}

} // namespace

// Looks each column name up once, so that sources_ runs parallel to columns_ and add() need not
// compare names for each contact. Names must match exactly; an unknown one is a mistake in the
// calling code and throws logic_error.
ContactRows::ContactRows(std::vector<std::string> columns) : columns_(std::move(columns)) {
    static const std::pair<const char*, Source> sources[] = {
        {IdColumn, Source::Id},
        {"last", Source::Last},
        {"first", Source::First},
        {"company", Source::Company},
        {"notes", Source::Notes},
        {"billing", Source::Billing},
        {"fax-country", Source::FaxCountry},
        {"fax-area", Source::FaxArea},
        {"fax", Source::Fax},
        {"voice-country", Source::VoiceCountry},
        {"voice-area", Source::VoiceArea},
        {"voice", Source::Voice},
        {UseCompanyColumn, Source::UseCompany},
        {GroupsColumn, Source::Groups},
    };
    for (const std::string& column : columns_) {
        const auto found =
            std::find_if(std::begin(sources), std::end(sources),
                         [&column](const auto& source) { return column == source.first; });
        if (found == std::end(sources)) {
            throw std::logic_error("no contact field for the column " + column);
        }
        sources_.push_back(found->second);
    }
}

// Picks the first number at work, else the first given, and returns its parts; without numbers the
// parts are empty. With nameTheOthers the numbers passed over are noted in leftOut_.
NumberParts ContactRows::chosenNumber(const Contact& contact,
                                      const std::vector<ContactNumber>& numbers, const char* kind,
                                      bool nameTheOthers) {
    if (numbers.empty()) {
        return {};
    }
    const auto atWork = std::find_if(numbers.begin(), numbers.end(), [](const ContactNumber& n) {
        return n.place == NumberPlace::Work;
    });
    const ContactNumber& chosen = atWork == numbers.end() ? numbers.front() : *atWork;
    const std::string where = "line " + std::to_string(contact.line) + ": ";
    if (nameTheOthers && numbers.size() > 1) {
        std::string others;
        for (const ContactNumber& number : numbers) {
            // Compared by address, not by text, so a second entry with the same digits is still
            // listed.
            if (&number != &chosen) {
                others += (others.empty() ? "" : ", ") + number.written + " (" +
                          placeName(number.place) + ")";
            }
        }
        leftOut_.push_back(where + shownName(contact) + ": " + kind + " " + chosen.written +
                           " imported; not imported: " + others);
    }
    // Parts given apart are used unchanged, without splitting and so without a warning.
    if (chosen.parts) {
        return *chosen.parts;
    }
    SplitNumber split = splitNumber(chosen.written);
    // A number that cannot be split is still imported; the warning only tells that it stays whole
    // in one field.
    if (!split.problem.empty()) {
        std::cerr << "qvfax: warning: " << where << "the " << kind << " number \""
                  << split.parts.number << "\" is kept whole in the " << kind
                  << " field: " << split.problem << '\n';
    }
    // A member of a local is not moved on return by itself, so the move is written out to spare a
    // copy.
    return std::move(split.parts);
}

// Gives the text of one cell. Groups is the only source that leaves the switch; its list is joined
// below.
std::string ContactRows::valueOf(Source source, const Contact& contact, const NumberParts& fax,
                                 const NumberParts& voice) const {
    switch (source) {
    case Source::Id:
        return oneLine(contact.id);
    case Source::Last:
        // The formatted name stands in only when last name, first name and company are all empty.
        // A contact with a company alone keeps an empty last name.
        return oneLine(contact.last.empty() && contact.first.empty() && contact.company.empty()
                           ? contact.formattedName
                           : contact.last);
    case Source::First:
        return oneLine(contact.first);
    case Source::Company:
        return oneLine(contact.company);
    case Source::Notes:
        return oneLine(contact.notes);
    case Source::Billing:
        return oneLine(contact.billing);
    case Source::FaxCountry:
        return fax.country;
    case Source::FaxArea:
        return fax.area;
    case Source::Fax:
        return fax.number;
    case Source::VoiceCountry:
        return voice.country;
    case Source::VoiceArea:
        return voice.area;
    case Source::Voice:
        return voice.number;
    case Source::UseCompany:
        return oneLine(contact.useCompany);
    case Source::Groups:
        break;
    }
    std::string groups;
    for (const std::string& group : contact.groups) {
        const std::string name = oneLine(group);
        // A group name that is empty once put on one line is dropped, so no two separators meet.
        if (!name.empty()) {
            groups += (groups.empty() ? "" : std::string(1, GroupSeparator)) + name;
        }
    }
    return groups;
}

// Both numbers are chosen once per contact, before the columns, so that a warning or a left-out
// note is not repeated for each number column. The values go to the end of one flat list, one for
// each column, which is what next() counts on.
void ContactRows::add(const Contact& contact) {
    const NumberParts fax = chosenNumber(contact, contact.faxNumbers, "fax", true);
    const NumberParts voice = chosenNumber(contact, contact.voiceNumbers, "voice", false);
    lines_.push_back(contact.line);
    for (const Source source : sources_) {
        values_.push_back(valueOf(source, contact, fax, voice));
        // Counts the bytes of the values alone, without separators or quotes.
        textBytes_ += values_.back().size();
    }
}

void ContactRows::refuse(std::size_t line, std::string message) {
    refused_.push_back({line, std::move(message)});
}

CsvRow ContactRows::header() {
    views_.assign(columns_.begin(), columns_.end());
    return {1, views_};
}

// Hands out the rows in the order they were added, and returns false once all are out or when
// there were none.
bool ContactRows::next(CsvRow& row) {
    if (next_ == lines_.size()) {
        return false;
    }
    // Row next_ starts at next_ times the number of columns: with 3 columns, row 2 takes
    // values_[6] to values_[8].
    const auto first = values_.begin() + static_cast<std::ptrdiff_t>(next_ * columns_.size());
    views_.assign(first, first + static_cast<std::ptrdiff_t>(columns_.size()));
    // next_ moves on only after it has picked the line, so line and values belong to the same
    // contact.
    row = {lines_[next_++], views_};
    return true;
}

} // namespace qvfax::phonebook::contacts
