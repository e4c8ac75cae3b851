// Contacts as rows of the phonebook's own CSV columns (csvColumns()), so
// that an import of contacts takes the road of the phonebook's own CSV and
// is checked as it is: one row a contact, at the contact's line.
//
// A contact becomes a row as a person typed into the dialog would: its fax
// number the one at work, else the first (the others are named in the
// import's summary, since a person keeps one), split into country code,
// area code and number (phone_numbers.h); its voice number alike; line
// breaks of its texts (a note of several lines) made blanks, since a
// phonebook field holds one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "qvfax/phonebook/contacts/contact.h"
#include "qvfax/phonebook/csv_text.h"

namespace qvfax::phonebook::contacts {

// A row or contact that the import refuses; `message` names its line
// ("line 7: ...").
struct RefusedRow {
    std::size_t line;
    std::string message;
};

class ContactRows {
  public:
    // Rows of these columns, each one of csvColumns(); "fax" stands with
    // "fax-country" and "fax-area", "voice" with its two.
    explicit ContactRows(std::vector<std::string> columns);

    void add(const Contact& contact);
    // The contact that begins at `line` cannot be read: `message` says why
    // and names the line where it fails ("line 9: ...").
    void refuse(std::size_t line, std::string message);

    // The header row and the rows, as a CsvReader gives them (good until
    // the next call).
    CsvRow header();
    bool next(CsvRow& row);
    // The rows, and the bytes of all their values.
    std::size_t lines() const { return lines_.size(); }
    std::size_t textBytes() const { return textBytes_; }

    // The contacts that could not be read, in the order of the file.
    const std::vector<RefusedRow>& refused() const { return refused_; }
    // The numbers that the rows leave out, a line each ("line 7: Smith,
    // John: the fax number +1 212 555 0199 (home) was not imported ...").
    const std::vector<std::string>& leftOut() const { return leftOut_; }

  private:
    enum class Source {
        Id,
        Last,
        First,
        Company,
        Notes,
        Billing,
        FaxCountry,
        FaxArea,
        Fax,
        VoiceCountry,
        VoiceArea,
        Voice,
        UseCompany,
        Groups
    };
    std::string valueOf(Source source, const Contact& contact, const NumberParts& fax,
                        const NumberParts& voice) const;
    NumberParts chosenNumber(const Contact& contact, const std::vector<ContactNumber>& numbers,
                             const char* kind, bool nameTheOthers);

    std::vector<std::string> columns_;
    std::vector<Source> sources_; // of each column
    std::vector<std::size_t> lines_;
    std::vector<std::string> values_; // columns_.size() a row, row after row
    std::size_t textBytes_ = 0;
    std::size_t next_ = 0;
    std::vector<std::string_view> views_;
    std::vector<RefusedRow> refused_;
    std::vector<std::string> leftOut_;
};

} // namespace qvfax::phonebook::contacts
