// Template FAXDLG, the addressing dialog. Items are in template order,
// which is the tab order: the sender, the recipient's entry fields, the
// phonebook kind and its buttons, the destination list, the cover page,
// the three job buttons, the phonebook's file name, Schedule Fax and the
// icon; then the group boxes and the frame lines, which take no input.
//
// Placement, on a grid of 4 x 8 dialog units to a character cell: the
// entry fields in the left half with the Open, Add, Edit and Groups row
// under them; the destination list in the upper right with the current
// phonebook's label, file name and kind under it; below a frame line the
// Cover Page group with Schedule Fax and the icon right of it; below a
// second line the bottom row of Fax Document, Print Document and Cancel.
// A third line stands between the two halves. "Fax Number" heads the
// three fields of the number (its letter leads to the first of them, the
// country code), with "Country" and "Area" over the first two. Every
// single-line field scrolls sideways, so it takes its whole limit
// whatever its width.
#include <iterator>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

constexpr DWORD Label = SS_LEFT;
constexpr DWORD Field = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD Line = SS_BLACKFRAME;

// clang-format off
const DialogItemTemplate FaxDialogItems[] = {
    {"STATIC", "Fro&m:", -1, Label, 12, 8, 44, 8},
    {"EDIT", "", IDC_SENDER, Field, 60, 8, 68, 8},
    {"STATIC", "&Last Name:", -1, Label, 12, 32, 44, 8},
    {"EDIT", "", IDC_LAST_NAME, Field, 60, 32, 68, 8},
    {"STATIC", "Fi&rst Name:", -1, Label, 12, 40, 44, 8},
    {"EDIT", "", IDC_FIRST_NAME, Field, 60, 40, 68, 8},
    {"STATIC", "&Company:", -1, Label, 12, 48, 44, 8},
    {"EDIT", "", IDC_COMPANY, Field, 60, 48, 68, 8},
    {"STATIC", "Billi&ng:", -1, Label, 12, 56, 44, 8},
    {"EDIT", "", IDC_BILLING, Field, 60, 56, 68, 8},
    {"STATIC", "&Fax Number:", -1, Label, 12, 64, 44, 8},
    {"STATIC", "Country:", -1, Label, 12, 72, 32, 8},
    {"EDIT", "", IDC_FAX_COUNTRY, Field, 12, 80, 32, 8},
    {"STATIC", "Area:", -1, Label, 48, 72, 24, 8},
    {"EDIT", "", IDC_FAX_AREA, Field, 48, 80, 24, 8},
    {"EDIT", "", IDC_FAX_NUMBER, Field, 76, 80, 52, 8},
    {"STATIC", "Current Phone&Book:", -1, Label, 148, 104, 76, 8},
    {"COMBOBOX", "", IDC_PHONEBOOK_KIND, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
     212, 112, 40, 32},
    {"BUTTON", "&Open", IDC_OPEN, Button, 4, 104, 32, 12},
    {"BUTTON", "&Add", IDC_ADD, Button, 40, 104, 20, 12},
    {"BUTTON", "&Edit", IDC_EDIT, Button, 64, 104, 32, 12},
    {"BUTTON", "&Groups", IDC_GROUPS, Button, 100, 104, 32, 12},
    {"STATIC", "&Destinations in PhoneBook", -1, Label, 148, 8, 104, 8},
    {"LISTBOX", "", IDC_DESTINATIONS,
     LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | LBS_DISABLENOSCROLL | WS_BORDER |
         WS_TABSTOP,
     148, 16, 104, 88},
    {"BUTTON", "&Include", IDC_INCLUDE_COVER, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 136, 48, 8},
    {"BUTTON", "Edi&t Coverpage Text", IDC_EDIT_COVER, Button, 12, 144, 84, 12},
    {"BUTTON", "Fa&x Document", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 176, 64, 12},
    {"BUTTON", "&Print Document", IDC_PRINT_DOCUMENT, Button, 104, 176, 64, 12},
    {"BUTTON", "Cancel", IDCANCEL, Button, 188, 176, 48, 12},
    {"STATIC", "", IDC_PHONEBOOK_NAME, SS_LEFT | SS_NOPREFIX, 148, 112, 60, 8},
    {"BUTTON", "&Schedule Fax", IDC_SCHEDULE, Button, 112, 144, 56, 12},
    {"STATIC", MAKEINTRESOURCE(QvredirIconId), -1, SS_ICON, 188, 144, 24, 16},
    {"BUTTON", "Entry Information", -1, BS_GROUPBOX, 4, 24, 132, 72},
    {"BUTTON", "Cover Page", -1, BS_GROUPBOX, 4, 128, 100, 40},
    {"STATIC", "", -1, Line, 140, 8, 1, 112},
    {"STATIC", "", -1, Line, 4, 120, 248, 1},
    {"STATIC", "", -1, Line, 4, 168, 248, 1},
};
// clang-format on

} // namespace

const DialogTemplate FaxDialogTemplate = {
    .name = "FAXDLG",
    .caption = "Quovel Vudododava",
    .style = DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
    .x = 0,
    .y = 0,
    .width = 255,
    .height = 202,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = FaxDialogItems,
    .itemCount = std::size(FaxDialogItems),
};
