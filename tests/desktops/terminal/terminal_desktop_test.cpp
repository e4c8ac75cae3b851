// The terminal desktop on a pseudo-terminal, driving the test dialog as a
// person would: keys as xterm sends them, mouse reports aimed at what the
// screen shows, a resize, and the end of the terminal's input. Every
// picture the terminal shows is checked against the cell renderer's at
// the same moment, so the terminal and `dump` show the same. The terminal
// speaks UTF-8 and the windows' text is in the workstation's ANSI code
// page: what crosses is converted both ways.
#include <iconv.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "desktops/cell_renderer.h"
#include "desktops/terminal_desktop.h"
#include "platform/desktop.h"
#include "platform/diagnostics.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "pty_terminal.h"
#include "temp_workstation.h"
#include "terminal_view.h"
#include "test_dialog_module.h"
#include "win/user.h"

// After the platform's headers: curses defines TRUE and FALSE as macros.
#include <curses.h>

namespace {

namespace ui = platform::ui;

// One request for input: checks on the dialog as it waits, then the bytes
// the terminal sends, aimed with the picture it is about to show.
using Step = std::function<std::string(HWND dialog, const desktops::CellGrid& picture)>;

// Feeds the terminal desktop one step per request and keeps what the
// terminal showed beside what the renderer draws.
class SteppedTerminal final : public ui::Desktop {
  public:
    SteppedTerminal(PtyTerminal& pty, std::vector<Step> steps)
        : pty_(pty), terminal_(pty.input(), pty.output(), "xterm"), steps_(std::move(steps)) {}

    bool supplyInput(HWND dialog) override {
        if (next_ >= steps_.size()) {
            ADD_FAILURE() << "the dialog asked for input after the last step";
            return false;
        }
        // The screen the terminal is about to show, where a person aims.
        const desktops::CellGrid picture = terminal_.layOut(dialog, {pty_.columns(), pty_.rows()});
        const std::string bytes = steps_[next_++](dialog, picture);
        if (bytes == "hang up") {
            pty_.hangUp();
        } else if (bytes.starts_with("resize ")) {
            // "resize WxH", then the keys after a blank (Esc when none).
            const auto x = bytes.find('x');
            std::size_t digits = 0;
            const int rows = std::stoi(bytes.substr(x + 1), &digits);
            pty_.resize(std::stoi(bytes.substr(7, x - 7)), rows);
            const std::size_t keys = x + 1 + digits + 1;
            pty_.send(keys < bytes.size() ? bytes.substr(keys) : "\033");
        } else {
            pty_.send(bytes);
        }
        const bool supplied = terminal_.supplyInput(dialog);
        if (supplied) {
            checkShownPicture();
        }
        return supplied;
    }
    void modalLoopEnded() override { terminal_.modalLoopEnded(); }
    void beep() override { terminal_.beep(); }
    void cursorChanged(HCURSOR cursor) override { terminal_.cursorChanged(cursor); }
    void helpRequested(const ui::HelpRequest& request) override {
        terminal_.helpRequested(request);
    }

    desktops::TerminalDesktop& terminal() { return terminal_; }
    std::size_t stepsTaken() const { return next_; }

    // What the terminal showed at each request: the screen, the cursor,
    // and how each cell looked (curses attributes, row by row).
    struct Shown {
        desktops::CellGrid screen;
        desktops::CellPoint cursor;
        std::vector<unsigned long> looks;
        unsigned long look(desktops::CellPoint at) const {
            return looks[static_cast<std::size_t>(at.y * screen.width() + at.x)];
        }
    };
    std::vector<Shown> shown;

  private:
    // The renderer's picture, of the size the view asked for, seen through
    // the view as it stood.
    void checkShownPicture() {
        const desktops::TerminalView& view = terminal_.view();
        desktops::CellGrid whole(view.pictureSize().width, view.pictureSize().height);
        desktops::renderScreen(whole);
        desktops::CellGrid drawn = view.screen(whole);
        desktops::drawStatusLine(drawn, terminal_.shownStatus());
        const desktops::CellGrid onScreen = shownScreen();
        EXPECT_EQ(onScreen.width(), pty_.columns());
        EXPECT_EQ(onScreen.height(), pty_.rows());
        EXPECT_EQ(onScreen.text(), drawn.text()) << "at step " << next_;
        Shown picture{onScreen, shownCursor(), {}};
        for (int y = 0; y < onScreen.height(); ++y) {
            for (int x = 0; x < onScreen.width(); ++x) {
                picture.looks.push_back(shownLook(x, y));
            }
        }
        shown.push_back(std::move(picture));
    }

