// Text helpers of the contacts readers (see ascii_text.h).
#include "qvfax/phonebook/contacts/ascii_text.h"

#include <algorithm>
#include <cctype>

namespace qvfax::phonebook::contacts {

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    // For "  ab " the start is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string lower(std::string_view text) {
    std::string result(text);
    // std::tolower is undefined for negative values, which bytes above 127 can be as plain char;
    // hence the unsigned char.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string upper(std::string_view text) {
    std::string result(text);
    // Taken as unsigned char for the same reason as in lower.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

} // namespace qvfax::phonebook::contacts
