// Dialogs: templates found by name without regard to case, WM_INITDIALOG
// and its focus rule, nested modal loops with the owner disabled, the
// dialog keyboard, the message filter with MSGF_DIALOGBOX and MSGF_MENU,
// WM_CTLCOLOR, subclassing, scroll bars, and the observable cursor and help.
#include <algorithm>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "control_harness.h"
#include "temp_workstation.h"
#include "win/gdi_colors.h"

namespace {

using namespace harness;
namespace ui = platform::ui;

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { module = load(); }
    TempWorkstation workstation;
    HINSTANCE module = 0;
};

TEST_F(DialogTest, TemplatesAreFoundWithoutRegardToCase) {
    EXPECT_EQ(run("cOnTrOlS", {}), IDCANCEL);
    EXPECT_EQ(events.front(), "WM_INITDIALOG 10");
    EXPECT_EQ(events.back(), "WM_DESTROY");
    EXPECT_EQ(DialogBox(module, "NoSuchDlg", 0, nullptr), -1);
}

// A step that never ran checked nothing: the harness fails the test.
TEST_F(DialogTest, ADialogEndedWithStepsLeftFailsTheTest) {
    INT result = 0;
    bool secondRan = false;
    EXPECT_NONFATAL_FAILURE(result = run("Controls", {[](HWND d) { EndDialog(d, IDOK); },
                                                      [&](HWND) { secondRan = true; }}),
                            "the dialog \"Controls\" ended with 1 of its steps left");
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(secondRan);
}

TEST_F(DialogTest, InitDialogTrueFocusesTheFirstTabStop) {
    run("Controls", {[](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, ExtendedList)); }});
}

INT toldFirstStop = 0;
BOOL disablingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // The two lists come first in tab order; the dialog puts them out
        // of reach before it shows and leaves the focus to the manager.
        toldFirstStop = GetDlgCtrlID(wParam);
        EnableWindow(GetDlgItem(dialog, ExtendedList), FALSE);
        ShowWindow(GetDlgItem(dialog, SingleList), SW_HIDE);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, InitDialogTrueFocusesTheFirstTabStopThatCanTakeItAfterwards) {
    INT focused = 0;
    StepDesktop desktop({[&](HWND) { focused = GetDlgCtrlID(GetFocus()); }});
    ui::installDesktop(&desktop);
    DialogBox(module, "Controls", 0, disablingProc);
    ui::installDesktop(nullptr);
    EXPECT_EQ(desktop.stepsLeft(), 0u);
    EXPECT_EQ(toldFirstStop, ExtendedList);
    EXPECT_EQ(focused, LimitedEdit);
}

TEST_F(DialogTest, NestedDialogDisablesItsOwnerAndGivesTheFocusBack) {
    HWND outer = 0;
    run("Controls", {[&](HWND d) {
                         outer = d;
                         SetFocus(GetDlgItem(d, LimitedEdit));
                         run("Nested",
                             {[&](HWND inner) {
                                  EXPECT_FALSE(IsWindowEnabled(outer));
                                  EXPECT_EQ(GetActiveWindow(), inner);
                                  EXPECT_EQ(ui::activeModalDialog(), inner);
                                  // The edit control got the focus by the dialog manager:
                                  // its text is selected, so typing replaces it.
                                  typeText("new");
                                  // A control of the disabled owner takes no clicks.
                                  ui::click(GetDlgItem(outer, Check), {1, 1});
                              },
                              [&](HWND inner) {
                                  EXPECT_EQ(textOf(inner, 60), "new");
                                  EXPECT_EQ(IsDlgButtonChecked(outer, Check), 0U);
                                  ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
                              }},
                             d);
                     },
                     [&](HWND d) {
                         EXPECT_TRUE(IsWindowEnabled(d));
                         EXPECT_EQ(GetFocus(), GetDlgItem(d, LimitedEdit));
                         EXPECT_EQ(ui::topLevelWindows(), std::vector<HWND>{d});
                     }});
}

INT welcomeAnswer = 0;
bool ownerDisabledDuringWelcome = false;
BOOL welcomingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // A message box while the dialog itself is still being made, as
        // a first-run welcome does; the dialog then picks its own focus.
        welcomeAnswer = MessageBox(dialog, "Welcome", "Welcome", MB_OK | MB_ICONSTOP);
        SetFocus(GetDlgItem(dialog, LimitedEdit));
        return FALSE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, static_cast<INT>(wParam));
        return TRUE;
    }
    return FALSE;
}