    PtyTerminal& pty_;
    desktops::TerminalDesktop terminal_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

std::string textOf(HWND dialog, INT id) {
    char text[128];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The bottom row of the screen, without the blanks at its end.
std::string bottomRow(const desktops::CellGrid& screen) {
    std::string row;
    for (int x = 0; x < screen.width(); ++x) {
        row += screen.at(x, screen.height() - 1).character;
    }
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Whether the screen shows `text` somewhere.
bool shows(const desktops::CellGrid& screen, const std::string& text) {
    return find(screen, text).x >= 0;
}

Step send(const std::string& bytes) {
    return [bytes](HWND, const desktops::CellGrid&) { return bytes; };
}

// A click on the first place the picture shows `text` (the last with
// `last`), one cell in.
Step clickOnText(const std::string& text, unsigned modifiers = 0, bool twice = false,
                 bool last = false) {
    return [=](HWND, const desktops::CellGrid& picture) {
        const desktops::CellPoint at = find(picture, text, last);
        EXPECT_GE(at.x, 0) << "\"" << text << "\" is not on the screen:\n" << picture.text();
        return clickAt(at.x + 1, at.y, modifiers, twice);
    };
}

// A new session in the same home, with ANSI code page `codePage`.
void useAnsiCodePage(const TempWorkstation& workstation, const std::string& codePage) {
    platform::endSession();
    const auto file = workstation.path("workstation.ini");
    platform::IniFile ini;
    std::string error;
    ASSERT_TRUE(ini.load(file, error)) << error;
    ASSERT_TRUE(ini.set("CodePages", "ANSI", codePage));
    ASSERT_TRUE(ini.save(file, error)) << error;
    ASSERT_TRUE(platform::startSession(workstation.home(), error)) << error;
}

// Whether `text` is UTF-8 throughout (no byte of a code page slipped in).
bool validUtf8(const std::string& text) {
    const iconv_t converter = iconv_open("WCHAR_T", "UTF-8");
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    bool valid = true;
    while (valid && inLeft > 0) {
        wchar_t buffer[256];
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        valid = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) ||
                errno == E2BIG;
    }
    iconv_close(converter);
    return valid;
}

class TerminalDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window size comes from the terminal, as it does for a user
        // who has not set LINES and COLUMNS.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        module = testdialog::load();
        // A click that goes astray leaves the desktop waiting for input
        // that never comes: end the test rather than wait for ever.
        alarm(60);
    }
    void TearDown() override {
        alarm(0);
        ui::installDesktop(nullptr);
    }

    INT run(SteppedTerminal& desktop) { return runOn(desktop, testdialog::run); }
    INT runTall(SteppedTerminal& desktop) { return runOn(desktop, testdialog::runTall); }
    INT runOn(SteppedTerminal& desktop, INT (*dialog)(HINSTANCE)) {
        ui::installDesktop(&desktop);
        const INT result = dialog(module);
        ui::installDesktop(nullptr);
        return result;
    }

    TempWorkstation workstation;
    HINSTANCE module = 0;
};

TEST_F(TerminalDialog, KeysArriveAsTheKeyboardSendsThem) {
    PtyTerminal pty(80, 30);
    std::vector<Step> steps;
    for (char c : std::string("Smith")) {
        steps.push_back(send(std::string(1, c)));
    }
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        EXPECT_EQ(textOf(dialog, 101), "Smith");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
        return std::string("\t");
    });
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
        return std::string("\033[Z"); // Shift+Tab
    });
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        // Back in the field, its whole text is selected.
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
        return std::string("\033OF"); // End
    });
    steps.push_back(send("\x7f"));      // Backspace
    steps.push_back(send("\033[1;5H")); // Ctrl+Home
    steps.push_back(send("\033[3~"));   // Delete
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        EXPECT_EQ(textOf(dialog, 101), "mit");
        return std::string("\033[1;2F"); // Shift+End
    });
    steps.push_back(send("X"));
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        EXPECT_EQ(textOf(dialog, 101), "X");
        return std::string("\033i"); // Alt+i
    });
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        EXPECT_TRUE(IsDlgButtonChecked(dialog, 108));
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 108));
        return std::string(" "); // Space toggles the focused box back
    });
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        EXPECT_FALSE(IsDlgButtonChecked(dialog, 108));
        return std::string("\033OP"); // F1
    });
    steps.push_back([](HWND, const desktops::CellGrid&) {
        EXPECT_FALSE(ui::helpRequests().empty());
        EXPECT_EQ(ui::helpRequests().back().data, 77u);
        // Enter closes the help window; Alt+Space opens the system menu.
        return std::string("\r\033 ");
    });
    steps.push_back(send("\033OB")); // Down
    steps.push_back(send("\033OB"));
    steps.push_back(send("\r"));
    steps.push_back([](HWND dialog, const desktops::CellGrid&) {
        EXPECT_EQ(textOf(dialog, 111), "about");
        return std::string("\033"); // Esc alone
    });
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), steps.size());
    ASSERT_EQ(desktop.shown.size(), steps.size());
    // When "Smith" was typed, the cursor stood where the caret of the
    // focused field is, after the "h"; the mnemonic of "&Name:" is
    // underlined.
    const auto& typed = desktop.shown[5];
    const desktops::CellPoint field = find(typed.screen, "Smith_");
    EXPECT_EQ(typed.cursor.x, field.x + 5);
    EXPECT_EQ(typed.cursor.y, field.y);
    const desktops::CellPoint name = find(typed.screen, "Name:");
    EXPECT_NE(typed.look(name) & A_UNDERLINE, 0u);
    EXPECT_EQ(typed.look({name.x + 1, name.y}) & A_UNDERLINE, 0u);
    // The last dialog gone, the terminal is back in the modes it had.
    EXPECT_FALSE(desktop.terminal().holdsTerminal());
    struct termios modes {};
    ASSERT_EQ(tcgetattr(pty.slave(), &modes), 0);
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
}

