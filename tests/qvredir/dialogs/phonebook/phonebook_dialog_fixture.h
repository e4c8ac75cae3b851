// The phonebook editing dialogs opened in-process from the loaded library
// over a phonebook of the workstation, and driven by a script.
#pragma once

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "desktops/script_desktop.h"
#include "library_fixture.h"
#include "win/user.h"

class PhoneBookDialogTest : public LibraryTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the dialog through its export (looked up by its mixed-case
    // name) under the script; the dialog's result. The script must run
    // to its end without error.
    INT run(LPCSTR templateName, LPCSTR procedureName, const std::string& script, LPARAM param = 0,
            HWND owner = 0);
    // Runs the addressing dialog as the fax printer driver does for a job
    // on LPT1, the editing dialogs opened from it for real; FAXDLGLAUNCH's
    // result. The script must run to its end without error.
    INT launch(const std::string& script);
    // Makes TEAM.PBF the current phonebook again, as the addressing dialog
    // leaves none open once it is cancelled.
    void reopenPhoneBook();
    // Runs `step` once, when the next run's dialog first waits for the user
    // (as another program would act while the dialog is open).
    void beforeFirstInput(std::function<void()> step) { owners_.beforeInput = std::move(step); }
    // A dialog procedure of the library, found by its mixed-case name.
    DLGPROC procedure(LPCSTR name) const;
    // What `dump` printed during the last run.
    std::string screen() const { return screen_.str(); }
    // The owner of each message box shown during the last run, by its
    // caption; "none" for a box without an owner.
    const std::vector<std::string>& messageOwners() const { return owners_.seen; }
    // The text of a fixture file of this folder.
    static std::string fixture(const std::string& name);

    WORD addPerson(const char* last, const char* first, const char* company = "",
                   const char* fax = "555");
    WORD addGroup(const char* name, std::initializer_list<WORD> members = {});
    PersonRecord readPerson(WORD id) const;
    // A window with the addressing dialog's recipient fields, destination
    // list (filled from the phonebook) and phonebook label, to own a dialog
    // that reads or changes them. Destroyed with the test.
    HWND standInParent();
    std::vector<WORD> membersOf(WORD groupId) const;
    std::vector<std::string> groupNames() const;

    desktops::ScriptDesktop desktop;

  private:
    // The script desktop's input, noting whose each message box is, after
    // the test's step for the first input.
    class OwnerNotingDesktop : public platform::ui::Desktop {
      public:
        explicit OwnerNotingDesktop(desktops::ScriptDesktop& script) : script_(script) {}
        bool supplyInput(HWND dialog) override;
        void beep() override { script_.beep(); }

        std::vector<std::string> seen;
        std::function<void()> beforeInput;

      private:
        desktops::ScriptDesktop& script_;
        HWND lastBox_ = 0;
    };

    INT underScript(const std::string& script, const std::function<INT()>& body);

    OwnerNotingDesktop owners_{desktop};
    std::ostringstream screen_;
    HWND parent_ = 0;
};