class ScriptedSteps final : public ui::Desktop {
  public:
    bool supplyInput(HWND dialog) override {
        ++calls;
        if (calls == 1) { // the welcome box
            ownerDisabledDuringWelcome = !IsWindowEnabled(GetParent(dialog));
            EXPECT_FALSE(IsWindowVisible(GetParent(dialog)));
            ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
            return true;
        }
        if (calls == 2) {
            EXPECT_TRUE(IsWindowEnabled(dialog));
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, LimitedEdit));
            ui::pressKey(VK_ESCAPE, ui::NoModifier, 0x1B);
            return true;
        }
        return false;
    }
    int calls = 0;
};

TEST_F(DialogTest, AMessageBoxDuringInitDialogRunsBeforeTheDialogShows) {
    ScriptedSteps desktop;
    ui::installDesktop(&desktop);
    EXPECT_EQ(DialogBox(module, "Controls", 0, welcomingProc), IDCANCEL);
    ui::installDesktop(nullptr);
    EXPECT_EQ(welcomeAnswer, IDOK);
    EXPECT_TRUE(ownerDisabledDuringWelcome);
    EXPECT_EQ(desktop.calls, 2);
}

TEST_F(DialogTest, KeyboardTabEnterEscAndMnemonics) {
    std::vector<INT> focus;
    const INT result =
        run("Controls", {[&](HWND) {
                             ui::pressKey(VK_TAB, ui::NoModifier, '\t');
                             ui::pressKey(VK_TAB, ui::Shift, '\t');
                             ui::pressKey(VK_TAB, ui::Shift, '\t'); // wraps to the last stop
                         },
                         [&](HWND) {
                             focus.push_back(GetDlgCtrlID(GetFocus()));
                             ui::pressKey('C', ui::Alt, 'c'); // "&Check"
                         },
                         [&](HWND d) {
                             EXPECT_EQ(IsDlgButtonChecked(d, Check), 1U);
                             focus.push_back(GetDlgCtrlID(GetFocus()));
                             ui::pressKey(VK_ESCAPE, ui::NoModifier, 0x1B);
                         }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(focus, (std::vector<INT>{IDCANCEL, Check}));
}

// A mnemonic that several controls share moves the focus to the next of
// them after the focused control, pressing nothing, with Alt or alone where
// the focused control takes no characters; pressed again it cycles. A
// button whose mnemonic is its own is pressed.
TEST_F(DialogTest, ASharedMnemonicMovesTheFocusInTurnAndAnOwnOnePresses) {
    std::vector<INT> focus;
    const auto pressC = [&](unsigned modifiers) {
        return [&focus, modifiers](HWND) {
            focus.push_back(GetDlgCtrlID(GetFocus()));
            ui::pressKey('C', modifiers, 'c');
        };
    };
    const INT result = run("Controls", {[](HWND d) {
                                            SetDlgItemText(d, IDOK, "&Clear"); // "&Check" too
                                            SetFocus(GetDlgItem(d, ExtendedList));
                                            ui::pressKey('C', ui::Alt, 'c');
                                        },
                                        pressC(ui::Alt), pressC(ui::NoModifier),
                                        [&](HWND d) {
                                            focus.push_back(GetDlgCtrlID(GetFocus()));
                                            EXPECT_EQ(IsDlgButtonChecked(d, Check), 0U);
                                            SetDlgItemText(d, IDOK, "&OK");
                                            ui::pressKey('C', ui::Alt, 'c');
                                        },
                                        [](HWND d) {
                                            EXPECT_EQ(IsDlgButtonChecked(d, Check), 1U);
                                            ui::pressKey('O', ui::Alt, 'o');
                                        }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(focus, (std::vector<INT>{Check, IDOK, Check}));
    // One click of the check box, and OK pressed last.
    EXPECT_EQ(std::count(events.begin(), events.end(), "WM_COMMAND 50"), 1);
    EXPECT_EQ(notifications, (std::vector<std::string>{"1:0"}));

    // A label shares its mnemonic with a button: the field after the label
    // and the button take the focus in turn.
    focus.clear();
    const auto pressL = [&focus](HWND) {
        focus.push_back(GetDlgCtrlID(GetFocus()));
        ui::pressKey('L', ui::Alt, 'l');
    };
    EXPECT_EQ(run("Nested",
                  {[](HWND d) {
                       SetDlgItemText(d, IDOK, "&Look");
                       SetFocus(GetDlgItem(d, IDOK));
                       ui::pressKey('L', ui::Alt, 'l');
                   },
                   pressL, pressL, [&focus](HWND) { focus.push_back(GetDlgCtrlID(GetFocus())); }}),
              IDCANCEL);
    EXPECT_EQ(focus, (std::vector<INT>{60, IDOK, 60}));
}

TEST_F(DialogTest, TabFromAControlWithoutTabStopGoesOnFromItsPlace) {
    std::vector<INT> focus;
    run("Controls", {[&](HWND d) {
                         // The scroll bar, between the combo boxes and the check box, is
                         // no tab stop, but may hold the focus.
                         SetFocus(GetDlgItem(d, Scroll));
                         ui::pressKey(VK_TAB, ui::NoModifier, '\t');
                     },
                     [&](HWND d) {
                         focus.push_back(GetDlgCtrlID(GetFocus()));
                         SetFocus(GetDlgItem(d, Scroll));
                         ui::pressKey(VK_TAB, ui::Shift, '\t');
                     },
                     [&](HWND) { focus.push_back(GetDlgCtrlID(GetFocus())); }});
    EXPECT_EQ(focus, (std::vector<INT>{Check, EditCombo}));
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButton) {
    EXPECT_EQ(run("Controls", {[](HWND d) {
                      SetFocus(GetDlgItem(d, IDCANCEL));
                      ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
                  }}),
              IDCANCEL);
    EXPECT_EQ(notifications, (std::vector<std::string>{"2:0"}));
    EXPECT_EQ(run("Controls", {[](HWND) { ui::pressKey(VK_RETURN, ui::NoModifier, '\r'); }}), IDOK);
}

std::vector<std::pair<INT, UINT>> filtered;
HOOKPROC previousFilter = nullptr;
LRESULT recordingFilter(INT code, WPARAM wParam, LPARAM lParam) {
    filtered.push_back({code, reinterpret_cast<const MSG*>(lParam)->message});
    return DefHookProc(code, wParam, lParam, &previousFilter);
}
int swallowed = 0;
LRESULT swallowingFilter(INT code, WPARAM, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message->message == WM_CHAR && message->wParam == 'z') {
        ++swallowed;
        return 1;
    }
    return 0;
}

TEST_F(DialogTest, MessageFiltersSeeDialogAndMenuMessagesInChainOrder) {
    filtered.clear();
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, swallowingFilter), nullptr);
    previousFilter = SetWindowsHook(WH_MSGFILTER, recordingFilter);
    EXPECT_EQ(previousFilter, swallowingFilter);
    run("Controls", {[](HWND d) {
                         SetFocus(GetDlgItem(d, LimitedEdit));
                         typeText("az");
                         ui::pickMenuCommand(d, true, SC_MOVE);
                     },
                     [](HWND d) { EXPECT_EQ(textOf(d, LimitedEdit), "a"); }});
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, recordingFilter));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, swallowingFilter));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, swallowingFilter));
    EXPECT_EQ(swallowed, 1);
    const std::vector<std::pair<INT, UINT>> expected{
        {MSGF_DIALOGBOX, WM_KEYDOWN},   {MSGF_DIALOGBOX, WM_CHAR}, {MSGF_DIALOGBOX, WM_KEYDOWN},
        {MSGF_DIALOGBOX, WM_CHAR},      {MSGF_DIALOGBOX, 0x03F0},  {MSGF_MENU, WM_KEYDOWN},
        {MSGF_DIALOGBOX, WM_SYSCOMMAND}};
    EXPECT_EQ(filtered, expected);
}

