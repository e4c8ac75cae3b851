// The platform's diagnostics: what went wrong beside the result of a call,
// for the person who runs the program to read: a dialog template that is
// missing, a control of a class nobody registered, a module file that does
// not load, a code page of workstation.ini that iconv does not know, a
// dialog that got no input because no desktop is installed; and a
// desktop's own news of the same kind (the terminal's input ended, so its
// dialogs are cancelled). Each is one line of text without a program
// name. They all go to the one sink the host installs, which shows them as
// the host shows its own messages; without a sink they are dropped.
#pragma once

#include <functional>
#include <string>

#include "win/export.h"

namespace platform {

using DiagnosticSink = std::function<void(const std::string& message)>;

// Replaces the sink (an empty function: none); returns the one before.
QVWIN_EXPORT DiagnosticSink setDiagnosticSink(DiagnosticSink sink);
QVWIN_EXPORT void reportDiagnostic(const std::string& message);

} // namespace platform
