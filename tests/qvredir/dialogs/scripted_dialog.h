// The library loaded in a fresh workstation, with one of its dialogs run
// in-process under a script desktop, as the addressing dialog would open
// it; and the fixtures of what the screen showed.
#pragma once

#include <functional>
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
    // Starts a job on LPT1 as the PostScript fax driver does, the
    // addressing dialog answered by the script; FAXDLGLAUNCH's result.
    // `dispatch` then writes the job.
    INT launchFax(const std::string& script);
    // Unloads the library, writes a file of the workstation home (its
    // workstation.ini or netware.ini) and starts the session and the
    // library again, as on a workstation set up so from the start.
    void restartWith(const std::string& relative, const std::string& content);
    // A setting as quovel.ini holds it, "-" when it is not there.
    static std::string stored(const char* key);
    // What the script's `dump` lines printed so far.
    std::string dumped() const { return dumps.str(); }

  private:
    INT runScript(const std::string& script, const std::function<INT()>& run);

    std::unique_ptr<desktops::ScriptDesktop> desktop;
    std::ostringstream dumps;
};

// Script lines for the addressing dialog: a recipient typed by hand, and
// "Fax Document".
constexpr const char* FaxToAcme = R"(
type 203 "ACME"
type 309 "5550303"
click 1
)";

// The script line that expects the message by which every dialog refuses
// a text with a character (given in UTF-8) that the OEM character set of
// faxes and phonebooks lacks.
inline std::string expectCharacterNotKept(const std::string& character) {
    return "expect message \"The character \\\"" + character +
           "\\\" cannot be kept: the OEM character set of faxes and phonebooks lacks it. "
           "Replace it, then try again.\" exclamation ok\n";
}

// The content of a fixture file of the test's folder: each test program
// names its folder in DIALOG_FIXTURES.
#ifdef DIALOG_FIXTURES
inline std::string fixture(const std::string& name) {
    return readHostFile(std::string(DIALOG_FIXTURES) + "/" + name);
}
#endif
