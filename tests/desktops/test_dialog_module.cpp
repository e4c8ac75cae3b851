// The "USERTEST" module; see test_dialog_module.h.
#include "test_dialog_module.h"

#include <cstdlib>
#include <iterator>

#include "platform/modules.h"
#include "win/gdi_colors.h"
#include "win/kernel.h"
#include "win/module.h"
#include "win/resource_templates.h"
#include "win/strings.h"
#include "win/user.h"

namespace testdialog {

std::vector<std::string> notifications;
bool filterRemoved = false;

namespace {

constexpr UINT HelpMessage = 2024;
constexpr UINT AboutCommand = 150;

HWND testDialog = 0;
HOOKPROC previousFilter = nullptr;
WNDPROC editClassProcedure = nullptr;

const DialogItemTemplate testItems[] = {
    {"STATIC", "&Name:", -1, SS_LEFT, 4, 8, 28, 8},
    {"EDIT", "", 101, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 36, 8, 60, 8},
    {"STATIC", "N&otes:", -1, SS_LEFT, 4, 24, 28, 8},
    {"EDIT", "", 102, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 36, 24,
     60, 24},
    {"STATIC", "&Count:", -1, SS_LEFT, 4, 56, 28, 8},
    {"EDIT", "0", 103, WS_BORDER | WS_TABSTOP, 36, 56, 20, 8},
    {"SCROLLBAR", "", 104, SBS_VERT, 60, 56, 8, 8},
    {"LISTBOX", "", 105, LBS_STANDARD | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL | WS_TABSTOP, 104, 8,
     92, 56},
    {"COMBOBOX", "", 106, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 104, 72, 60, 40},
    {"COMBOBOX", "", 107, CBS_DROPDOWN | CBS_SORT | CBS_HASSTRINGS | WS_TABSTOP, 104, 88, 60, 32},
    {"BUTTON", "Options", -1, BS_GROUPBOX, 4, 72, 92, 40},
    {"BUTTON", "&Include", 108, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 80, 80, 8},
    {"BUTTON", "&Force", 109, BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP, 8, 96, 80, 8},
    {"STATIC", "Centre", -1, SS_CENTER, 4, 120, 60, 8},
    {"STATIC", "Right", -1, SS_RIGHT, 64, 120, 32, 8},
    {"STATIC", "", 111, SS_LEFT | SS_NOPREFIX, 104, 120, 60, 8},
    {"STATIC", MAKEINTRESOURCE(102), -1, SS_ICON, 172, 112, 24, 24},
    {"STATIC", "", -1, SS_BLACKFRAME, 4, 136, 192, 4},
    {"BUTTON", "&Nested", 110, BS_PUSHBUTTON | WS_TABSTOP, 4, 144, 40, 12},
    {"BUTTON", "&Ask", 112, BS_PUSHBUTTON | WS_TABSTOP, 48, 144, 40, 12},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 108, 144, 40, 12},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 152, 144, 40, 12},
};
const DialogTemplate testTemplate{
    .name = "TESTDLG",
    .caption = "Test Dialog",
    .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .x = 0,
    .y = 0,
    .width = 200,
    .height = 160,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = "TESTMENU",
    .items = testItems,
    .itemCount = std::size(testItems),
};

const DialogItemTemplate nestedItems[] = {
    {"STATIC", "&Value:", -1, SS_LEFT, 4, 8, 28, 8},
    {"EDIT", "", 201, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 36, 8, 80, 8},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 16, 28, 40, 12},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 64, 28, 40, 12},
};
const DialogTemplate nestedTemplate{
    .name = "NESTEDDLG",
    .caption = "Nested",
    .style = WS_CAPTION | DS_MODALFRAME,
    .x = 0,
    .y = 0,
    .width = 120,
    .height = 48,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = nestedItems,
    .itemCount = std::size(nestedItems),
};

// Taller than a terminal of 24 rows: fields at its top and its bottom, a
// long list between them.
const DialogItemTemplate tallItems[] = {
    {"STATIC", "&Top:", -1, SS_LEFT, 4, 8, 28, 8},
    {"EDIT", "", 201, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 36, 8, 80, 8},
    {"LISTBOX", "", 202, LBS_STANDARD | WS_TABSTOP, 36, 24, 80, 160},
    {"STATIC", "&Bottom:", -1, SS_LEFT, 4, 200, 32, 8},
    {"EDIT", "", 203, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 36, 200, 80, 8},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 16, 220, 40, 12},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 64, 220, 40, 12},
};
const DialogTemplate tallTemplate{
    .name = "TALLDLG",
    .caption = "Tall",
    .style = WS_CAPTION | DS_MODALFRAME,
    .x = 0,
    .y = 0,
    .width = 120,
    .height = 240,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = tallItems,
    .itemCount = std::size(tallItems),
};

