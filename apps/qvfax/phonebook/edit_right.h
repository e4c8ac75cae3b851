// The system phonebook's edit right on the command line, as the dialogs
// apply it (qvredir/phonebook_editors.h): every command that writes a
// phonebook asks for it first.
#pragma once

#include <string>

#include "qvfax/host/host.h"

namespace qvfax::phonebook {

// Throws UserError, naming the right, when the phonebook at the DOS path
// `path` is the system phonebook of the settings (the same path, letter
// case aside, or the same data file by another way) and the user logged in
// at the current connection is not a member of its editors' group (or the
// network shell cannot say). `shown` names the phonebook in the message.
void requireEditRight(Host& host, const std::string& path, const std::string& shown);

} // namespace qvfax::phonebook