struct EncodingCase {
    const char* codePage;
    std::vector<std::string> keys; // the characters typed, in UTF-8
    std::string ansi;              // the same text in the code page
    std::string lacking;           // a character the code page lacks, in UTF-8
};

TEST_F(TerminalDialog, TextCrossesTheTerminalInItsOwnEncoding) {
    const EncodingCase cases[] = {
        // M u-diaeresis ller; l stroke is not in 1252.
        {"1252", {"M", "\xC3\xBC", "l", "l", "e", "r"}, "M\xFCller", "\xC5\x82"},
        // L stroke, o acute, d, z acute; Cyrillic Zhe is not in 1250.
        {"1250", {"\xC5\x81", "\xC3\xB3", "d", "\xC5\xBA"}, "\xA3\xF3\x64\x9F", "\xD0\x96"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.codePage);
        useAnsiCodePage(workstation, c.codePage);
        module = testdialog::load();
        PtyTerminal pty(80, 30);
        std::vector<Step> steps;
        for (const std::string& key : c.keys) {
            steps.push_back(send(key));
        }
        steps.push_back([&c](HWND dialog, const desktops::CellGrid&) {
            EXPECT_EQ(textOf(dialog, 101), c.ansi);
            SetDlgItemText(dialog, 111, c.ansi.c_str());
            // The character the code page lacks is refused with a beep;
            // the key after it is typed.
            return c.lacking + "x";
        });
        steps.push_back([&c](HWND dialog, const desktops::CellGrid&) {
            EXPECT_EQ(textOf(dialog, 101), c.ansi + "x");
            return std::string("\033");
        });
        SteppedTerminal desktop(pty, steps);
        EXPECT_EQ(run(desktop), IDCANCEL);
        EXPECT_EQ(desktop.stepsTaken(), steps.size());
        ASSERT_EQ(desktop.shown.size(), steps.size());
        EXPECT_GE(find(desktop.shown.back().screen, c.ansi + "x").x, 0) << "the field";
        EXPECT_GE(find(desktop.shown.back().screen, c.ansi, true).y,
                  find(desktop.shown.back().screen, c.ansi + "x").y + 1)
            << "the static below it";

        // Everything written (up to leaving full-screen mode) is UTF-8, the
        // static's text among it, and one beep.
        ASSERT_TRUE(pty.hasWritten("\033[?1049l"));
        const std::string written = pty.written();
        std::string utf8;
        for (const std::string& key : c.keys) {
            utf8 += key;
        }
        EXPECT_NE(written.find(utf8), std::string::npos);
        EXPECT_TRUE(validUtf8(written));
        EXPECT_EQ(std::count(written.begin(), written.end(), '\a'), 1);
    }
}

TEST_F(TerminalDialog, ClicksLandOnWhatTheScreenShows) {
    PtyTerminal pty(80, 30);
    const std::vector<Step> steps{
        clickOnText("Force"),
        clickOnText("Adams, Ann"),
        clickOnText("Young, Yves", 16), // Ctrl
        [](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 109));
            EXPECT_EQ(SendDlgItemMessage(dialog, 105, LB_GETSELCOUNT, 0, 0), 2);
            return clickOnText("baker, bob", 4)(dialog, picture); // Shift
        },
        [](HWND dialog, const desktops::CellGrid& picture) {
            // baker, Smith and Young from the anchor.
            EXPECT_EQ(SendDlgItemMessage(dialog, 105, LB_GETSELCOUNT, 0, 0), 3);
            testdialog::notifications.clear();
            return clickOnText("Smith, John", 0, true)(dialog, picture);
        },
        [](HWND, const desktops::CellGrid& picture) {
            const std::vector<std::string> doubleClick{"LBN_SELCHANGE 105", "LBN_DBLCLK 105"};
            EXPECT_EQ(testdialog::notifications, doubleClick);
            return clickOnText("[-]")(0, picture);
        },
        clickOnText("About..."),
        [](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_EQ(textOf(dialog, 111), "about");
            return clickOnText("Ask")(dialog, picture);
        },
        [](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_EQ(ui::describeWindow(dialog).text, "Error");
            return clickOnText("No   ]")(dialog, picture);
        },
        [](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_EQ(textOf(dialog, 111), "No");
            return clickOnText("Nested")(dialog, picture);
        },
        [](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_EQ(ui::describeWindow(dialog).text, "Nested");
            // A click on the dialog below goes nowhere; the one after it
            // reaches the nested dialog.
            return clickOnText("OK   >", 0, false, true)(dialog, picture) +
                   clickOnText("Cancel")(dialog, picture);
        },
        [](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_EQ(ui::describeWindow(dialog).text, "Test Dialog");
            ui::setClipboardText("pasted");
            return clickOnText("Paste")(dialog, picture); // the menu bar's
        },
        [](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_EQ(textOf(dialog, 102), "pasted");
            return clickOnText("Cancel")(dialog, picture);
        },
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), steps.size());
    // With baker, Smith and Young selected, a selected line looks
    // different from the others; baker, the caret line, different again.
    ASSERT_GE(desktop.shown.size(), 5u);
    const auto& selection = desktop.shown[4];
    EXPECT_NE(selection.look(find(selection.screen, "Smith, John")),
              selection.look(find(selection.screen, "Adams, Ann")));
    EXPECT_EQ(selection.look(find(selection.screen, "Smith, John")),
              selection.look(find(selection.screen, "Young, Yves")));
    EXPECT_NE(selection.look(find(selection.screen, "baker, bob")),
              selection.look(find(selection.screen, "Young, Yves")));
}

