// Phone numbers in parts (see phone_numbers.h). A number written
// internationally is split, and a tel: URI made, by the phone number
// module (numbering_plan.h), opened the first time one is.
#include "qvfax/phonebook/contacts/phone_numbers.h"

#include <algorithm>
#include <cctype>

#include "phonebook/records.h"
#include "qvfax/phonebook/contacts/ascii_text.h"
#include "qvfax/phonebook/contacts/numbering_plan.h"

namespace qvfax::phonebook::contacts {

namespace {

// The fax and the voice fields of a person are alike in size.
static_assert(sizeof PersonRecord::FaxAreaCode == sizeof PersonRecord::VoiceAreaCode);
constexpr std::size_t AreaLength = sizeof PersonRecord::FaxAreaCode - 1;

constexpr modules::HostModule NumberingPlan = {"libqvfaxphonenumbers.so", "the phone number module",
                                               QV_NUMBERING_PLAN_ENTRIES_SYMBOL};

const NumberingPlanEntries& numberingPlan() {
    return modules::entriesOf<NumberingPlanEntries, NumberingPlan>();
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

} // namespace

SplitNumber splitNumber(std::string_view written) {
    const std::string text(trimmed(written));
    if (text.empty() || text.front() != '+') {
        return {{"", "", text}, ""};
    }
    SplitNumber split = numberingPlan().splitInternational(text);
    if (split.problem.empty() && split.parts.area.size() > AreaLength) {
        return {{"", "", text},
                "its area code " + split.parts.area + " is longer than the " +
                    std::to_string(AreaLength) + " characters of the field"};
    }
    return split;
}

WrittenNumber writeNumber(const NumberParts& parts) {
    if (allDigits(parts.country) && parts.country.size() <= 3) {
        if (std::optional<std::string> uri = numberingPlan().telUri(parts)) {
            return {std::move(*uri), true};
        }
    }
    std::string text = parts.country.empty() ? "" : "+" + parts.country;
    for (const std::string* part : {&parts.area, &parts.number}) {
        if (!part->empty()) {
            text += (text.empty() ? "" : " ") + *part;
        }
    }
    return {text, false};
}

} // namespace qvfax::phonebook::contacts
