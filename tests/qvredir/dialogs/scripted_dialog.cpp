// Running a dialog of the library under a script desktop; see
// scripted_dialog.h.
#include "scripted_dialog.h"

#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "platform/desktop.h"
#include "platform/session.h"
#include "qvredir/qvredir.h"
#include "win/kernel.h"

void ScriptedDialogTest::TearDown() {
    platform::ui::installDesktop(nullptr);
    LibraryTest::TearDown();
}

INT ScriptedDialogTest::runDialog(LPCSTR templateName, DLGPROC procedure,
                                  const std::string& script) {
    return runScript(script, [templateName, procedure] {
        return DialogBox(Shared.LibraryInstance, templateName, 0, procedure);
    });
}

INT ScriptedDialogTest::launchFax(const std::string& script) {
    return runScript(script, [] { return FAXDLGLAUNCH("QVPS", nullptr, "letter.txt", 1); });
}

INT ScriptedDialogTest::runScript(const std::string& script, const std::function<INT()>& run) {
    desktop = std::make_unique<desktops::ScriptDesktop>();
    std::string error;
    EXPECT_TRUE(desktop->load(script, error)) << error;
    desktop->setOutput(&dumps);
    platform::ui::installDesktop(desktop.get());
    const INT result = run();
    desktop->finish();
    EXPECT_FALSE(desktop->failed()) << desktop->error();
    platform::ui::installDesktop(nullptr);
    return result;
}

void ScriptedDialogTest::restartWith(const std::string& relative, const std::string& content) {
    FreeLibrary(library);
    platform::endSession();
    workstation.writeFile(relative, content);
    std::string error;
    ASSERT_TRUE(platform::startSession(workstation.home(), error)) << error;
    library = LoadLibrary("QVREDIR");
    ASSERT_GE(library, 32);
}

std::string ScriptedDialogTest::stored(const char* key) {
    char value[80];
    ReadSettingText(key, "-", value, sizeof value);
    return value;
}
