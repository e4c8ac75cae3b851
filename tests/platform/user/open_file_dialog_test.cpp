// GetOpenFileName over a prepared DOS tree: a file picked by typing, by the
// file list, after changing directory through the list and the drives;
// patterns typed into the name field; Cancel; the hook procedure.
#include <cstring>

#include <gtest/gtest.h>

#include "control_harness.h"
#include "platform/desktop.h"
#include "platform/dos_namespace.h"
#include "temp_workstation.h"
#include "win/commdlg.h"

namespace {

namespace ui = platform::ui;

// Plays a user at the Open dialog over a small directory tree and checks its lists, the result and
// the caller's buffers. The fixture writes the tree, maps drive F and fills request; a test
// changes request where it needs to and calls open(), which installs the steps, runs
// GetOpenFileName and takes the desktop out again. Steps act and look through the helper
// functions. The effect of an input is looked at in a later step or once open() has returned.
std::vector<std::string> lines(HWND dialog, INT id) {
    const ui::WindowView view = ui::describeWindow(GetDlgItem(dialog, id));
    return view.items;
}

// The click gives the field the focus; Home and then Shift+End select its whole text, so the first
// character typed replaces it. Otherwise "Default" would be mixed into the "*.pbf" already there.
void typeInto(HWND dialog, INT id, const std::string& text) {
    HWND field = GetDlgItem(dialog, id);
    ui::click(field, {1, 1});
    ui::pressKey(VK_HOME, ui::NoModifier);
    ui::pressKey(VK_END, ui::Shift);
    for (char c : text) {
        ui::typeCharacter(c);
    }
}

// The text has to be a line of the list, spelled as shown. The index is that of the first equal
// line: "[windows]" in {"[pb]", "[windows]"} gives 1, and no match gives the item count, which is
// no line.
void pickLine(HWND dialog, INT id, const std::string& text, bool twice) {
    const auto items = lines(dialog, id);
    const auto at = static_cast<INT>(std::find(items.begin(), items.end(), text) - items.begin());
    HWND list = GetDlgItem(dialog, id);
    if (twice) {
        ui::doubleClick(list, ui::pointOfItem(list, at));
    } else {
        ui::click(list, ui::pointOfItem(list, at));
    }
}

// Takes a window it does not use so that it can stand as a step by itself; what Enter does then
// depends on the focus.
void pressOk(HWND) {
    ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
}

class OpenFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Written in mixed case, while the lists and the results are expected in lower case.
        workstation.writeFile("drive_c/WINDOWS/Default.PBF", "x");
        workstation.writeFile("drive_c/WINDOWS/default.idx", "x");
        workstation.writeFile("drive_c/WINDOWS/win.ini", "x");
        workstation.writeFile("drive_c/PB/Sales.pbf", "x");
        workstation.writeFile("drive_f/SHARED/System.pbf", "x");
        platform::mapDrive('F', workstation.path("drive_f"));
        // lpstrFile is read as well as written: a name in it would be the dialog's starting name.
        // Empty, it also shows that Cancel left no name behind.
        std::memset(file, 0, sizeof file);
        std::memset(title, 0, sizeof title);
        request = OPENFILENAME{};
        request.lStructSize = sizeof request;
        request.lpstrFilter = filter;
        request.nFilterIndex = 1;
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        request.lpstrFileTitle = title;
        request.nMaxFileTitle = sizeof title;
        request.lpstrInitialDir = "c:\\windows";
        request.lpstrDefExt = "PBF";
        request.Flags = OFN_HIDEREADONLY;
    }
    void TearDown() override { ui::installDesktop(nullptr); }

    // The buffers belong to the fixture, so they can be read after the dialog is gone. A second
    // call in the same test passes the request as the first left it.
    BOOL open(std::vector<harness::Step> steps) {
        harness::StepDesktop desktop(std::move(steps));
        ui::installDesktop(&desktop);
        const BOOL chosen = GetOpenFileName(&request);
        ui::installDesktop(nullptr);
        return chosen;
    }

    TempWorkstation workstation;
    // Pairs of a shown name and a pattern, each string ended by a zero. An empty string ends the
    // list; the literal's own terminator behind the last \0 supplies it.
    static constexpr char filter[] = "Phonebook Files(*.PBF)\0*.PBF\0All Files(*.*)\0*.*\0";
    char file[128];
    char title[128];
    OPENFILENAME request;
};