// Where the focus is shows on every kind of control: the marks of the
// picture (as `dump` prints them), the look of a list's caret line and the
// terminal's cursor. Tab from the name field to the notes, the count and
// the list; Down and Ctrl+Down in the list; Tab to both combo boxes, both
// check boxes and a button.
TEST_F(TerminalDialog, TheFocusShowsOnEveryKindOfControl) {
    PtyTerminal pty(80, 30);
    std::vector<Step> steps;
    for (const char* key : {"a", "b", "\t", "\t", "\t", "\033OB", "\033[1;5B", "\t", "\t", "G", "a",
                            "m", "\t", "\t", "\t", "\033"}) {
        steps.push_back(send(key)); // Down, then Ctrl+Down
    }
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    ASSERT_EQ(desktop.shown.size(), steps.size());
    // The screen shown after step `step` - 1, with the cursor `into` cells
    // into `text`.
    const auto cursorOn = [&](std::size_t step, const std::string& text, int into) {
        const auto& shown = desktop.shown[step];
        const desktops::CellPoint at = find(shown.screen, text);
        EXPECT_GE(at.x, 0) << "\"" << text << "\" at step " << step << "\n" << shown.screen.text();
        EXPECT_EQ(shown.cursor, (desktops::CellPoint{at.x + into, at.y}))
            << "at step " << step << "\n"
            << shown.screen.text();
    };
    cursorOn(2, ">ab___", 3);           // the name field, after what was typed
    cursorOn(3, ">______________^", 1); // the notes
    cursorOn(4, ">0____", 2);           // the count, its text selected
    // The list: the caret on its first line before any key, then on the
    // line Down selected, then alone on the next line.
    cursorOn(5, ">[Sales]           <", 0);
    cursorOn(6, "*[Sales]           <", 0);
    cursorOn(7, ">Adams, Ann        <", 0);
    const auto& caretAlone = desktop.shown[7];
    EXPECT_TRUE(shows(caretAlone.screen, "*[Sales]            ^")) << caretAlone.screen.text();
    EXPECT_NE(caretAlone.look(find(caretAlone.screen, "Adams, Ann")) & A_UNDERLINE, 0u);
    EXPECT_EQ(caretAlone.look(find(caretAlone.screen, "[Sales]")) & A_UNDERLINE, 0u);
    cursorOn(8, ">General       v", 1);  // the drop-down list, lit across
    cursorOn(9, ">______________v", 1);  // the editable combo box, empty
    cursorOn(12, ">Gam___________v", 4); // ... after what was typed
    cursorOn(13, "> < Include", 1);      // the check boxes
    cursorOn(14, "Force            > <", 18);
    cursorOn(15, "> Nested <", 2); // a push button, as the one Enter presses
}

// The count's scroll bar is one row high: "^v", each arrow a cell of its
// own; the wheel over it steps too. F10 opens the menu bar for the keys.
TEST_F(TerminalDialog, ShortScrollBarsAndTheMenuBarAnswerMouseAndKeys) {
    PtyTerminal pty(80, 30);
    // The cell before the bar; "^" is one right of it, "v" two.
    const auto onBar = [](const desktops::CellGrid& picture) { return find(picture, " ^v"); };
    const auto at = [&](int column, bool twice = false) {
        return [=](HWND, const desktops::CellGrid& picture) {
            const desktops::CellPoint bar = onBar(picture);
            return clickAt(bar.x + column, bar.y, 0, twice);
        };
    };
    const auto wheel = [&](int column, bool down) {
        return [=](HWND, const desktops::CellGrid& picture) {
            const desktops::CellPoint bar = onBar(picture);
            return wheelAt(bar.x + column, bar.y, down);
        };
    };
    const std::vector<Step> steps{
        at(1),       // ^
        at(1, true), // ^ twice, quickly: a double click steps twice
        at(2),       // v
        [&](HWND dialog, const desktops::CellGrid& picture) {
            EXPECT_EQ(textOf(dialog, 103), "2");
            return wheel(1, true)(dialog, picture); // the wheel turned down over ^
        },
        wheel(2, true),
        wheel(2, false),
        [](HWND dialog, const desktops::CellGrid&) {
            EXPECT_EQ(textOf(dialog, 103), "1");
            ui::setClipboardText("pasted");
            SetFocus(GetDlgItem(dialog, 102));
            return std::string("\033[21~"); // F10
        },
        send("\033OD"), // Left, round to Paste
        [](HWND, const desktops::CellGrid& picture) {
            EXPECT_GE(find(picture, ">Paste").x, 0) << picture.text();
            return std::string("\r");
        },
        [](HWND dialog, const desktops::CellGrid&) {
            EXPECT_EQ(textOf(dialog, 102), "pasted");
            return std::string("\033");
        },
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), steps.size());
}

