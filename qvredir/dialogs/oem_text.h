// Text that the dialogs hand on in the OEM character set: into a phonebook
// file (the store converts names, companies, notes and billing codes) or
// into a job (the sender, a typed recipient's name, the cover text). A
// character of the ANSI text that the OEM character set lacks would arrive
// as another one, or as "?", in silence; such a text is refused instead,
// the user is told which character cannot be kept, and nothing is written.
#pragma once

#include <initializer_list>

#include "win/types.h"

// The first character of the ANSI text that does not come back from the
// OEM character set as itself; null when every one does.
LPCSTR FirstCharacterOemLacks(LPCSTR ansi);

// Whether the text of each of the dialog's controls keeps in the OEM
// character set. At the first that does not, the user is told which
// character cannot be kept (over the dialog, which stays open with the
// text as typed), the focus goes to that control, and FALSE is returned.
BOOL FieldsKeepInOem(HWND dialog, std::initializer_list<INT> controls);
