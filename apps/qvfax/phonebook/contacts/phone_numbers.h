// Phone numbers between the one text a contact gives ("+1 (212) 555-0101")
// and the three fields a person keeps: country code, area code and number.
//
// A person's dial string is the country code, area code and number joined,
// or the number alone when the area code is empty or the local one
// (LOCALAREA). So a number is split as a person types it into the dialog:
// the country code, the area code as it is dialled within its country (with
// the country's trunk prefix where the country writes one: 030 in Germany,
// 212 in the USA, 8495 in Russia) and the subscriber's digits. The country's
// numbering plan comes from libphonenumber.
#pragma once

#include <string>
#include <string_view>

namespace qvfax::phonebook::contacts {

struct NumberParts {
    std::string country;
    std::string area;
    std::string number;
    bool operator==(const NumberParts&) const = default;
};

// A number as a contact writes it, in parts. One written internationally
// (beginning with "+") is split; one written otherwise is the number alone,
// as written. `problem` says why a number written internationally is kept
// whole instead ("it has no area code"); empty when it is not.
struct SplitNumber {
    NumberParts parts;
    std::string problem;
};
SplitNumber splitNumber(std::string_view written);

// The parts as a number written for other programs: a tel: URI of the
// international number ("tel:+49-30-5551234") where the parts make one,
// else the parts as they stand, separated by blanks ("030 5551234").
struct WrittenNumber {
    std::string text;
    bool uri;
};
WrittenNumber writeNumber(const NumberParts& parts);

} // namespace qvfax::phonebook::contacts
