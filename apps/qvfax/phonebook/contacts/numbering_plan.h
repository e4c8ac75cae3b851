// The phone number module (libqvfaxphonenumbers.so) and the host: the
// countries' numbering plans come from libphonenumber (with protobuf, ICU
// and abseil under it), which the module alone links, so that they are
// loaded only when a number written internationally is split or written
// (phone_numbers.h). The module exports one table of entry points under
// the C name QvNumberingPlanEntries (qvfax/modules/host_module.h).
#pragma once

#include <optional>
#include <string>

#include "qvfax/modules/host_module.h"
#include "qvfax/phonebook/contacts/phone_numbers.h"

namespace qvfax::phonebook::contacts {

struct NumberingPlanEntries {
    static constexpr int Version = 1;
    modules::EntriesHeader header;

    // A number written internationally ("+" and the digits, trimmed) in
    // parts as its country's plan splits it, without regard to the size of
    // a person's fields; else the text whole, with why.
    SplitNumber (*splitInternational)(const std::string& text);
    // The tel: URI of the international number that a country code of one
    // to three digits, area code and number make; none when they make none.
    std::optional<std::string> (*telUri)(const NumberParts& parts);
};

} // namespace qvfax::phonebook::contacts

// What the module exports, and the host looks up.
#define QV_NUMBERING_PLAN_ENTRIES_SYMBOL "QvNumberingPlanEntries"