// Move of the system menu, from the keyboard: the arrows move the dialog a
// cell at a time as far as it stays on the screen (the Controls dialog of
// 45 x 17 cells has a frame of 47 x 20 with its menu bar: 16 cells to
// either side on 80 x 30, 5 up and down), Enter leaves it, Esc puts it
// back; meanwhile its keys pass the filter with MSGF_MOVE and reach no
// control. On a screen too small for it, Move is grayed and the dialog
// comes back to the centre.
TEST_F(DialogTest, MoveFromTheSystemMenuMovesTheDialogOnTheScreen) {
    filtered.clear();
    previousFilter = SetWindowsHook(WH_MSGFILTER, recordingFilter);
    const auto moved = [](HWND d) { return ui::describeWindow(d).moved; };
    const auto moving = [](HWND d) { return ui::describeWindow(d).moving; };
    // The keys of a move come in the step after Move was picked, as the
    // command is posted behind the keys queued with it.
    const auto pickMove = [](HWND d) { ui::pickMenuCommand(d, true, SC_MOVE); };
    const auto press = [](WPARAM key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ui::pressKey(key, ui::NoModifier);
        }
    };
    run("Controls", {[&](HWND d) {
                         SetFocus(GetDlgItem(d, LimitedEdit));
                         pickMove(d);
                     },
                     [&](HWND d) {
                         EXPECT_TRUE(moving(d));
                         press(VK_LEFT, 3);
                         press(VK_UP);
                         typeText("x");
                         press(VK_RETURN);
                     },
                     [&](HWND d) {
                         EXPECT_FALSE(moving(d));
                         EXPECT_EQ(moved(d).x, -3 * 4);
                         EXPECT_EQ(moved(d).y, -8);
                         EXPECT_EQ(textOf(d, LimitedEdit), "");
                         pickMove(d);
                     },
                     [&](HWND) {
                         press(VK_RIGHT, 2);
                         press(VK_ESCAPE);
                     },
                     [&](HWND d) {
                         EXPECT_FALSE(moving(d));
                         EXPECT_EQ(moved(d).x, -3 * 4) << "Esc puts it back";
                         pickMove(d);
                     },
                     [&](HWND) {
                         press(VK_LEFT, 40);
                         press(VK_DOWN, 40);
                         press(VK_RETURN);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(moved(d).x, -16 * 4);
                         EXPECT_EQ(moved(d).y, 5 * 8);
                         ui::setScreenSize(40, 20);
                         EXPECT_EQ(moved(d).x, 0);
                         EXPECT_EQ(moved(d).y, 0);
                         EXPECT_FALSE(ui::describeWindow(d).systemMenu[0].enabled);
                         pickMove(d);
                     },
                     [&](HWND d) {
                         EXPECT_FALSE(moving(d)) << "Move is grayed";
                         ui::setScreenSize(80, 30);
                         EXPECT_TRUE(ui::describeWindow(d).systemMenu[0].enabled);
                     }});
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, recordingFilter));
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), std::make_pair(MSGF_MOVE, WM_KEYDOWN)),
              filtered.end());
    EXPECT_EQ(std::find(filtered.begin(), filtered.end(), std::make_pair(MSGF_DIALOGBOX, WM_CHAR)),
              filtered.end())
        << "the x typed while moving reached the dialog";
}

