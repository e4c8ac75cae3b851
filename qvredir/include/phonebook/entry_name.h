// The display text of a person, as the lists of the dialogs and the host's
// phonebook tools show it.
#pragma once

#include "phonebook/phonebook_export.h"
#include "phonebook/records.h"
#include "win/types.h"

// A display text fits in this many bytes with its terminator.
constexpr WORD EntryNameSize = 41;

// The company when UseCompanyName is set and there is one, else
// "Last, First" (either alone without the comma), else the company after
// all. `name` holds EntryNameSize bytes.
PHONEBOOK_EXPORT void FormatEntryName(const PersonRecord* person, LPSTR name);
