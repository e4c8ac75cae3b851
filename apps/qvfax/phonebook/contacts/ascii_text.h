// Text helpers of the contacts readers: the names and keywords of the
// formats (property names, parameters, column names) are ASCII and are
// matched without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace qvfax::phonebook::contacts {

// The text without blanks and tabs at either end.
std::string_view trimmed(std::string_view text);
// The text with its ASCII letters in lower or upper case.
std::string lower(std::string_view text);
std::string upper(std::string_view text);

} // namespace qvfax::phonebook::contacts