// Alt+F4 closes the dialog as Close of the system menu does, also from a
// combo box, which keeps Alt+Down and Alt+Up for its list.
TEST_F(DialogTest, AltF4ClosesTheDialogThroughTheSystemCommand) {
    const INT result = run("Controls", {[](HWND d) {
                               SetFocus(GetDlgItem(d, DropList));
                               ui::pressKey(VK_DOWN, ui::Alt);
                               ui::pressKey(VK_F4, ui::Alt);
                           }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(notifications, (std::vector<std::string>{"30:7", "2:0"})); // dropped, then Cancel
    EXPECT_EQ(events[1], "WM_SYSCOMMAND " + std::to_string(SC_CLOSE));
}

// The menu bar opened with Alt (or F10): Left and Right move the highlight
// round the bar, Enter picks, Esc, Alt or F10 closes it; its keys pass the
// message filter with MSGF_MENU and reach no control.
TEST_F(DialogTest, TheMenuBarCanBeReachedFromTheKeyboard) {
    filtered.clear();
    previousFilter = SetWindowsHook(WH_MSGFILTER, recordingFilter);
    const auto highlighted = [](HWND d) {
        const ui::OpenMenuView open = ui::describeWindow(d).openMenu;
        return open.open && !open.system ? open.highlighted : -1;
    };
    run("Controls", {[](HWND d) {
                         SetFocus(GetDlgItem(d, LimitedEdit));
                         ui::pressKey(VK_MENU, ui::Alt);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(highlighted(d), 0);
                         ui::pressKey(VK_RIGHT, ui::NoModifier);
                         ui::pressKey(VK_LEFT, ui::NoModifier);
                         ui::pressKey(VK_LEFT, ui::NoModifier); // round to the last
                     },
                     [&](HWND d) {
                         EXPECT_EQ(highlighted(d), 2);
                         filtered.clear();
                         typeText("x"); // no command's letter: only filtered
                         ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
                     },
                     [&](HWND d) {
                         EXPECT_EQ(highlighted(d), -1);
                         EXPECT_EQ(textOf(d, LimitedEdit), "");
                         const std::vector<std::pair<INT, UINT>> inMenu{{MSGF_MENU, WM_KEYDOWN},
                                                                        {MSGF_MENU, WM_CHAR},
                                                                        {MSGF_MENU, WM_KEYDOWN}};
                         EXPECT_EQ(std::vector(filtered.begin(), filtered.begin() + 3), inMenu);
                         ui::pressKey(VK_F10, ui::NoModifier);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(highlighted(d), 0);
                         ui::pressKey(VK_ESCAPE, ui::NoModifier, 0x1B); // closes the bar only
                         ui::pressKey(VK_F10, ui::NoModifier);
                         ui::pressKey(VK_F10, ui::NoModifier);
                     },
                     [&](HWND d) {
                         EXPECT_EQ(highlighted(d), -1);
                         ui::pressKey(VK_MENU, ui::Alt);
                         ui::pressKey('S', ui::NoModifier, 's');
                     }});
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, recordingFilter));
    std::vector<std::string> commands;
    for (const std::string& event : events) {
        if (event.starts_with("WM_COMMAND")) {
            commands.push_back(event);
        }
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"WM_COMMAND 62", "WM_COMMAND 61"}));
    EXPECT_EQ(notifications, (std::vector<std::string>{"2:0"})); // Esc reached no dialog
}

