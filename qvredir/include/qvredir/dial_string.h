// The number the fax server dials for a phonebook person: its fax number,
// behind its country and area code when the area code is given and is not
// the local one (local_area.h). So a person dials nothing exactly when the
// fax number is empty and the area code is empty or the local one.
//
// Composed here, in the header, so that the library's dispatch and the
// host's check of a job's recipients compose it alike.
#pragma once

#include <cstring>

#include "phonebook/records.h"
#include "qvredir/local_area.h"
#include "win/types.h"

// The longest dial string with its terminator. A record from another
// program need not terminate its fields: each may fill its whole width.
constexpr WORD DialStringSize = sizeof(PersonRecord::FaxCountryCode) +
                                sizeof(PersonRecord::FaxAreaCode) +
                                sizeof(PersonRecord::FaxNumber) + 1;

struct DialString {
    char Text[DialStringSize];
};

inline DialString PersonDialString(const PersonRecord& person, const LocalArea& localArea) {
    DialString dial;
    std::size_t used = 0;
    const auto append = [&dial, &used](const char* field, std::size_t width) {
        const std::size_t length = strnlen(field, width);
        std::memcpy(dial.Text + used, field, length);
        used += length;
    };
    const std::size_t areaLength = strnlen(person.FaxAreaCode, sizeof person.FaxAreaCode);
    const bool areaIsLocal = areaLength == std::strlen(localArea.Text) &&
                             std::memcmp(person.FaxAreaCode, localArea.Text, areaLength) == 0;
    if (areaLength != 0 && !areaIsLocal) {
        append(person.FaxCountryCode, sizeof person.FaxCountryCode);
        append(person.FaxAreaCode, sizeof person.FaxAreaCode);
    }
    append(person.FaxNumber, sizeof person.FaxNumber);
    dial.Text[used] = '\0';
    return dial;
}

inline bool DialsNothing(const PersonRecord& person, const LocalArea& localArea) {
    return PersonDialString(person, localArea).Text[0] == '\0';
}
