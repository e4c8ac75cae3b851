// PHONEBOOKDLG: the phonebook editor. The person list fills the left side;
// the person's fields, in three group boxes, the right; the buttons that
// act on the list sit under it, Close at the bottom right. There is no
// Cancel button and no system menu: Esc cancels.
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
    {"STATIC",   "PhoneBook",                  -1,                  Label,                             4,   8,   40,  8},
    {"STATIC",   "",                           IDC_PHONEBOOK_NAME,  Label | SS_NOPREFIX,               48,  8,   100, 8},
    {"BUTTON",   "&Open...",                   IDC_OPEN,            Button,                            196, 4,   44,  14},
    {"STATIC",   "&Person List",               -1,                  Label,                             4,   24,  60,  8},
    {"LISTBOX",  "",                           IDC_PERSON_LIST,     LBS_STANDARD | WS_TABSTOP,         4,   32,  96,  160},
    {"BUTTON",   "Entry Information",          -1,                  BS_GROUPBOX,                       104, 20,  138, 104},
    {"STATIC",   "&Last Name",                 -1,                  Label,                             108, 32,  44,  8},
    {"EDIT",     "",                           IDC_LAST_NAME,       Field,                             152, 30,  84,  12},
    {"STATIC",   "Fi&rst Name",                -1,                  Label,                             108, 48,  44,  8},
    {"EDIT",     "",                           IDC_FIRST_NAME,      Field,                             152, 46,  84,  12},
    {"STATIC",   "&Company",                   -1,                  Label,                             108, 64,  44,  8},
    {"EDIT",     "",                           IDC_COMPANY,         Field,                             152, 62,  84,  12},
    {"STATIC",   "&Billing",                   -1,                  Label,                             108, 80,  44,  8},
    {"EDIT",     "",                           IDC_BILLING,         Field,                             152, 78,  84,  12},
    {"STATIC",   "&Notes",                     -1,                  Label,                             108, 96,  44,  8},
    {"EDIT",     "",                           IDC_NOTES,           Field,                             152, 94,  84,  12},
    {"BUTTON",   "&Use company name in list",  IDC_USE_COMPANY,     BS_AUTOCHECKBOX | WS_TABSTOP,      108, 112, 120, 10},
    {"BUTTON",   "Fa&x Information",           -1,                  BS_GROUPBOX,                       104, 124, 138, 34},
    {"STATIC",   "Country",                    -1,                  Label,                             108, 136, 28,  8},
    {"STATIC",   "Area",                       -1,                  Label,                             140, 136, 28,  8},
    {"STATIC",   "Fax Line",                   -1,                  Label,                             172, 136, 40,  8},
    {"EDIT",     "",                           IDC_FAX_COUNTRY,     Field,                             108, 142, 28,  12},
    {"EDIT",     "",                           IDC_FAX_AREA,        Field,                             140, 142, 28,  12},
    {"EDIT",     "",                           IDC_FAX_NUMBER,      Field,                             172, 142, 64,  12},
    {"BUTTON",   "&Voice Information",         -1,                  BS_GROUPBOX,                       104, 158, 138, 34},
    {"STATIC",   "Country",                    -1,                  Label,                             108, 168, 28,  8},
    {"STATIC",   "Area",                       -1,                  Label,                             140, 168, 28,  8},
    {"STATIC",   "Voice Line",                 -1,                  Label,                             172, 168, 40,  8},
    {"EDIT",     "",                           IDC_VOICE_COUNTRY,   Field,                             108, 174, 28,  12},
    {"EDIT",     "",                           IDC_VOICE_AREA,      Field,                             140, 174, 28,  12},
    {"EDIT",     "",                           IDC_VOICE_NUMBER,    Field,                             172, 174, 64,  12},
    {"BUTTON",   "&Add",                       IDC_ADD,             Button,                            4,   204, 40,  14},
    {"BUTTON",   "E&dit",                      IDC_EDIT,            Button,                            48,  204, 40,  14},
    {"BUTTON",   "R&emove",                    IDC_REMOVE_PERSON,   Button,                            92,  204, 40,  14},
    {"BUTTON",   "Clo&se",                     IDOK,                BS_DEFPUSHBUTTON | WS_TABSTOP,     200, 204, 40,  14},
};
// clang-format on

} // namespace

const DialogTemplate PhoneBookDialogTemplate{
    .name = "PHONEBOOKDLG",
    .caption = "Edit PhoneBook Information",
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION,
    .x = 0,
    .y = 0,
    .width = 247,
    .height = 222,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = Items,
    .itemCount = std::size(Items),
};
