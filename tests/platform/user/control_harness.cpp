// The control test dialog and its step desktop; see control_harness.h.
#include "control_harness.h"

#include <iterator>

#include <gtest/gtest.h>

#include "platform/modules.h"
#include "win/kernel.h"
#include "win/module.h"
#include "win/resource_templates.h"

namespace harness {

std::vector<std::string> notifications;
std::vector<std::string> events;

namespace {

const DialogItemTemplate controlItems[] = {
    {"LISTBOX", "", ExtendedList, LBS_STANDARD | LBS_EXTENDEDSEL | WS_TABSTOP, 4, 4, 60, 40},
    {"LISTBOX", "", SingleList, LBS_STANDARD | WS_TABSTOP, 68, 4, 60, 40},
    {"EDIT", "", LimitedEdit, ES_AUTOHSCROLL | WS_TABSTOP, 4, 48, 40, 8},
    {"EDIT", "", NarrowEdit, WS_TABSTOP, 48, 48, 16, 8},
    {"EDIT", "", MultiEdit, ES_MULTILINE | WS_TABSTOP, 68, 48, 40, 24},
    {"COMBOBOX", "", DropList, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 4, 76, 60, 40},
    {"COMBOBOX", "", EditCombo, CBS_DROPDOWN | WS_TABSTOP, 68, 76, 60, 40},
    {"SCROLLBAR", "", Scroll, SBS_VERT, 132, 4, 4, 24},
    {"BUTTON", "&Check", Check, BS_AUTOCHECKBOX | WS_TABSTOP, 132, 32, 40, 8},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 120, 40, 12},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 48, 120, 40, 12},
    {"SCROLLBAR", "", ShortScroll, SBS_VERT, 150, 4, 8, 8},
    {"SCROLLBAR", "", TinyScroll, SBS_VERT, 164, 4, 4, 8},
};
const MenuItemTemplate controlMenuItems[] = {
    {FirstCommand, "&First"}, {FirstCommand + 1, "&Second"}, {FirstCommand + 2, "&Third"}};
const MenuTemplate controlMenu{controlMenuItems, std::size(controlMenuItems)};
const DialogTemplate controlsTemplate{
    .name = "CONTROLS",
    .caption = "Controls",
    .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .x = 0,
    .y = 0,
    .width = 180,
    .height = 136,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = "CONTROLMENU",
    .items = controlItems,
    .itemCount = std::size(controlItems),
};
const DialogItemTemplate nestedItems[] = {
    {"STATIC", "&Label", -1, SS_LEFT, 4, 4, 30, 8},
    {"EDIT", "preset", 60, WS_TABSTOP, 36, 4, 40, 8},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 20, 40, 12},
};
const DialogTemplate nestedTemplate{
    .name = "NESTED",
    .caption = "Nested",
    .style = WS_CAPTION,
    .x = 0,
    .y = 0,
    .width = 80,
    .height = 36,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = nestedItems,
    .itemCount = std::size(nestedItems),
};
const ModuleResource resources[] = {
    {RT_DIALOG, "CONTROLS", 0, &controlsTemplate},
    {RT_DIALOG, "NESTED", 0, &nestedTemplate},
    {RT_MENU, "CONTROLMENU", 0, &controlMenu},
};
const ModuleDefinition definition{"USERUNIT", nullptr, 0,       resources, std::size(resources),
                                  nullptr,    0,       nullptr, nullptr};

BOOL logProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        events.push_back("WM_INITDIALOG " + std::to_string(GetDlgCtrlID(wParam)));
        return TRUE;
    case WM_COMMAND:
        if (lParam != 0 && HIWORD(static_cast<DWORD>(lParam)) != 0) {
            notifications.push_back(std::to_string(wParam) + ":" +
                                    std::to_string(HIWORD(static_cast<DWORD>(lParam))));
            return TRUE;
        }
        if (wParam == IDOK || wParam == IDCANCEL) {
            notifications.push_back(std::to_string(wParam) + ":0");
            EndDialog(dialog, static_cast<INT>(wParam));
            return TRUE;
        }
        events.push_back("WM_COMMAND " + std::to_string(wParam));
        return FALSE;
    case WM_SYSCOMMAND:
        events.push_back("WM_SYSCOMMAND " + std::to_string(wParam));
        return FALSE;
    case WM_VSCROLL:
        events.push_back("WM_VSCROLL " + std::to_string(wParam) + " " +
                         std::to_string(GetDlgCtrlID(HIWORD(static_cast<DWORD>(lParam)))));
        return TRUE;
    case WM_DESTROY:
        events.push_back("WM_DESTROY");
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

bool StepDesktop::supplyInput(HWND dialog) {
    if (next_ >= steps_.size()) {
        return false;
    }
    steps_[next_++](dialog);
    return true;
}

HINSTANCE load() {
    platform::modules::registerBuiltin(&definition);
    return LoadLibrary("USERUNIT");
}

INT run(const char* name, std::vector<Step> steps, HWND owner) {
    notifications.clear();
    events.clear();
    StepDesktop desktop(std::move(steps));
    platform::ui::Desktop* previous = platform::ui::installedDesktop();
    platform::ui::installDesktop(&desktop);
    const INT result = DialogBox(GetModuleHandle("USERUNIT"), name, owner, logProc);
    platform::ui::installDesktop(previous);
    if (desktop.stepsLeft() != 0) {
        ADD_FAILURE() << "the dialog \"" << name << "\" ended with " << desktop.stepsLeft()
                      << " of its steps left";
    }
    return result;
}

void clickItem(HWND dialog, INT id, int index, unsigned modifiers) {
    HWND control = GetDlgItem(dialog, id);
    platform::ui::click(control, platform::ui::pointOfItem(control, index), modifiers);
}

void clickControl(HWND dialog, INT id, unsigned modifiers) {
    platform::ui::click(GetDlgItem(dialog, id), {1, 1}, modifiers);
}

void typeText(const std::string& text) {
    for (char c : text) {
        platform::ui::typeCharacter(c);
    }
}

LRESULT send(HWND dialog, INT id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessage(dialog, id, message, wParam, lParam);
}

LRESULT sendText(HWND dialog, INT id, UINT message, WPARAM wParam, const char* text) {
    return SendDlgItemMessage(dialog, id, message, wParam, reinterpret_cast<LPARAM>(text));
}

std::string textOf(HWND dialog, INT id) {
    char text[1100];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

} // namespace harness
