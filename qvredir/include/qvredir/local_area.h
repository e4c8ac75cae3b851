// The local area code of the workstation, from the DOS environment string
// LOCALAREA: the first LocalAreaNameLength characters of a string name it
// (compared with regard to case, so a longer name matches too), its value
// starts at LocalAreaValueOffset, behind the name and its "=", and is cut
// to LocalAreaLength characters. A phonebook person whose area code is the
// local one is dialled without country and area code.
//
// Read here, in the header, so that the library's dispatch and the host's
// check of a job's dial strings read it alike.
#pragma once

#include <cstring>

#include "win/kernel.h"
#include "win/types.h"

constexpr char LocalAreaName[] = "LOCALAREA";
constexpr WORD LocalAreaNameLength = sizeof LocalAreaName - 1;
constexpr WORD LocalAreaValueOffset = LocalAreaNameLength + 1;
constexpr WORD LocalAreaLength = 7;

struct LocalArea {
    char Text[LocalAreaLength + 1];
};

// The value of the last LOCALAREA string of the environment; empty when
// there is none. Read once for a run of recipients.
inline LocalArea ReadLocalArea() {
    LocalArea localArea;
    localArea.Text[0] = '\0';
    for (const char* entry = GetDOSEnvironment(); entry != nullptr && *entry != '\0';
         entry += std::strlen(entry) + 1) {
        if (std::strncmp(entry, LocalAreaName, LocalAreaNameLength) != 0) {
            continue;
        }
        // A string too short to have a value has an empty one.
        const char* value =
            std::strlen(entry) > LocalAreaValueOffset ? entry + LocalAreaValueOffset : "";
        const std::size_t length = strnlen(value, LocalAreaLength);
        std::memcpy(localArea.Text, value, length);
        localArea.Text[length] = '\0';
    }
    return localArea;
}
