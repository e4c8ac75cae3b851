// The text fields of a person as the phonebook tools name them: on the
// command line, as CSV columns and in the checker's reports.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qvfax::phonebook {

// One text field of a PersonRecord; where it lies comes from the record's
// own table of its fields (phonebook/records.h).
struct PersonField {
    const char* name; // option and CSV column name
    std::size_t offset;
    std::size_t width; // holds width - 1 characters
    const char* help;
};

// In the order the tools list them.
const std::vector<PersonField>& personFields();
// None when no field has that name.
const PersonField* findPersonField(const std::string& name);

} // namespace qvfax::phonebook
