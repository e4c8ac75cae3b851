// The batch desktop: message boxes told on its report stream in UTF-8 and
// answered with their default button; other dialogs cancelled and named.
#include <sstream>

#include <gtest/gtest.h>

#include "desktops/batch_desktop.h"
#include "temp_workstation.h"
#include "test_dialog_module.h"

namespace {

TEST(BatchDesktop, AnswersMessageBoxesAndCancelsDialogs) {
    TempWorkstation workstation;
    const HINSTANCE module = testdialog::load();
    std::ostringstream report;
    desktops::BatchDesktop desktop(report);
    platform::ui::installDesktop(&desktop);
    EXPECT_EQ(MessageBox(0, "pb read failed\r\n", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(0, "Gr\xFC\xDF Gott.", "Welcome", MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(testdialog::run(module), IDCANCEL);
    platform::ui::installDesktop(nullptr);
    EXPECT_EQ(report.str(), "Error: pb read failed\r\n\nWelcome: Grüß Gott.\n"
                            "qvfax: the dialog \"Test Dialog\" needs a user; it was cancelled\n");
}

} // namespace
