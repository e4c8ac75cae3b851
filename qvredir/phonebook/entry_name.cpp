// The display text of a person.
#include "phonebook/entry_name.h"

#include <cstring>

namespace {

template <std::size_t Width> char* AppendField(char* end, const char (&field)[Width]) {
    const std::size_t length = FieldLength(field);
    std::memcpy(end, field, length);
    end[length] = '\0';
    return end + length;
}

} // namespace

void FormatEntryName(const PersonRecord* person, LPSTR name) {
    name[0] = '\0';
    if ((person->PersonFlags & UseCompanyName) != 0 && FieldLength(person->Company) != 0) {
        AppendField(name, person->Company);
        return;
    }
    char* end = name;
    if (FieldLength(person->LastName) != 0) {
        end = AppendField(end, person->LastName);
        if (FieldLength(person->FirstName) != 0) {
            end = AppendField(end, ", ");
        }
    }
    end = AppendField(end, person->FirstName);
    if (end == name) {
        AppendField(name, person->Company);
    }
}