BOOL colorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOR) {
        if (HIWORD(static_cast<DWORD>(lParam)) == CTLCOLOR_LISTBOX) {
            SetBkColor(wParam, RGB(200, 200, 200));
        }
        return static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH));
    }
    if (message == WM_INITDIALOG) {
        const auto view = ui::describeWindow(GetDlgItem(dialog, ExtendedList));
        EXPECT_EQ(view.textBackground, RGB(200, 200, 200));
        EXPECT_EQ(view.brush, GetStockObject(LTGRAY_BRUSH));
        EXPECT_EQ(view.brushColor, RGB(192, 192, 192));
        EXPECT_EQ(ui::describeWindow(dialog).brush, GetStockObject(LTGRAY_BRUSH));
        EXPECT_EQ(ui::describeWindow(GetDlgItem(dialog, Check)).textBackground, RGB(255, 255, 255));
        EXPECT_EQ(ui::describeWindow(GetDlgItem(dialog, Check)).brushColor, RGB(192, 192, 192));
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, ControlColorsComeFromTheParent) {
    EXPECT_EQ(DialogBox(module, "Controls", 0, colorProc), 7);
}

WNDPROC checkClassProc = nullptr;
int subclassCalls = 0;
LRESULT countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ++subclassCalls;
    return CallWindowProc(checkClassProc, window, message, wParam, lParam);
}

TEST_F(DialogTest, SubclassedControlsGetTheirMessagesFirst) {
    run("Controls", {[](HWND d) {
            HWND check = GetDlgItem(d, Check);
            checkClassProc = reinterpret_cast<WNDPROC>(
                SetWindowLong(check, GWL_WNDPROC, reinterpret_cast<LPARAM>(countingProc)));
            EXPECT_EQ(GetWindowLong(check, GWL_WNDPROC), reinterpret_cast<LPARAM>(countingProc));
            CheckDlgButton(d, Check, 1);
            EXPECT_EQ(IsDlgButtonChecked(d, Check), 1U);
            EXPECT_EQ(subclassCalls, 2);
            EXPECT_TRUE(notifications.empty());
        }});
}

// A multi-line field that keeps every key for itself and takes Enter as a
// new line, and whose selection cannot be set by message.
WNDPROC editClassProc = nullptr;
LRESULT allKeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_HASSETSEL;
    case EM_SETSEL:
        return 1;
    case WM_KEYDOWN:
    case WM_CHAR:
        if (wParam == 13) {
            wParam = 10;
        }
        break;
    default:
        break;
    }
    return CallWindowProc(editClassProc, window, message, wParam, lParam);
}