TEST_F(OpenFileTest, ShowsTheDirectoryTheFilesOfTheTypeAndTheDrives) {
    EXPECT_FALSE(open({[](HWND d) {
        EXPECT_EQ(ui::describeWindow(d).text, "Open");
        // default.idx and win.ini do not fit *.PBF; Default.PBF does, whatever its case.
        EXPECT_EQ(lines(d, IDC_FILE_LIST), std::vector<std::string>{"default.pbf"});
        EXPECT_EQ(lines(d, IDC_DIRECTORY_LIST), std::vector<std::string>{"[..]"});
        EXPECT_EQ(lines(d, IDC_DRIVES), (std::vector<std::string>{"c:", "f:"}));
        EXPECT_EQ(ui::describeWindow(GetDlgItem(d, IDC_FILE_DIRECTORY)).text, "c:\\windows");
        EXPECT_EQ(ui::describeWindow(GetDlgItem(d, IDC_FILE_NAME)).text, "*.pbf");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_FILE_READONLY)));
        ui::pressKey(VK_ESCAPE, ui::NoModifier, 0x1B);
    }}));
    EXPECT_STREQ(file, "");
}

TEST_F(OpenFileTest, TypingANameWithoutExtensionTakesTheDefault) {
    EXPECT_TRUE(open({[](HWND d) { typeInto(d, IDC_FILE_NAME, "Default"); }, pressOk}));
    EXPECT_STREQ(file, "c:\\windows\\default.pbf");
    EXPECT_STREQ(title, "default.pbf");
    // The name starts behind "c:\windows\", which is 11 characters long.
    EXPECT_EQ(request.nFileOffset, 11U);
}

TEST_F(OpenFileTest, AnotherFileTypeListsItsFilesAndIsReturned) {
    EXPECT_TRUE(
        open({[](HWND d) {
                  HWND types = GetDlgItem(d, IDC_FILE_TYPES);
                  EXPECT_EQ(lines(d, IDC_FILE_TYPES),
                            (std::vector<std::string>{"Phonebook Files(*.PBF)", "All Files(*.*)"}));
                  ui::click(types, {1, 1});
                  ui::click(types, ui::pointOfItem(types, 1));
              },
              [](HWND d) {
                  EXPECT_EQ(lines(d, IDC_FILE_LIST),
                            (std::vector<std::string>{"default.idx", "default.pbf", "win.ini"}));
                  EXPECT_EQ(ui::describeWindow(GetDlgItem(d, IDC_FILE_NAME)).text, "*.*");
                  pickLine(d, IDC_FILE_LIST, "win.ini", true);
              }}));
    EXPECT_STREQ(file, "c:\\windows\\win.ini");
    EXPECT_EQ(request.nFilterIndex, 2U);
}

TEST_F(OpenFileTest, ThroughTheListsAndTheDrives) {
    EXPECT_TRUE(open({[](HWND d) { pickLine(d, IDC_DIRECTORY_LIST, "[..]", true); },
                      [](HWND d) {
                          // The root has no parent, so "[..]" is not listed here.
                          EXPECT_EQ(lines(d, IDC_DIRECTORY_LIST),
                                    (std::vector<std::string>{"[pb]", "[windows]"}));
                          pickLine(d, IDC_DIRECTORY_LIST, "[pb]", true);
                      },
                      [](HWND d) { pickLine(d, IDC_FILE_LIST, "sales.pbf", false); },
                      [](HWND d) {
                          EXPECT_EQ(ui::describeWindow(GetDlgItem(d, IDC_FILE_NAME)).text,
                                    "sales.pbf");
                          // The single click before only filled the name field; Enter takes the
                          // name from there.
                          pressOk(d);
                      }}));
    EXPECT_STREQ(file, "c:\\pb\\sales.pbf");

    EXPECT_TRUE(open({[](HWND d) {
                          HWND drives = GetDlgItem(d, IDC_DRIVES);
                          ui::click(drives, {1, 1});
                          ui::click(drives, ui::pointOfItem(drives, 1));
                      },
                      [](HWND d) { pickLine(d, IDC_DIRECTORY_LIST, "[shared]", true); },
                      [](HWND d) { pickLine(d, IDC_FILE_LIST, "system.pbf", true); }}));
    EXPECT_STREQ(file, "f:\\shared\\system.pbf");
}

