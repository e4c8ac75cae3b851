// Template ABOUTDLG: the product's name and version with its icon beside
// them, a line on what it is, and one button across the bottom.
#include <iterator>

#include "resources/module_resources.h"
#include "win/user.h"

namespace {

// clang-format off
const DialogItemTemplate AboutDialogItems[] = {
    // class     text                                id     style                          x   y   cx   cy
    {"STATIC", "Quovel Vudododava",                -1,    SS_CENTER,                     4,  8,  80,  8},
    {"STATIC", "Version 3.2",                      -1,    SS_CENTER,                     4,  16, 80,  8},
    {"STATIC", MAKEINTRESOURCE(QvredirIconId),     -1,    SS_ICON,                       88, 8,  24,  16},
    {"STATIC", "Network fax workstation",          -1,    SS_CENTER,                     4,  36, 112, 8},
    {"BUTTON", "OK",                               IDOK,  BS_DEFPUSHBUTTON | WS_TABSTOP, 8,  54, 104, 12},
};
// clang-format on

} // namespace

const DialogTemplate AboutDialogTemplate = {
    .name = "ABOUTDLG",
    .caption = "About",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .x = 80,
    .y = 48,
    .width = 120,
    .height = 75,
    .fontSize = 8,
    .font = "System",
    .menu = nullptr,
    .items = AboutDialogItems,
    .itemCount = std::size(AboutDialogItems),
};
