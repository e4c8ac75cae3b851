// ADDDLG: the Add Entry dialog, one column of fields under each other,
// the fax and voice numbers each in a group box, Ok and Cancel under a
// line. No system menu.
#include <iterator>

#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

constexpr DWORD Label = SS_LEFT;
constexpr DWORD Field = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;

// clang-format off
const DialogItemTemplate Items[] = {
    // class     text                          id                   style                              x    y    w    h
    {"STATIC",   "&Last Name",                 -1,                  Label,                             4,   8,   40,  8},
    {"EDIT",     "",                           IDC_LAST_NAME,       Field,                             48,  6,   80,  12},
    {"STATIC",   "Fi&rst Name",                -1,                  Label,                             4,   24,  40,  8},
    {"EDIT",     "",                           IDC_FIRST_NAME,      Field,                             48,  22,  80,  12},
    {"STATIC",   "&Company",                   -1,                  Label,                             4,   40,  40,  8},
    {"EDIT",     "",                           IDC_COMPANY,         Field,                             48,  38,  80,  12},
    {"STATIC",   "&Billing",                   -1,                  Label,                             4,   56,  40,  8},
    {"EDIT",     "",                           IDC_BILLING,         Field,                             48,  54,  80,  12},
    {"BUTTON",   "Fax Number Info.",           -1,                  BS_GROUPBOX,                       4,   68,  124, 34},
    {"STATIC",   "Country",                    -1,                  Label,                             8,   80,  28,  8},
    {"STATIC",   "Area",                       -1,                  Label,                             40,  80,  24,  8},
    {"STATIC",   "Fax Number",                 -1,                  Label,                             68,  80,  48,  8},
    {"EDIT",     "",                           IDC_FAX_COUNTRY,     Field,                             8,   86,  28,  12},
    {"EDIT",     "",                           IDC_FAX_AREA,        Field,                             40,  86,  24,  12},
    {"EDIT",     "",                           IDC_FAX_NUMBER,      Field,                             68,  86,  52,  12},
    {"BUTTON",   "Voice Number Info.",         -1,                  BS_GROUPBOX,                       4,   100, 124, 34},
    {"STATIC",   "Country",                    -1,                  Label,                             8,   112, 28,  8},
    {"STATIC",   "Area",                       -1,                  Label,                             40,  112, 24,  8},
    {"STATIC",   "Voice Line",                 -1,                  Label,                             68,  112, 48,  8},
    {"EDIT",     "",                           IDC_VOICE_COUNTRY,   Field,                             8,   118, 28,  12},
    {"EDIT",     "",                           IDC_VOICE_AREA,      Field,                             40,  118, 24,  12},
    {"EDIT",     "",                           IDC_VOICE_NUMBER,    Field,                             68,  118, 52,  12},
    {"STATIC",   "&Notes:",                    -1,                  Label,                             4,   144, 40,  8},
    {"EDIT",     "",                           IDC_NOTES,           Field,                             48,  142, 80,  12},
    {"BUTTON",   "&Use company name in list",  IDC_USE_COMPANY,     BS_AUTOCHECKBOX | WS_TABSTOP,      4,   160, 120, 10},
    {"STATIC",   "",                           -1,                  SS_BLACKFRAME,                     4,   176, 124, 2},
    {"BUTTON",   "Ok",                         IDOK,                Button,                            20,  180, 40,  14},
    {"BUTTON",   "Cancel",                     IDCANCEL,            Button,                            72,  180, 40,  14},
};
// clang-format on

} // namespace

const DialogTemplate AddDialogTemplate{
    .name = "ADDDLG",
    .caption = "Add Entry",
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION,
    .x = 0,
    .y = 0,
    .width = 131,
    .height = 202,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = Items,
    .itemCount = std::size(Items),
};
