// NEWGROUPDLG: the name of a new group, with Ok and Cancel. No system menu.
#include <iterator>

#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

// clang-format off
const DialogItemTemplate Items[] = {
    // class     text             id                   style                                      x    y    w    h
    {"STATIC",   "Group Name:",   -1,                  SS_LEFT,                                   4,   16,  48,  8},
    {"EDIT",     "",              IDC_NEW_GROUP_NAME,  ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,   56,  14,  80,  12},
    {"BUTTON",   "Ok",            IDOK,                BS_PUSHBUTTON | WS_TABSTOP,                24,  28,  40,  14},
    {"BUTTON",   "Cancel",        IDCANCEL,            BS_PUSHBUTTON | WS_TABSTOP,                80,  28,  40,  14},
};
// clang-format on

} // namespace

const DialogTemplate NewGroupDialogTemplate{
    .name = "NEWGROUPDLG",
    .caption = "New Group",
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION,
    .x = 0,
    .y = 0,
    .width = 142,
    .height = 54,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = Items,
    .itemCount = std::size(Items),
};
