// The phone number module: numbers in parts as libphonenumber's numbering
// plans split them (see numbering_plan.h); its entry table is the one name
// its dynamic symbol table exports.
#include "qvfax/phonebook/contacts/numbering_plan.h"

#include <algorithm>
#include <cctype>

#include <phonenumbers/phonenumberutil.h>

namespace qvfax::phonebook::contacts {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The region libphonenumber names when none is known: a number is then
// read only when written internationally.
constexpr const char* UnknownRegion = "ZZ";

std::string digitsOf(std::string_view text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    return digits;
}

// Why a parsed number cannot be split into the fields; empty when it can.
std::string problemOf(const PhoneNumberUtil& util, const PhoneNumber& number, int areaDigits) {
    if (!util.IsPossibleNumber(number)) {
        return "it has too few or too many digits for a number of +" +
               std::to_string(number.country_code());
    }
    if (number.has_extension()) {
        return "it has an extension";
    }
    if (areaDigits <= 0) {
        // Its parts would dial the number alone, without its country code.
        return "it has no area code";
    }
    return "";
}

SplitNumber splitInternational(const std::string& text) {
    SplitNumber whole{{"", "", text}, ""};
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    if (util.Parse(text, UnknownRegion, &number) != PhoneNumberUtil::NO_PARSING_ERROR) {
        whole.problem = "it is not a phone number that can be read";
        return whole;
    }
    const int areaDigits = util.GetLengthOfNationalDestinationCode(number);
    whole.problem = problemOf(util, number, areaDigits);
    if (!whole.problem.empty()) {
        return whole;
    }
    std::string significant;
    util.GetNationalSignificantNumber(number, &significant);
    // The trunk prefix is what the country's own way of writing the number
    // puts in front of its significant digits.
    std::string national;
    util.Format(number, PhoneNumberUtil::NATIONAL, &national);
    national = digitsOf(national);
    const std::string prefix = national.ends_with(significant)
                                   ? national.substr(0, national.size() - significant.size())
                                   : "";
    const auto split = static_cast<std::size_t>(areaDigits);
    return {{std::to_string(number.country_code()), prefix + significant.substr(0, split),
             significant.substr(split)},
            ""};
}

std::optional<std::string> telUri(const NumberParts& parts) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    std::string region;
    util.GetRegionCodeForCountryCode(std::stoi(parts.country), &region);
    PhoneNumber number;
    if (region == UnknownRegion ||
        util.Parse(parts.area + parts.number, region, &number) !=
            PhoneNumberUtil::NO_PARSING_ERROR ||
        std::to_string(number.country_code()) != parts.country) {
        return std::nullopt;
    }
    std::string uri;
    util.Format(number, PhoneNumberUtil::RFC3966, &uri);
    return uri;
}

constexpr NumberingPlanEntries Entries = {
    .header = {NumberingPlanEntries::Version, sizeof(NumberingPlanEntries)},
    .splitInternational = splitInternational,
    .telUri = telUri,
};

} // namespace

} // namespace qvfax::phonebook::contacts

extern "C" __attribute__((visibility("default")))
const qvfax::modules::EntriesHeader* const QvNumberingPlanEntries =
    &qvfax::phonebook::contacts::Entries.header;
