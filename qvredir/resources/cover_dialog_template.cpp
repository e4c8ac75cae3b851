// Template COVERDLG: the Coverpage Text dialog, with menu 101 (Copy, Cut,
// Paste) as its menu bar. The text field wraps its lines at its width and
// scrolls up and down.
#include <iterator>

#include "dialogs/schedule_cover/schedule_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

constexpr DWORD TextStyle =
    ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// clang-format off
const DialogItemTemplate CoverDialogItems[] = {
    // class     text                    id                   style                           x    y   cx   cy
    {"EDIT",   "",                     IDC_COVER_TEXT,      TextStyle,                      6,   6,  237, 80},
    {"BUTTON", "&Ok",                  IDOK,                BS_DEFPUSHBUTTON | WS_TABSTOP,  6,   94, 44,  12},
    {"BUTTON", "C&ancel",              IDCANCEL,            BS_PUSHBUTTON | WS_TABSTOP,     56,  94, 44,  12},
    {"BUTTON", "&Recall Last Message", IDC_RECALL_MESSAGE,  BS_PUSHBUTTON | WS_TABSTOP,     159, 94, 84,  12},
};
// clang-format on

} // namespace

const DialogTemplate CoverDialogTemplate = {
    .name = "COVERDLG",
    .caption = "Coverpage Text",
    .style = WS_POPUP | WS_CAPTION,
    .x = 20,
    .y = 24,
    .width = 249,
    .height = 117,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = MAKEINTRESOURCE(CoverMenuId),
    .items = CoverDialogItems,
    .itemCount = std::size(CoverDialogItems),
};