// A dialog taller than the terminal: the view follows the focus, the signs
// say where more lies, Alt+PgUp and a click on a sign move it by hand,
// clicks land on what it shows, and a resize to a terminal big enough
// shows the dialog whole.
TEST_F(TerminalDialog, ADialogTallerThanTheTerminalScrollsToTheFocus) {
    PtyTerminal pty(80, 24);
    std::future<void> typedLater;
    const std::string below = "v more below: Alt+PgDn v";
    const std::string above = "^ more above: Alt+PgUp ^";
    const std::vector<Step> steps{
        [&](HWND, const desktops::CellGrid& screen) {
            EXPECT_TRUE(shows(screen, "Tall") && shows(screen, "Top:")) << screen.text();
            EXPECT_EQ(find(screen, below).y, 23);
            EXPECT_FALSE(shows(screen, above) || shows(screen, "Bottom:"));
            return std::string("\t");
        },
        send("\033OF"), // End: the list's last line
        [&](HWND, const desktops::CellGrid& screen) {
            EXPECT_TRUE(shows(screen, "Line 9")) << screen.text();
            return std::string("\t");
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 203));
            EXPECT_TRUE(shows(screen, "Bottom:")) << screen.text();
            EXPECT_FALSE(shows(screen, "Top:"));
            EXPECT_EQ(find(screen, above).y, 0);
            return std::string("x");
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_EQ(textOf(dialog, 203), "x");
            EXPECT_TRUE(shows(screen, "x____")) << screen.text();
            return std::string("resize 80x40 \033OP");
        },
        [&](HWND, const desktops::CellGrid& screen) {
            EXPECT_TRUE(shows(screen, "Top:") && shows(screen, "Cancel")) << screen.text();
            EXPECT_FALSE(shows(screen, above) || shows(screen, below));
            return std::string("resize 80x24 \033OP");
        },
        [&](HWND, const desktops::CellGrid& screen) {
            // Laid out again, the focused field is in sight.
            EXPECT_TRUE(shows(screen, "x____")) << screen.text();
            return std::string("\033[5;3~\033OP"); // Alt+PgUp, then F1
        },
        [&](HWND, const desktops::CellGrid& screen) {
            // Moved by hand, the view stays while the focus does not move.
            EXPECT_TRUE(shows(screen, "Top:")) << screen.text();
            EXPECT_FALSE(shows(screen, "Bottom:"));
            // The sign below, then F1 once the click is told apart from a
            // double click (curses does not merge a click followed at once
            // by a key).
            typedLater = std::async(std::launch::async, [&pty] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                pty.send("\033OP");
            });
            return clickAt(40, 23);
        },
        [&](HWND, const desktops::CellGrid& screen) {
            EXPECT_TRUE(shows(screen, "Cancel")) << screen.text();
            EXPECT_FALSE(shows(screen, below));
            return wheelAt(2, 10, false) + "\033OP"; // the wheel beside the dialog
        },
        [&](HWND, const desktops::CellGrid& screen) {
            EXPECT_FALSE(shows(screen, "Cancel")) << screen.text();
            return std::string("\033[6;3~\033OP"); // Alt+PgDn
        },
        // A click through the moved view.
        clickOnText("Cancel"),
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(runTall(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), steps.size());
    // Once "x" was typed, the cursor stood at the caret after it, on the screen.
    ASSERT_GE(desktop.shown.size(), 5u);
    const auto& typed = desktop.shown[4];
    const desktops::CellPoint field = find(typed.screen, "x____");
    EXPECT_EQ(typed.cursor.x, field.x + 1);
    EXPECT_EQ(typed.cursor.y, field.y);
}

