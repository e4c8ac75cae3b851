// The host's --ui option: where the dialogs of a command are shown and
// answered. "batch" (the default) answers message boxes with their default
// button and cancels dialogs that need a user; "script:FILE" runs a script
// of user actions and expectations; "terminal" puts the dialogs on the
// terminal for a person.
#pragma once

#include <CLI/CLI.hpp>

namespace qvfax {

// Adds --ui to the application; the desktop is installed as the option is
// processed, before any command runs. A script that cannot be read and a
// terminal desktop without a terminal are UserErrors.
void addDesktopOption(CLI::App& app);

// For a command that is there for a person (print): when --ui was not
// given, the terminal desktop if standard input and output are a terminal,
// else the batch desktop.
void chooseDesktopForPerson();
// Whether the dialogs have a user: a script or a terminal.
bool desktopHasUser();

// After the command ran: runs what is left of a script (expectations after
// the last dialog). False when the script failed; its error, naming the
// script line, is on stderr already.
bool finishDesktop();

} // namespace qvfax
