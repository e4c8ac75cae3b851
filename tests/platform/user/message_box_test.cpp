// Message boxes are modal dialogs of the platform: caption "Error" when
// none is given, the icon of the style, OK or Yes and No, the default
// button, Esc; and without a desktop the batch answer on stderr.
#include <functional>

#include <gtest/gtest.h>

#include "control_harness.h"
#include "platform/cell_geometry.h"
#include "platform/cell_text.h"
#include "platform/diagnostics.h"
#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

namespace ui = platform::ui;

// Drives modal boxes through an installed desktop that plays the user, then compares what was on
// show with what was expected. MessageBox blocks; while it runs, supplyInput is handed the box,
// copies its state into a SeenBox and sends the answer, because the windows are gone once the call
// returns. Tests install a local AnsweringDesktop by pointer and take it out before it goes out of
// scope. Those inside a harness dialog put the harness's desktop back instead, and the last test
// runs with none.
struct SeenBox {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
    bool icon = false;
    bool owned = false;
    std::string focused;
    RECT box{};
    RECT textRect{};
};

// Answers the first message box with one input and remembers what it showed.
class AnsweringDesktop final : public ui::Desktop {
  public:
    explicit AnsweringDesktop(std::function<void(HWND)> answer) : answer_(std::move(answer)) {}
    // Returns true when input was sent. The first call does the work; a later one returns false,
    // so a box that the answer leaves open gets no second input.
    bool supplyInput(HWND box) override {
        if (answered_) {
            return false;
        }
        // Set before answer_ runs, so a call that comes back in here during the answer gets false
        // instead of answering twice.
        answered_ = true;
        const ui::WindowView view = ui::describeWindow(box);
        seen.caption = view.text;
        seen.box = view.rect;
        // A box without an owner has parent 0; the second test keeps it from counting as owned,
        // whatever IsWindowEnabled says of handle 0.
        seen.owned = !IsWindowEnabled(GetParent(box)) && GetParent(box) != 0;
        for (HWND child : ui::childWindows(box)) {
            const ui::WindowView part = ui::describeWindow(child);
            if (part.kind == ui::WindowKind::PushButton) {
                seen.buttons.push_back(part.text);
                if (part.focused) {
                    seen.focused = part.text;
                }
            } else if (part.kind == ui::WindowKind::StaticText) {
                seen.text = part.text;
                seen.textRect = part.rect;
            } else if (part.kind == ui::WindowKind::Icon) {
                seen.icon = part.icon != nullptr;
            }
        }
        answer_(box);
        return true;
    }
    SeenBox seen;

  private:
    std::function<void(HWND)> answer_;
    bool answered_ = false;
};

// The key names no window, so the button with the focus takes it: with MB_DEFBUTTON2 the same
// Enter answers IDNO instead of IDYES.
void pressEnter(HWND) {
    ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
}
void pressEsc(HWND) {
    ui::pressKey(VK_ESCAPE, ui::NoModifier, 0x1B);
}
// Finds the button by its id, so the answer does not depend on the focus: its case has the focus
// on "&Yes" and still expects IDNO.
void clickNo(HWND box) {
    ui::click(GetDlgItem(box, IDNO), {1, 1});
}

// One row of the table: caption, style and answer go into the run, the other fields are what must
// come out. The focus is the one before the answer, as the snapshot comes first.
struct BoxCase {
    const char* caption;
    UINT style;
    void (*answer)(HWND);
    const char* shownCaption;
    std::vector<std::string> buttons;
    bool icon;
    const char* focused;
    INT result;
};

// Names the case in test listings by what the box shows and answers.
void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.shownCaption << ", " << c.buttons.size() << " buttons, answers " << c.result;
}