// Enter has two meanings here: with the focus in the directory list it opens the chosen directory
// and the dialog stays; after typing into the name field it ends the dialog with the file.
TEST_F(OpenFileTest, EnterInTheDirectoryListOpensTheDirectoryChosenThere) {
    EXPECT_TRUE(open(
        {[](HWND d) { pickLine(d, IDC_DIRECTORY_LIST, "[..]", false); }, pressOk,
         [](HWND d) {
             EXPECT_EQ(ui::describeWindow(GetDlgItem(d, IDC_FILE_DIRECTORY)).text, "c:\\");
             // Down to "[windows]", Enter, then the name typed.
             ui::pressKey(VK_DOWN, ui::NoModifier);
             ui::pressKey(VK_DOWN, ui::NoModifier);
         },
         pressOk,
         [](HWND d) {
             EXPECT_EQ(ui::describeWindow(GetDlgItem(d, IDC_FILE_DIRECTORY)).text, "c:\\windows");
             typeInto(d, IDC_FILE_NAME, "default");
         },
         pressOk}));
    EXPECT_STREQ(file, "c:\\windows\\default.pbf");
}

TEST_F(OpenFileTest, APatternTypedChangesTheListAndCancelReturnsZero) {
    // A name with wildcards is no file to open: OK lists what fits it, here the two files whose
    // extension begins with i, and the dialog stays open.
    EXPECT_FALSE(open({[](HWND d) { typeInto(d, IDC_FILE_NAME, "*.i*"); }, pressOk,
                       [](HWND d) {
                           EXPECT_EQ(lines(d, IDC_FILE_LIST),
                                     (std::vector<std::string>{"default.idx", "win.ini"}));
                           ui::click(GetDlgItem(d, IDCANCEL), {1, 1});
                       }}));
    EXPECT_STREQ(file, "");
}

TEST_F(OpenFileTest, AFileThatMustExistIsReported) {
    request.Flags |= OFN_FILEMUSTEXIST;
    std::string reported;
    // The third step is handed the report box, not the Open dialog. No step is left after it, and
    // open() is expected to return FALSE with no file chosen.
    EXPECT_FALSE(open({[](HWND d) { typeInto(d, IDC_FILE_NAME, "missing.pbf"); }, pressOk,
                       [&](HWND box) {
                           for (HWND child : ui::childWindows(box)) {
                               if (ui::describeWindow(child).kind == ui::WindowKind::StaticText) {
                                   reported = ui::describeWindow(child).text;
                               }
                           }
                           pressOk(box);
                       }}));
    EXPECT_EQ(
        reported,
        "c:\\windows\\missing.pbf\nFile not found.\nPlease verify the correct filename was given.");
}

std::vector<std::string> hookSaw;
UINT fileListHook(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        hookSaw.push_back("init");
        return 1;
    }
    // The whole of wParam is compared, so this matches a command whose wParam is the bare id.
    // Returning 1 keeps the notification from the dialog.
    if (message == WM_COMMAND && wParam == IDC_FILE_LIST) {
        hookSaw.push_back("1120");
        return 1;
    }
    return 0;
}

TEST_F(OpenFileTest, TheHookSeesMessagesFirst) {
    hookSaw.clear();
    request.Flags |= OFN_ENABLEHOOK;
    request.lpfnHook = fileListHook;
    EXPECT_FALSE(open({[](HWND d) { pickLine(d, IDC_FILE_LIST, "default.pbf", false); },
                       [](HWND d) {
                           // The hook kept the list's notification: the name is not taken.
                           EXPECT_EQ(ui::describeWindow(GetDlgItem(d, IDC_FILE_NAME)).text,
                                     "*.pbf");
                           ui::pressKey(VK_ESCAPE, ui::NoModifier, 0x1B);
                       }}));
    EXPECT_EQ(hookSaw, (std::vector<std::string>{"init", "1120"}));
}

TEST_F(OpenFileTest, ABufferTooSmallFails) {
    // Only the size told to the dialog shrinks; the array keeps its 128 bytes.
    request.nMaxFile = 8;
    EXPECT_FALSE(open({[](HWND d) { typeInto(d, IDC_FILE_NAME, "default.pbf"); }, pressOk}));
    WORD needed = 0;
    std::memcpy(&needed, file, 2);
    // "c:\windows\default.pbf" has 22 characters, 11 for the directory and 11 for the name, and
    // the terminator makes 23. That size comes back in the first two bytes of the buffer.
    EXPECT_EQ(needed, 23);
}

} // namespace
