// The library loaded in a fresh workstation, with one of its dialogs run
// in-process under a script desktop, as the addressing dialog would open
// it; and the fixtures of what the screen showed.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "desktops/script_desktop.h"
#include "library_fixture.h"
#include "win/user.h"

class ScriptedDialogTest : public LibraryTest {
  protected:
    void TearDown() override;

    // Runs the dialog of the library's template under the script and
    // returns its result; a script line that fails fails the test.
    INT runDialog(LPCSTR templateName, DLGPROC procedure, const std::string& script);
    // Unloads the library, writes a file of the workstation home (its
    // workstation.ini or netware.ini) and starts the session and the
    // library again, as on a workstation set up so from the start.
    void restartWith(const std::string& relative, const std::string& content);
    // What the script's `dump` lines printed so far.
    std::string dumped() const { return dumps.str(); }

  private:
    std::unique_ptr<desktops::ScriptDesktop> desktop;
    std::ostringstream dumps;
};

// The content of a fixture file of the test's folder (DIALOG_FIXTURES).
std::string fixture(const std::string& name);