class MessageBoxCases : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxCases, ShowAndAnswer) {
    TempWorkstation workstation;
    const BoxCase& c = GetParam();
    AnsweringDesktop desktop(c.answer);
    ui::installDesktop(&desktop);
    const INT result = MessageBox(0, "Line one\nline two", c.caption, c.style);
    ui::installDesktop(nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(desktop.seen.caption, c.shownCaption);
    EXPECT_EQ(desktop.seen.text, "Line one\nline two");
    EXPECT_EQ(desktop.seen.buttons, c.buttons);
    EXPECT_EQ(desktop.seen.icon, c.icon);
    EXPECT_EQ(desktop.seen.focused, c.focused);
    EXPECT_TRUE(ui::topLevelWindows().empty());
}

// The rows with a null caption expect "Error" with a stop icon, an exclamation icon or none, so
// the caption does not depend on the icon. Esc gives IDOK where OK stands alone and IDCANCEL where
// there is a Cancel button.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxCases,
    ::testing::Values(
        BoxCase{nullptr, MB_OK | MB_ICONSTOP, pressEnter, "Error", {"OK"}, true, "OK", IDOK},
        BoxCase{"Welcome", MB_OK, pressEsc, "Welcome", {"OK"}, false, "OK", IDOK},
        BoxCase{"New Group",
                MB_YESNO | MB_ICONQUESTION,
                pressEnter,
                "New Group",
                {"&Yes", "&No"},
                true,
                "&Yes",
                IDYES},
        BoxCase{nullptr,
                MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION,
                pressEnter,
                "Error",
                {"&Yes", "&No"},
                true,
                "&No",
                IDNO},
        BoxCase{nullptr, MB_YESNO, clickNo, "Error", {"&Yes", "&No"}, false, "&Yes", IDNO},
        BoxCase{nullptr, MB_OKCANCEL, pressEsc, "Error", {"OK", "Cancel"}, false, "OK", IDCANCEL}));

// A text wider than the screen is broken at word boundaries: the box with
// its frame stays inside the screen's width, and its text is as tall as the
// lines the text falls into at the text's width (as tall as the icon at
// least). A short text keeps its own width.
TEST(MessageBoxLayout, ATextWiderThanTheScreenIsWrappedAndTheBoxFitsTheScreen) {
    namespace cells = platform::cells;
    const std::string longText =
        "The fax could not be sent because the fax server did not answer in time; check "
        "the network cable and try again later, or ask the network administrator for help.";
    struct Case {
        std::string text;
        UINT style;
        // lines counts the text after wrapping, rows is the height of its rectangle. They differ
        // when an icon is taller than the text: "Short" with MB_ICONSTOP is 1 line in 3 rows.
        std::size_t lines;
        INT rows;
        INT columns; // 0: as wide as the screen lets it be
    };
    // The last text falls into six lines: "First line" up to its own break, then five for the 321
    // characters behind it.
    const Case cases[] = {
        {"Short", MB_OK, 1, 1, 5},
        {"Short", MB_OK | MB_ICONSTOP, 1, 3, 5},
        {longText, MB_OK, 3, 3, 0},
        {longText, MB_OKCANCEL | MB_ICONEXCLAMATION, 3, 3, 0},
        {"First line\n" + longText + " " + longText, MB_YESNO | MB_ICONQUESTION, 6, 6, 0},
    };
    for (const Case& c : cases) {
        TempWorkstation workstation;
        AnsweringDesktop desktop(pressEnter);
        ui::installDesktop(&desktop);
        MessageBox(0, c.text.c_str(), nullptr, c.style);
        ui::installDesktop(nullptr);
        const SeenBox& seen = desktop.seen;
        const std::string label =
            std::to_string(c.text.size()) + " characters, style " + std::to_string(c.style);
        EXPECT_EQ(seen.text, c.text) << label;
        const INT boxColumns = cells::columnsOf(seen.box);
        const INT width = cells::columnsOf(seen.textRect);
        EXPECT_LE(boxColumns + 2, cells::ScreenColumns) << label;
        // Wraps the text again at the width measured on the box, so the box must break words just
        // as cells::wrapWords does.
        EXPECT_EQ(cells::wrapWords(c.text, width).size(), c.lines) << label;
        EXPECT_EQ(cells::rowsOf(seen.textRect), c.rows) << label;
        if (c.columns != 0) {
            EXPECT_EQ(width, c.columns) << label;
        } else {
            // Together with the upper limit this puts the framed width between ScreenColumns - 9
            // and ScreenColumns, so a box wrapped far too narrow fails as well.
            EXPECT_GT(boxColumns + 2, cells::ScreenColumns - 10) << label; // uses the room
        }
    }
}