// The scroll bar of a list shows its thumb where the view stands, and a
// click on the bar below or above the thumb pages: the tall dialog's list
// of 40 lines ("Line 1", "Line 10" ... as it sorts them), 18 in view, so a
// page is 17 lines.
TEST_F(TerminalDialog, AListsScrollBarShowsItsThumbAndPagesBesideIt) {
    PtyTerminal pty(80, 40);
    // The list's bar: its up arrow, and the thumb's row counted from it.
    struct Bar {
        desktops::CellPoint arrow;
        int thumb;
    };
    const auto barOf = [](const desktops::CellGrid& screen) {
        Bar bar{find(screen, "^"), -1};
        for (int row = 1; bar.arrow.y + row < screen.height(); ++row) {
            const char shown = screen.at(bar.arrow.x, bar.arrow.y + row).character;
            if (shown == '#') {
                bar.thumb = row;
            } else if (shown != '|') {
                break;
            }
        }
        return bar;
    };
    const auto top = [](HWND dialog) {
        return SendDlgItemMessage(dialog, 202, LB_GETTOPINDEX, 0, 0);
    };
    const std::vector<Step> steps{
        [&](HWND dialog, const desktops::CellGrid& screen) {
            const Bar bar = barOf(screen);
            EXPECT_EQ(bar.thumb, 1) << screen.text();
            EXPECT_EQ(top(dialog), 0);
            return clickAt(bar.arrow.x, bar.arrow.y + 10); // below the thumb
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            const Bar bar = barOf(screen);
            EXPECT_EQ(top(dialog), 17);
            EXPECT_EQ(find(screen, "Line 25").y, bar.arrow.y) << screen.text(); // sorted
            EXPECT_EQ(bar.thumb, 13) << screen.text();
            return clickAt(bar.arrow.x, bar.arrow.y + 5); // above it
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_EQ(top(dialog), 0);
            EXPECT_EQ(barOf(screen).thumb, 1) << screen.text();
            return std::string("\033OF"); // End: the last line, the thumb at the bottom
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_EQ(top(dialog), 22);
            EXPECT_EQ(barOf(screen).thumb, 16) << screen.text();
            return std::string("\033");
        },
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(runTall(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), steps.size());
}

// The signs and the view belong to the dialog in front: a small dialog
// over the tall one fits the terminal, so no sign tells of the tall one
// behind it, until it is in front again.
TEST_F(TerminalDialog, TheSignsTellOfTheDialogInFrontAlone) {
    PtyTerminal pty(80, 24);
    const std::string below = "v more below: Alt+PgDn v";
    const std::vector<Step> steps{
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_TRUE(shows(screen, below)) << screen.text();
            PostMessage(dialog, WM_COMMAND, 110, 0); // the nested dialog over it
            return std::string("\033OP");            // F1, which it leaves alone
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_EQ(ui::describeWindow(dialog).text, "Nested");
            EXPECT_TRUE(shows(screen, "Value:") && shows(screen, "Top:")) << screen.text();
            EXPECT_FALSE(shows(screen, below) || shows(screen, "more above")) << screen.text();
            return std::string("\033");
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_EQ(ui::describeWindow(dialog).text, "Tall");
            EXPECT_TRUE(shows(screen, below)) << screen.text();
            return std::string("\033");
        },
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(runTall(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), steps.size());
    ASSERT_EQ(desktop.shown.size(), steps.size());
    EXPECT_FALSE(shows(desktop.shown[1].screen, below)) << desktop.shown[1].screen.text();
}

// The view onto a picture bigger than the terminal.
TEST(TerminalView, KeepsBoxesInSightAndMapsCells) {
    desktops::TerminalView view;
    view.fit({80, 24}, {50, 32});
    ASSERT_TRUE(view.scrolls());
    EXPECT_EQ(view.pictureSize(), (desktops::CellSize{80, 32}));
    EXPECT_EQ(view.contentTop(), 1);
    EXPECT_EQ(view.contentRows(), 22);
    // Sign rows map to no picture cell; the rows between from the origin.
    EXPECT_FALSE(view.pictureCell(5, 0));
    EXPECT_FALSE(view.pictureCell(5, 23));
    EXPECT_EQ(view.pictureCell(5, 1), (desktops::CellPoint{5, 0}));
    // A box below the view is brought up to the last row; one above to the first.
    view.bringIntoView({10, 28, 10, 2});
    EXPECT_EQ(view.origin(), (desktops::CellPoint{0, 8}));
    EXPECT_EQ(view.pictureCell(5, 1), (desktops::CellPoint{5, 8}));
    view.bringIntoView({10, 3, 10, 1});
    EXPECT_EQ(view.origin(), (desktops::CellPoint{0, 3}));
    // Of a box taller than the view, its top.
    view.bringIntoView({0, 5, 10, 30});
    EXPECT_EQ(view.origin(), (desktops::CellPoint{0, 5}));
    // The signs: a page up from the top row, down from the bottom one; the
    // origin never passes the picture's end.
    EXPECT_EQ(view.signScroll(40, 0), (desktops::CellPoint{0, -21}));
    EXPECT_EQ(view.signScroll(40, 23), (desktops::CellPoint{0, 21}));
    EXPECT_TRUE(view.scrollBy(0, 21));
    EXPECT_EQ(view.origin(), (desktops::CellPoint{0, 10}));
    EXPECT_FALSE(view.scrollBy(0, 1));
    EXPECT_EQ(view.signScroll(40, 23), (desktops::CellPoint{0, 0})) << "nothing more below";
    // The screen: the sign above, the picture from the origin's row, no
    // sign below where nothing more lies.
    desktops::CellGrid picture(80, 32);
    picture.write(3, 9, "above the view", 20);
    picture.write(3, 10, "first in view", 20);
    picture.write(3, 31, "last row", 20);
    const desktops::CellGrid screen = view.screen(picture);
    EXPECT_EQ(find(screen, "^ more above").y, 0);
    EXPECT_EQ(find(screen, "first in view"), (desktops::CellPoint{3, 1}));
    EXPECT_EQ(find(screen, "last row"), (desktops::CellPoint{3, 22}));
    EXPECT_EQ(find(screen, "above the view").x, -1);
    EXPECT_EQ(find(screen, "more below").x, -1);
    // Big enough again, the view shows the picture whole from the corner.
    view.fit({80, 40}, {50, 32});
    EXPECT_FALSE(view.scrolls());
    EXPECT_EQ(view.origin(), (desktops::CellPoint{0, 0}));
    EXPECT_EQ(view.pictureCell(5, 0), (desktops::CellPoint{5, 0}));
}

// The background of a cell as the terminal showed it: a curses colour,
// -1 for the terminal's own.
short backgroundOf(unsigned long look) {
    short foreground = 0;
    short background = 0;
    pair_content(static_cast<short>(PAIR_NUMBER(look)), &foreground, &background);
    return background;
}

// What the dialog asks for besides its windows: the gray of its
// WM_CTLCOLOR answers, and the hourglass (at once, while the dialog works)
// on the status line at the bottom.
TEST_F(TerminalDialog, ColoursAndTheHourglassShow) {
    PtyTerminal pty(80, 30);
    const std::vector<Step> steps{
        send("a"),
        [](HWND, const desktops::CellGrid&) {
            SetCursor(LoadCursor(0, IDC_WAIT));
            EXPECT_EQ(find(shownScreen(), "Please wait...").y, 29);
            return std::string("x");
        },
        [](HWND, const desktops::CellGrid&) {
            SetCursor(LoadCursor(0, IDC_ARROW));
            EXPECT_EQ(find(shownScreen(), "Please wait...").y, -1);
            return std::string("b");
        },
        send("\033"),
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    ASSERT_EQ(desktop.shown.size(), 4u);
    const auto bottom = [&](std::size_t at) { return bottomRow(desktop.shown[at].screen); };
    EXPECT_EQ(bottom(0), "");
    EXPECT_EQ(bottom(1), "Please wait...");
    EXPECT_EQ(bottom(2), "");
    const auto& first = desktop.shown[0];
    EXPECT_EQ(backgroundOf(first.look(find(first.screen, "Centre"))), COLOR_WHITE);
    EXPECT_EQ(backgroundOf(first.look(find(first.screen, "Options"))), COLOR_WHITE);
    EXPECT_EQ(backgroundOf(first.look({0, 0})), -1); // beside the dialog
}

// F1 shows the topic the dialog asks for (77 of test.hlp, in the Windows
// directory) in a help window over it, which takes the keys until it
// closes; the dialog is as it was, the field's text and its focus.
TEST_F(TerminalDialog, F1ShowsTheTopicInAHelpWindowOverTheDialog) {
    std::string topic = "#77 Counting\nHow to count.\n\n";
    for (int step = 1; step <= 40; ++step) {
        topic += "  Step " + std::to_string(step) + "\n";
    }
    workstation.writeFile("drive_c/WINDOWS/test.hlp", topic);
    PtyTerminal pty(80, 30);
    const std::vector<Step> steps{
        send("a"),
        send("\033OP"), // F1
        [&](HWND, const desktops::CellGrid& screen) {
            EXPECT_TRUE(shows(screen, "Help: Counting") && shows(screen, "How to count.") &&
                        shows(screen, "  Step 1 "))
                << screen.text();
            EXPECT_FALSE(shows(screen, "Step 40")) << screen.text();
            // PgDn scrolls the help, a typed letter means nothing to it,
            // Enter closes it; then "b" for the field.
            return std::string("\033[6~z\rb");
        },
        [&](HWND dialog, const desktops::CellGrid& screen) {
            EXPECT_FALSE(shows(screen, "Help: Counting")) << screen.text();
            EXPECT_EQ(textOf(dialog, 101), "ab");
            return std::string("\033");
        },
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), steps.size());
    ASSERT_EQ(ui::helpRequests().size(), 1u);
    EXPECT_EQ(ui::helpRequests()[0].data, 77u);
    // The letter beeped; nothing else did.
    const std::string written = pty.written();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\a'), 1);
}

TEST_F(TerminalDialog, AResizeRedrawsTheDialogCentredOnTheNewSize) {
    PtyTerminal pty(80, 30);
    const std::vector<Step> steps{
        send("a"),
        send("resize 100x40"),
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    ASSERT_EQ(desktop.shown.size(), 2u);
    const desktops::CellPoint before = find(desktop.shown[0].screen, "Test Dialog");
    const desktops::CellPoint after = find(desktop.shown[1].screen, "Test Dialog");
    EXPECT_EQ(desktop.shown[1].screen.width(), 100);
    EXPECT_EQ(after.x - before.x, 10);
    EXPECT_EQ(after.y - before.y, 5);
}

TEST_F(TerminalDialog, WhenTheTerminalGoesEveryDialogIsCancelled) {
    PtyTerminal pty(80, 30);
    SteppedTerminal desktop(pty, {send("a"), send("hang up")});
    std::vector<std::string> diagnostics;
    const auto before = platform::setDiagnosticSink(
        [&](const std::string& message) { diagnostics.push_back(message); });
    EXPECT_EQ(run(desktop), IDCANCEL);
    // No input will come for a later dialog either.
    ui::installDesktop(&desktop.terminal());
    EXPECT_EQ(MessageBox(0, "Later", "Later", MB_YESNO), IDCANCEL);
    ui::installDesktop(nullptr);
    platform::setDiagnosticSink(before);
    // Said once, through the platform's diagnostics, as the host shows them.
    EXPECT_EQ(diagnostics,
              std::vector<std::string>{
                  "the terminal's input ended; the dialog \"Test Dialog\" was cancelled"});
    EXPECT_FALSE(desktop.terminal().holdsTerminal());
}

// The system menu's Move from the keyboard: Alt+Space, Enter on Move, the
// arrows, Enter; the bottom line tells the keys meanwhile, and clicks land
// on the dialog where it stands then.
TEST_F(TerminalDialog, MoveOfTheSystemMenuMovesTheDialogWithTheArrows) {
    PtyTerminal pty(80, 30);
    const std::vector<Step> steps{
        send("\033 "),
        send("\r"),
        send("\033OD"),
        send("\033OD"),
        send("\r"),
        clickOnText("Force"),
        [](HWND dialog, const desktops::CellGrid&) {
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 109));
            return std::string("\033");
        },
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    ASSERT_EQ(desktop.shown.size(), steps.size());
    const auto caption = [&](std::size_t step) {
        return find(desktop.shown[step].screen, "Test Dialog");
    };
    const auto bottomLine = [&](std::size_t step) { return bottomRow(desktop.shown[step].screen); };
    EXPECT_EQ(caption(4).x, caption(0).x - 2);
    EXPECT_EQ(caption(4).y, caption(0).y);
    EXPECT_EQ(caption(6).x, caption(0).x - 2) << "Enter leaves it there";
    EXPECT_EQ(bottomLine(3).find("Moving the dialog: arrow keys"), 0u) << bottomLine(3);
    EXPECT_EQ(bottomLine(6), "");
}

// Ctrl+C in a dialog cancels every dialog open, the nested one and the
// one below it, as Esc would cancel each; the program goes on. Meanwhile
// the terminal sends it as a key, not as the signal; a later dialog takes
// input again.
TEST_F(TerminalDialog, CtrlCCancelsEveryDialogOpen) {
    PtyTerminal pty(80, 30);
    struct termios before {};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    const std::vector<Step> steps{
        clickOnText("Nested"),
        [&](HWND dialog, const desktops::CellGrid&) {
            EXPECT_EQ(ui::describeWindow(dialog).text, "Nested");
            struct termios held {};
            EXPECT_EQ(tcgetattr(pty.slave(), &held), 0);
            if (held.c_cc[VINTR] != _POSIX_VDISABLE) {
                ADD_FAILURE() << "Ctrl+C would not reach the desktop";
                return std::string("\033\033");
            }
            return std::string("\003"); // Ctrl+C
        },
        [](HWND dialog, const desktops::CellGrid&) {
            // Asked again once the nested one is gone, it takes no key.
            EXPECT_EQ(ui::describeWindow(dialog).text, "Test Dialog");
            return std::string();
        },
        send("\r"), // for the later message box
    };
    SteppedTerminal desktop(pty, steps);
    EXPECT_EQ(run(desktop), IDCANCEL);
    EXPECT_EQ(desktop.stepsTaken(), 3u);
    EXPECT_FALSE(desktop.terminal().holdsTerminal());
    struct termios after {};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_EQ(after.c_cc[VINTR], before.c_cc[VINTR]);
    ui::installDesktop(&desktop);
    EXPECT_EQ(MessageBox(0, "Later", "Later", MB_YESNO), IDYES);
    ui::installDesktop(nullptr);
}

TEST(TerminalInstallation, NeedsATerminal) {
    const int savedInput = dup(STDIN_FILENO);
    std::FILE* nothing = std::fopen("/dev/null", "r");
    ASSERT_NE(nothing, nullptr);
    dup2(fileno(nothing), STDIN_FILENO);
    std::string error;
    const bool installed = desktops::installTerminalDesktop(error);
    dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    std::fclose(nothing);
    EXPECT_FALSE(installed);
    EXPECT_EQ(error, "the terminal desktop needs a terminal as standard input and output");
}

} // namespace
