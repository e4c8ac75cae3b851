// The addressing dialog run as the fax printer driver runs it: a
// workstation on a small network (ALICE logged in on FS1, a member of
// FAX_ADMIN unless a test says otherwise), a phonebook TEAM.PBF in the
// Windows directory, a fixed clock, and a script desktop that plays the
// user. `launch` calls FAXDLGLAUNCH under a script; `dispatch` (of
// LibraryTest) then writes the job.
//
// The dialogs opened from the addressing dialog are stand-ins here, so
// that what the addressing dialog does with them is seen whatever they
// do themselves: each is a small dialog captioned with its template name
// ("PhoneBookDlg") with OK and Cancel, which notes its opening and its
// parameter and runs the test's `childStep`.
#pragma once

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "desktops/script_desktop.h"
#include "library_fixture.h"
#include "phonebook/store.h"
#include "platform/desktop.h"
#include "qvredir/qvredir.h"
#include "win/types.h"

// The sending time every job of these tests carries: the fixed clock.
constexpr const char* ScheduledAt = "\\e[T03/14/126 09:05";

struct ChildDialogOpening {
    std::string name; // "PhoneBookDlg"
    LPARAM parameter;
};

class FaxDialogTest : public LibraryTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes netware.ini (ALICE a member of FAX_ADMIN or not) and starts
    // the session again, with the library loaded anew; the settings and
    // files of the home stay.
    void useNetwork(bool aliceIsFaxAdministrator);

    // Runs the dialog as FAXDLGLAUNCH does for a job on the port, the user
    // played by the script; the launch's result. `beforeInput` runs once,
    // when the dialog first waits for the user (as another program would
    // act while the dialog is open). The script must run to its end.
    INT launch(const std::string& script, const char* jobName = "letter.txt", WORD port = 1,
               const std::function<void()>& beforeInput = nullptr);

    // Phonebook TEAM.PBF, made current in the settings; persons and groups
    // are added to it with the helpers below while it is open here.
    void openTeamPhoneBook();
    void closeTeamPhoneBook();
    WORD addPerson(const char* last, const char* first, const char* company, const char* fax,
                   const char* area = "", const char* country = "");
    WORD addGroup(const char* name, std::initializer_list<WORD> members);
    PersonRecord readPerson(WORD id);

    void setSetting(const char* key, const char* value);
    std::string setting(const char* key);

    std::ostringstream dumped;

  public:
    // The stand-in dialogs opened, in order.
    static std::vector<ChildDialogOpening> childDialogs;
    // Runs as a stand-in dialog opens, with its name.
    static std::function<void(const std::string& name)> childStep;

  private:
    class StagedDesktop;
    PhoneBookHandle* team_ = nullptr;
};