// The box opens from a step of a running dialog, so two desktops take turns: the harness's own is
// saved, the answering one serves the box, and the saved one goes back in for the rest of the run.
// ownerDisabled starts false, so the last check also fails if the step never ran.
TEST(MessageBoxOwner, IsDisabledWhileTheBoxRuns) {
    TempWorkstation workstation;
    harness::load();
    bool ownerDisabled = false;
    harness::run("Controls", {[&](HWND owner) {
                     AnsweringDesktop desktop([&](HWND box) {
                         ownerDisabled = !IsWindowEnabled(owner) && GetParent(box) == owner;
                         pressEnter(box);
                     });
                     ui::Desktop* steps = ui::installedDesktop();
                     ui::installDesktop(&desktop);
                     EXPECT_EQ(MessageBox(owner, "Owned", nullptr, MB_OK), IDOK);
                     ui::installDesktop(steps);
                     EXPECT_TRUE(IsWindowEnabled(owner));
                 }});
    EXPECT_TRUE(ownerDisabled);
}

TEST(MessageBoxOwner, WithoutOwnerTheFocusReturnsToTheActiveDialog) {
    TempWorkstation workstation;
    harness::load();
    harness::run("Controls", {[&](HWND dialog) {
                     HWND field = GetDlgItem(dialog, harness::LimitedEdit);
                     // The focus goes to a known field first: the dialog being active again would
                     // not show that the same control got the focus back.
                     SetFocus(field);
                     AnsweringDesktop desktop(pressEnter);
                     ui::Desktop* steps = ui::installedDesktop();
                     ui::installDesktop(&desktop);
                     EXPECT_EQ(MessageBox(0, "Alloc error on group transmission", nullptr,
                                          MB_OK | MB_ICONSTOP),
                               IDOK);
                     ui::installDesktop(steps);
                     EXPECT_FALSE(desktop.seen.owned);
                     EXPECT_EQ(GetFocus(), field);
                     EXPECT_EQ(GetActiveWindow(), dialog);
                 }});
}

// A plain hook function can carry no state, so the codes go into a global, which the test clears
// before it hooks.
std::vector<INT> filterCodes;
LRESULT recordFilterCode(INT code, WPARAM, LPARAM) {
    filterCodes.push_back(code);
    // Zero lets the message go on to the box; a nonzero value would claim it for the hook.
    return 0;
}

TEST(MessageBoxLoop, FiltersItsMessagesAsAMessageBox) {
    TempWorkstation workstation;
    filterCodes.clear();
    SetWindowsHook(WH_MSGFILTER, recordFilterCode);
    // F1 is no answer to the box, so it passes the filter without choosing a button, and the next
    // supplyInput returns false.
    AnsweringDesktop desktop([](HWND) { ui::pressKey(VK_F1, ui::NoModifier); });
    ui::installDesktop(&desktop);
    MessageBox(0, "Help?", nullptr, MB_OK);
    ui::installDesktop(nullptr);
    UnhookWindowsHook(WH_MSGFILTER, recordFilterCode);
    EXPECT_EQ(filterCodes, std::vector<INT>{MSGF_MESSAGEBOX});
}

// Without a desktop no input comes: each dialog is cancelled, and the
// platform's diagnostics say so.
TEST(NoDesktop, DialogsAreCancelledAndADiagnosticSaysSo) {
    TempWorkstation workstation;
    harness::load();
    std::vector<std::string> diagnostics;
    // The old sink is kept and put back before the checks, as the lambda refers to a local vector.
    const auto before = platform::setDiagnosticSink(
        [&diagnostics](const std::string& message) { diagnostics.push_back(message); });
    EXPECT_EQ(MessageBox(0, "Hello", "Welcome", MB_OK), IDOK); // Esc answers OK alone
    // Cancelling is not pressing the default button: with No as the default and no Cancel button,
    // the result is still IDCANCEL.
    EXPECT_EQ(MessageBox(0, "Sure?", nullptr, MB_YESNO | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(DialogBox(GetModuleHandle("USERUNIT"), "Controls", 0, nullptr), IDCANCEL);
    // -1 tells a dialog that could not be created from one that ran and was cancelled.
    EXPECT_EQ(DialogBox(GetModuleHandle("USERUNIT"), "NoSuchDlg", 0, nullptr), -1);
    platform::setDiagnosticSink(before);
    const std::vector<std::string> expected{
        "the dialog \"Welcome\" got no input, as no desktop is installed; it was cancelled",
        "the dialog \"Error\" got no input, as no desktop is installed; it was cancelled",
        "the dialog \"Controls\" got no input, as no desktop is installed; it was cancelled",
        "DialogBox: no dialog template \"NoSuchDlg\""};
    EXPECT_EQ(diagnostics, expected);
}

} // namespace
