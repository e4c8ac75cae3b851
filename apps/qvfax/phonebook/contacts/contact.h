// A contact as the address books of mail programs and telephones give it:
// what a vCard or a row of a mail program's CSV export says of a person,
// in UTF-8, before it becomes a row of the phonebook's own columns
// (contact_rows.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qvfax/phonebook/contacts/phone_numbers.h"

namespace qvfax::phonebook::contacts {

// Where a number reaches the person. The phonebook keeps one fax and one
// voice number: the first one at work, else the first one given.
enum class NumberPlace { Work, Home, Other };

struct ContactNumber {
    std::string written; // as the contact gives it ("+1 (212) 555-0101")
    NumberPlace place = NumberPlace::Other;
    // The parts when the contact gives them apart (a CSV with fax-country
    // and fax-area columns, a vCard this program wrote): taken as they are.
    std::optional<NumberParts> parts;
};

struct Contact {
    std::size_t line = 0; // where it starts in the file
    std::string last;
    std::string first;
    // The whole name as the address book shows it ("John Smith"): the last
    // name of a contact that gives no last name, first name or company (one
    // with a company alone is the company's).
    std::string formattedName;
    std::string company;
    std::string notes;
    std::string billing;
    std::vector<std::string> groups;
    std::vector<ContactNumber> faxNumbers;   // in the order given
    std::vector<ContactNumber> voiceNumbers; // in the order given
    // As the phonebook's own CSV writes them ("yes", "no"; an id's digits):
    // a CSV read with --map may name them, and the import checks them.
    std::string useCompany;
    std::string id;
};

} // namespace qvfax::phonebook::contacts
