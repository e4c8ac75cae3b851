// Edit controls: EN_CHANGE for text set by message (single-line only), the
// limit and the field's width with their beeps, soft line breaks marked by
// EM_FMTLINES, the selection and the clipboard.
#include <gtest/gtest.h>

#include "control_harness.h"
#include "platform/diagnostics.h"
#include "platform/faults.h"
#include "temp_workstation.h"

namespace {

using namespace harness;
namespace ui = platform::ui;

class EditTest : public ::testing::Test {
  protected:
    void SetUp() override { load(); }
    TempWorkstation workstation;
};

TEST_F(EditTest, TextSetByMessageNotifiesOnlySingleLineFields) {
    run("Controls", {[](HWND d) {
            SetDlgItemText(d, LimitedEdit, "abc");
            SetDlgItemText(d, MultiEdit, "abc");
            EXPECT_EQ(notifications, (std::vector<std::string>{"20:768"}));
            EXPECT_EQ(textOf(d, LimitedEdit), "abc");
            EXPECT_EQ(textOf(d, MultiEdit), "abc");
        }});
}

TEST_F(EditTest, TypingPastTheLimitOrTheWidthBeeps) {
    const int beeps = platform::observe::beepCount();
    run("Controls", {[](HWND d) {
                         send(d, LimitedEdit, EM_LIMITTEXT, 5);
                         clickControl(d, LimitedEdit);
                         typeText("abcdefg");
                     },
                     [](HWND d) {
                         EXPECT_EQ(textOf(d, LimitedEdit), "abcde");
                         EXPECT_EQ(notifications, std::vector<std::string>(5, "20:768"));
                         // The narrow field shows 4 characters and does not scroll.
                         clickControl(d, NarrowEdit);
                         typeText("123456");
                     },
                     [](HWND d) {
                         EXPECT_EQ(textOf(d, NarrowEdit), "1234");
                         // Full, it shows all it holds: it does not scroll.
                         EXPECT_EQ(ui::describeWindow(GetDlgItem(d, NarrowEdit)).lines[0], "1234");
                     }});
    EXPECT_EQ(platform::observe::beepCount() - beeps, 4);
}

TEST_F(EditTest, ALimitOfZeroRemovesTheLimit) {
    run("Controls", {[](HWND d) {
                         send(d, LimitedEdit, EM_LIMITTEXT, 5);
                         send(d, LimitedEdit, EM_LIMITTEXT, 0);
                         clickControl(d, LimitedEdit);
                         typeText("abcdefgh");
                     },
                     [](HWND d) { EXPECT_EQ(textOf(d, LimitedEdit), "abcdefgh"); }});
}

// A field narrower than its limit takes only what fits, as on Windows, so
// the limit cannot be reached by typing: the platform tells the dialog's
// developer.
TEST_F(EditTest, ALimitBeyondTheWidthOfAFieldIsADiagnostic) {
    std::vector<std::string> diagnostics;
    const auto before = platform::setDiagnosticSink(
        [&diagnostics](const std::string& message) { diagnostics.push_back(message); });
    run("Controls", {[](HWND d) {
            send(d, NarrowEdit, EM_LIMITTEXT, 4);
            send(d, LimitedEdit, EM_LIMITTEXT, 100);
            send(d, NarrowEdit, EM_LIMITTEXT, 10);
        }});
    platform::setDiagnosticSink(before);
    EXPECT_EQ(diagnostics, std::vector<std::string>{"dialog \"Controls\": field 21 shows 4 "
                                                    "characters without ES_AUTOHSCROLL, fewer "
                                                    "than its limit of 10"});
}

TEST_F(EditTest, FormatLinesMarksSoftBreaks) {
    run("Controls", {[](HWND d) {
                         clickControl(d, MultiEdit);
                         typeText("one two three four");
                         ui::pressKey(VK_RETURN, ui::Control, '\n');
                         typeText("x");
                     },
                     [](HWND d) {
                         EXPECT_EQ(textOf(d, MultiEdit), "one two three four\r\nx");
                         EXPECT_EQ(send(d, MultiEdit, EM_GETLINECOUNT), 3);
                         EXPECT_EQ(send(d, MultiEdit, EM_FMTLINES, TRUE), TRUE);
                         // 10 characters to a line: "one two " and "three four".
                         EXPECT_EQ(textOf(d, MultiEdit), "one two \r\r\nthree four\r\nx");
                         send(d, MultiEdit, EM_FMTLINES, FALSE);
                         EXPECT_EQ(textOf(d, MultiEdit), "one two three four\r\nx");
                     }});
}

TEST_F(EditTest, WordsLongerThanTheLineBreakAtTheWidth) {
    run("Controls", {[](HWND d) {
            SetDlgItemText(d, MultiEdit, "abcdefghijklmnop qr");
            send(d, MultiEdit, EM_FMTLINES, TRUE);
            EXPECT_EQ(textOf(d, MultiEdit), "abcdefghij\r\r\nklmnop qr");
        }});
}

TEST_F(EditTest, SoftBreaksInATextSetAgainAreNotKeptAsCharacters) {
    run("Controls", {[](HWND d) {
            // A text saved with its soft breaks marked, shown again: the field
            // wraps it by its own width and reads it back whole.
            SetDlgItemText(d, MultiEdit, "one two \r\r\nthree four\r\nx");
            EXPECT_EQ(textOf(d, MultiEdit), "one two three four\r\nx");
            EXPECT_EQ(send(d, MultiEdit, EM_GETLINECOUNT), 3);
            send(d, MultiEdit, EM_FMTLINES, TRUE);
            EXPECT_EQ(textOf(d, MultiEdit), "one two \r\r\nthree four\r\nx");
            // A single-line field keeps what it is given.
            SetDlgItemText(d, LimitedEdit, "a\r\r\nb");
            EXPECT_EQ(textOf(d, LimitedEdit), "a\r\r\nb");
        }});
}

TEST_F(EditTest, SelectionCutCopyAndPaste) {
    run("Controls", {[](HWND d) {
                         SetDlgItemText(d, LimitedEdit, "hello world");
                         send(d, LimitedEdit, EM_SETSEL, 0, MAKELONG(6, 11));
                         EXPECT_EQ(send(d, LimitedEdit, EM_GETSEL), MAKELONG(6, 11));
                         send(d, LimitedEdit, WM_COPY);
                         EXPECT_EQ(ui::clipboardText(), "world");
                         send(d, LimitedEdit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
                         send(d, LimitedEdit, WM_CUT);
                         EXPECT_EQ(textOf(d, LimitedEdit), "");
                         EXPECT_EQ(ui::clipboardText(), "hello world");
                         send(d, LimitedEdit, WM_PASTE);
                         send(d, LimitedEdit, WM_PASTE);
                         EXPECT_EQ(textOf(d, LimitedEdit), "hello worldhello world");
                         // Keys: Shift+Home selects back to the start, typing replaces it.
                         clickControl(d, LimitedEdit);
                         ui::pressKey(VK_END, ui::NoModifier);
                         ui::pressKey(VK_LEFT, ui::Shift);
                         ui::pressKey(VK_LEFT, ui::Shift);
                         typeText("!");
                     },
                     [](HWND d) { EXPECT_EQ(textOf(d, LimitedEdit), "hello worldhello wor!"); }});
}

TEST_F(EditTest, PastingAnEmptyClipboardChangesNothing) {
    run("Controls", {[](HWND d) {
            ui::setClipboardText("");
            SetDlgItemText(d, LimitedEdit, "keep me");
            notifications.clear();
            send(d, LimitedEdit, EM_SETSEL, 0, MAKELONG(0, 4));
            send(d, LimitedEdit, WM_PASTE);
            EXPECT_EQ(textOf(d, LimitedEdit), "keep me");
            EXPECT_EQ(send(d, LimitedEdit, EM_GETSEL), MAKELONG(0, 4));
            EXPECT_TRUE(notifications.empty());
        }});
}

TEST_F(EditTest, TabFocusSelectsTheWholeText) {
    run("Controls", {[](HWND d) {
                         SetDlgItemText(d, LimitedEdit, "replace me");
                         SetFocus(GetDlgItem(d, SingleList));
                         ui::pressKey(VK_TAB, ui::NoModifier, '\t');
                         typeText("new");
                     },
                     [](HWND d) { EXPECT_EQ(textOf(d, LimitedEdit), "new"); }});
}

} // namespace