const MenuItemTemplate menuItems[] = {{702, "&Copy"}, {703, "C&ut"}, {704, "&Paste"}};
const MenuTemplate testMenu{menuItems, std::size(menuItems)};

const LPCSTR iconRows[] = {"<()>", "/||\\"};
const IconImage testIcon{4, 2, iconRows};

std::string nestedValue;

const char* notificationName(UINT id, WORD code) {
    if (id == 105 && code == LBN_SELCHANGE) {
        return "LBN_SELCHANGE";
    }
    if (id == 105 && code == LBN_DBLCLK) {
        return "LBN_DBLCLK";
    }
    if ((id == 106 || id == 107) && code == CBN_SELCHANGE) {
        return "CBN_SELCHANGE";
    }
    if (id == 107 && code == CBN_EDITCHANGE) {
        return "CBN_EDITCHANGE";
    }
    if (id >= 101 && id <= 103 && code == EN_CHANGE) {
        return "EN_CHANGE";
    }
    if (code == BN_CLICKED && (id == 108 || id == 109)) {
        return "BN_CLICKED";
    }
    return nullptr;
}

LRESULT countFilter(INT code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if ((code == MSGF_DIALOGBOX || code == MSGF_MENU) && message->message == WM_KEYDOWN &&
        message->wParam == VK_F1) {
        PostMessage(testDialog, HelpMessage, static_cast<WPARAM>(code), 0);
    }
    DefHookProc(code, wParam, lParam, &previousFilter);
    return 0;
}

// The count field: Up and Down step its number, every other key and
// character is swallowed.
LRESULT countProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        char text[16];
        GetWindowText(field, text, sizeof text);
        const int value = std::atoi(text) + (wParam == VK_UP ? 1 : -1);
        wsprintf(text, "%d", value);
        SetWindowText(field, text);
        SetFocus(field);
        return 0;
    }
    if (message == WM_KEYDOWN || message == WM_CHAR) {
        return 0;
    }
    return CallWindowProc(editClassProcedure, field, message, wParam, lParam);
}

BOOL nestedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        char text[64];
        GetDlgItemText(dialog, 201, text, sizeof text);
        nestedValue = text;
        EndDialog(dialog, static_cast<INT>(wParam));
        return TRUE;
    }
    return FALSE;
}

// The tall dialog's list holds "Line 1" to "Line 40"; command 110 opens
// the nested dialog over it.
BOOL tallProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && wParam == 110) {
        DialogBox(GetModuleHandle("USERTEST"), "NestedDlg", dialog, nestedProc);
        return TRUE;
    }
    if (message == WM_INITDIALOG) {
        for (int line = 1; line <= 40; ++line) {
            const std::string text = "Line " + std::to_string(line);
            SendDlgItemMessage(dialog, 202, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(text.c_str()));
        }
        return TRUE;
    }
    return nestedProc(dialog, message, wParam, lParam);
}

