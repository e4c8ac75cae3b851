// Phone numbers in parts (see phone_numbers.h).
#include "qvfax/phonebook/contacts/phone_numbers.h"

#include <algorithm>
#include <cctype>

#include <phonenumbers/phonenumberutil.h>

#include "phonebook/records.h"
#include "qvfax/phonebook/contacts/ascii_text.h"

namespace qvfax::phonebook::contacts {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The fax and the voice fields of a person are alike in size.
static_assert(sizeof PersonRecord::FaxAreaCode == sizeof PersonRecord::VoiceAreaCode);
constexpr std::size_t AreaLength = sizeof PersonRecord::FaxAreaCode - 1;

// The region libphonenumber names when none is known: a number is then
// read only when written internationally.
constexpr const char* UnknownRegion = "ZZ";

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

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

} // namespace

SplitNumber splitNumber(std::string_view written) {
    const std::string text(trimmed(written));
    SplitNumber whole{{"", "", text}, ""};
    if (text.empty() || text.front() != '+') {
        return whole;
    }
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
    std::string area = prefix + significant.substr(0, split);
    if (area.size() > AreaLength) {
        whole.problem = "its area code " + area + " is longer than the " +
                        std::to_string(AreaLength) + " characters of the field";
        return whole;
    }
    return {{std::to_string(number.country_code()), std::move(area), significant.substr(split)},
            ""};
}

WrittenNumber writeNumber(const NumberParts& parts) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    if (allDigits(parts.country) && parts.country.size() <= 3) {
        std::string region;
        util.GetRegionCodeForCountryCode(std::stoi(parts.country), &region);
        PhoneNumber number;
        if (region != UnknownRegion &&
            util.Parse(parts.area + parts.number, region, &number) ==
                PhoneNumberUtil::NO_PARSING_ERROR &&
            std::to_string(number.country_code()) == parts.country) {
            std::string uri;
            util.Format(number, PhoneNumberUtil::RFC3966, &uri);
            return {uri, true};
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
