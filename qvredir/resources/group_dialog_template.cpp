// GROUPDLG: the Group Entry dialog. The group's name (an editable combo
// box) on top; its members on the left and the other persons on the
// right, with Add and Remove between them; Ok and Cancel under a line.
// No system menu.
#include <iterator>

#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

constexpr DWORD MemberList = LBS_STANDARD | LBS_EXTENDEDSEL | WS_TABSTOP;
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;

// clang-format off
const DialogItemTemplate Items[] = {
    // class      text                   id                      style                                   x    y    w    h
    {"STATIC",    "&Group Name",         -1,                     SS_LEFT,                                4,   8,   48,  8},
    {"COMBOBOX",  "",                    IDC_GROUP_NAME,         CBS_DROPDOWN | CBS_SORT | CBS_HASSTRINGS | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                                                                                                         56,  6,   100, 60},
    {"STATIC",    "Group &Members",      -1,                     SS_LEFT,                                4,   24,  80,  8},
    {"LISTBOX",   "",                    IDC_GROUP_MEMBERS,      MemberList,                             4,   32,  96,  64},
    {"STATIC",    "A&vailable Members",  -1,                     SS_LEFT,                                144, 24,  80,  8},
    {"LISTBOX",   "",                    IDC_AVAILABLE_MEMBERS,  MemberList,                             144, 32,  96,  64},
    {"BUTTON",    "Ok",                  IDOK,                   BS_DEFPUSHBUTTON | WS_TABSTOP,          148, 108, 40,  14},
    {"BUTTON",    "Cancel",              IDCANCEL,               Button,                                 196, 108, 40,  14},
    {"BUTTON",    "&Add ",               IDC_ADD,                Button,                                 104, 36,  36,  14},
    {"BUTTON",    "&Remove",             IDC_REMOVE_MEMBERS,     Button,                                 104, 60,  36,  14},
    {"STATIC",    "",                    -1,                     SS_BLACKFRAME,                          4,   104, 236, 2},
};
// clang-format on

} // namespace

const DialogTemplate GroupDialogTemplate{
    .name = "GROUPDLG",
    .caption = "Group Entry",
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION,
    .x = 0,
    .y = 0,
    .width = 245,
    .height = 127,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = Items,
    .itemCount = std::size(Items),
};