BOOL testProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        testDialog = dialog;
        previousFilter = SetWindowsHook(WH_MSGFILTER, countFilter);
        HMENU system = GetSystemMenu(dialog, FALSE);
        AppendMenu(system, MF_SEPARATOR, 0, nullptr);
        AppendMenu(system, MF_STRING, AboutCommand, "&About...");
        SendDlgItemMessage(dialog, 101, EM_LIMITTEXT, 10, 0);
        for (const char* line :
             {"Smith, John", "[Sales]", "Adams, Ann", "baker, bob", "Young, Yves"}) {
            const auto index =
                SendDlgItemMessage(dialog, 105, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
            SendDlgItemMessage(dialog, 105, LB_SETITEMDATA, static_cast<WPARAM>(index),
                               1000 + index);
        }
        for (const char* line : {"System", "General", "Personal"}) {
            SendDlgItemMessage(dialog, 106, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        }
        SendDlgItemMessage(dialog, 106, CB_SETCURSEL, 0, 0);
        for (const char* line : {"Beta", "Alpha"}) {
            SendDlgItemMessage(dialog, 107, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        }
        HMODULE self = GetModuleHandle("USERTEST");
        HWND count = GetDlgItem(dialog, 103);
        editClassProcedure = reinterpret_cast<WNDPROC>(GetWindowLong(count, GWL_WNDPROC));
        SetWindowLong(count, GWL_WNDPROC,
                      reinterpret_cast<LPARAM>(GetProcAddress(self, "fnCountProc")));
        notifications.clear();
        SetFocus(GetDlgItem(dialog, 101));
        return FALSE;
    }
    case WM_COMMAND: {
        const UINT id = wParam;
        if (const char* name = notificationName(id, HIWORD(static_cast<DWORD>(lParam)))) {
            notifications.push_back(std::string(name) + " " + std::to_string(id));
            return TRUE;
        }
        switch (id) {
        case 110:
            DialogBox(GetModuleHandle("USERTEST"), "NestedDlg", dialog, nestedProc);
            SetDlgItemText(dialog, 111, nestedValue.c_str());
            return TRUE;
        case 112:
            SetDlgItemText(dialog, 111,
                           MessageBox(dialog, "Proceed?", nullptr, MB_YESNO | MB_ICONQUESTION) ==
                                   IDYES
                               ? "Yes"
                               : "No");
            return TRUE;
        case 702:
        case 703:
        case 704:
            SendDlgItemMessage(dialog, 102,
                               id == 702   ? WM_COPY
                               : id == 703 ? WM_CUT
                                           : WM_PASTE,
                               0, 0);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, static_cast<INT>(id));
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_SYSCOMMAND:
        if (wParam == AboutCommand) {
            SetDlgItemText(dialog, 111, "about");
            return TRUE;
        }
        return FALSE;
    case WM_VSCROLL:
        if (wParam == SB_LINEUP || wParam == SB_LINEDOWN) {
            SendDlgItemMessage(dialog, 103, WM_KEYDOWN, wParam == SB_LINEUP ? VK_UP : VK_DOWN, 0);
        }
        return TRUE;
    case WM_CTLCOLOR: // the gray look: light gray throughout, texts on RGB(200, 200, 200)
        if (HIWORD(static_cast<DWORD>(lParam)) != CTLCOLOR_BTN &&
            HIWORD(static_cast<DWORD>(lParam)) != CTLCOLOR_DLG) {
            SetBkColor(wParam, RGB(200, 200, 200));
        }
        return static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH));
    case HelpMessage: // topic 77 from a dialog box, 79 from a menu
        WinHelp(dialog, "test.hlp", HELP_CONTEXT, 77 + wParam);
        return TRUE;
    case WM_DESTROY:
        filterRemoved = UnhookWindowsHook(WH_MSGFILTER, countFilter) != 0;
        return FALSE;
    default:
        return FALSE;
    }
}

const ModuleExport exports[] = {
    {1, "FNCOUNTPROC", reinterpret_cast<FARPROC>(countProc)},
    {2, "FNTESTDLG", reinterpret_cast<FARPROC>(testProc)},
    {3, "FNTALLDLG", reinterpret_cast<FARPROC>(tallProc)},
};
const ModuleResource resources[] = {
    {RT_DIALOG, "TESTDLG", 0, &testTemplate}, {RT_DIALOG, "NESTEDDLG", 0, &nestedTemplate},
    {RT_DIALOG, "TALLDLG", 0, &tallTemplate}, {RT_MENU, "TESTMENU", 0, &testMenu},
    {RT_ICON, nullptr, 102, &testIcon},
};
const ModuleDefinition definition{
    "USERTEST", exports, std::size(exports), resources, std::size(resources), nullptr, 0,
    nullptr,    nullptr};

} // namespace

HINSTANCE load() {
    platform::modules::registerBuiltin(&definition);
    return LoadLibrary("USERTEST");
}

INT run(HINSTANCE module) {
    const auto procedure = reinterpret_cast<DLGPROC>(GetProcAddress(module, "fnTestDlg"));
    return DialogBox(module, "TestDlg", 0, procedure);
}

INT runTall(HINSTANCE module) {
    const auto procedure = reinterpret_cast<DLGPROC>(GetProcAddress(module, "fnTallDlg"));
    return DialogBox(module, "TallDlg", 0, procedure);
}

} // namespace testdialog
