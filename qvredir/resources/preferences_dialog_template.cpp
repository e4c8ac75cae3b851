// Template PREFERENCESDLG: the five preferences as check boxes with their
// text left of the box, one under another in a group box, then the
// preferred fax queue and the buttons. The dialog has a sizing border and
// no system menu.
#include <iterator>

#include "dialogs/preferences/preferences_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

constexpr DWORD CheckStyle = BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP;
constexpr DWORD QueueStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// clang-format off
const DialogItemTemplate PreferencesDialogItems[] = {
    // class       text                          id                        style                           x   y    cx   cy
    {"BUTTON",   "Preferences",                -1,                       BS_GROUPBOX,                    4,  4,   121, 60},
    {"BUTTON",   "&Force Connection",          IDC_FORCE_CONNECTION,     CheckStyle,                     8,  16,  112, 8},
    {"BUTTON",   "&Always Include Coverpage",  IDC_ALWAYS_INCLUDE_COVER, CheckStyle,                     8,  24,  112, 8},
    {"BUTTON",   "&Save All Coverpages",       IDC_SAVE_COVERPAGES,      CheckStyle,                     8,  32,  112, 8},
    {"BUTTON",   "Use Person Name in Fax",     IDC_USE_PERSON_NAME,      CheckStyle,                     8,  40,  112, 8},
    {"BUTTON",   "&High Priority",             IDC_HIGH_PRIORITY,        CheckStyle,                     8,  48,  112, 8},
    {"STATIC",   "&Preferred Fax Queue",       -1,                       SS_LEFT,                        8,  72,  112, 8},
    {"COMBOBOX", "",                           IDC_FAX_QUEUE,            QueueStyle,                     8,  80,  112, 52},
    {"BUTTON",   "Ok",                         IDOK,                     BS_DEFPUSHBUTTON | WS_TABSTOP,  12, 124, 44,  12},
    {"BUTTON",   "Cancel",                     IDCANCEL,                 BS_PUSHBUTTON | WS_TABSTOP,     72, 124, 44,  12},
};
// clang-format on

} // namespace

const DialogTemplate PreferencesDialogTemplate = {
    .name = "PREFERENCESDLG",
    .caption = "Preferences",
    .style = WS_POPUP | WS_CAPTION | WS_THICKFRAME,
    .x = 60,
    .y = 32,
    .width = 129,
    .height = 143,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = PreferencesDialogItems,
    .itemCount = std::size(PreferencesDialogItems),
};