TEST_F(DialogTest, AControlThatWantsAllKeysGetsEnterTabAndEsc) {
    const INT result =
        run("Controls",
            {[](HWND d) {
                 HWND field = GetDlgItem(d, MultiEdit);
                 SetDlgItemText(d, MultiEdit, "kept");
                 editClassProc = reinterpret_cast<WNDPROC>(
                     SetWindowLong(field, GWL_WNDPROC, reinterpret_cast<LPARAM>(allKeysProc)));
                 SetFocus(GetDlgItem(d, NarrowEdit));
                 ui::pressKey(VK_TAB, ui::NoModifier, '\t'); // into the field
                 typeText("ab");
                 ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
                 ui::pressKey(VK_TAB, ui::NoModifier, '\t');
                 typeText("c");
             },
             [](HWND d) {
                 // The dialog manager's select-all was refused, so the typing
                 // went in front of the old text; Enter made a new line and Tab
                 // a tab character.
                 EXPECT_EQ(textOf(d, MultiEdit), "ab\r\n\tckept");
                 EXPECT_EQ(ui::describeWindow(GetDlgItem(d, MultiEdit)).lines[1], " ckept");
                 EXPECT_EQ(GetFocus(), GetDlgItem(d, MultiEdit));
                 // Only the field's changes: Enter and Tab pressed nothing.
                 EXPECT_EQ(notifications, std::vector<std::string>(5, "22:768"));
                 // The field's own procedure, given Esc, cancels the dialog
                 // as the dialog manager does.
                 ui::pressKey(VK_ESCAPE, ui::NoModifier, 0x1B);
             }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(notifications.back(), "2:0");

    // Without the subclass, Enter in the field presses OK.
    EXPECT_EQ(run("Controls", {[](HWND d) {
                      SetFocus(GetDlgItem(d, MultiEdit));
                      ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
                  }}),
              IDOK);
}

// Both arrows can be hit at any height: a bar of one row has them side by
// side, or in the upper and lower half of its one cell.
TEST_F(DialogTest, ScrollBarArrowsSendLineUpAndDownAtAnySize) {
    struct Case {
        INT id;
        POINT up;
        POINT down;
    };
    for (const Case& c : {Case{Scroll, {1, 1}, {1, 17}}, Case{ShortScroll, {1, 1}, {5, 1}},
                          Case{TinyScroll, {1, 1}, {1, 5}}}) {
        run("Controls", {[&c](HWND d) {
                HWND bar = GetDlgItem(d, c.id);
                ui::click(bar, c.up);
                ui::click(bar, c.down);
            }});
        const std::string bar = " " + std::to_string(c.id);
        const std::vector<std::string> expected{"WM_INITDIALOG 10",   "WM_VSCROLL 0" + bar,
                                                "WM_VSCROLL 8" + bar, "WM_VSCROLL 1" + bar,
                                                "WM_VSCROLL 8" + bar, "WM_DESTROY"};
        EXPECT_EQ(events, expected) << "bar " << c.id;
    }
}

TEST_F(DialogTest, DisabledAndHiddenControls) {
    run("Controls", {[](HWND d) {
                         HWND ok = GetDlgItem(d, IDOK);
                         EXPECT_FALSE(EnableWindow(ok, FALSE));
                         EXPECT_TRUE(EnableWindow(ok, FALSE));
                         EXPECT_FALSE(ShowWindow(GetDlgItem(d, Check), SW_HIDE) == FALSE);
                         ui::click(ok, {1, 1}); // a disabled button ignores the mouse
                         ui::pressKey(VK_RETURN, ui::NoModifier, '\r'); // and Enter beeps
                     },
                     [](HWND d) {
                         EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, Check)));
                         EXPECT_TRUE(notifications.empty());
                     }});
}

TEST_F(DialogTest, CursorAndHelpAreRecorded) {
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    EXPECT_EQ(wait, ui::waitCursor());
    const HCURSOR before = SetCursor(wait);
    EXPECT_EQ(ui::currentCursor(), wait);
    SetCursor(before);
    EXPECT_EQ(ui::cursorHistory(), (std::vector<HCURSOR>{wait, before}));
    WinHelp(0, "qvredir.hlp", HELP_CONTEXT, 259);
    WinHelp(0, "qvredir.hlp", HELP_INDEX, 0);
    ASSERT_EQ(ui::helpRequests().size(), 2U);
    EXPECT_EQ(ui::helpRequests()[0].data, 259U);
    EXPECT_EQ(ui::helpRequests()[1].command, HELP_INDEX);
}

} // namespace
