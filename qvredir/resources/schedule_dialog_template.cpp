// Template SCHEDULEDLG: the Schedule Transmission dialog. Each field has a
// small scroll bar of its own height beside it, whose arrows step the
// field; the fields and the buttons are the tab stops.
#include <iterator>

#include "dialogs/schedule_cover/schedule_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

constexpr DWORD FieldStyle = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD ArrowsStyle = SBS_VERT;

// clang-format off
const DialogItemTemplate ScheduleDialogItems[] = {
    // class        text         id               style                            x   y   cx  cy
    {"BUTTON",    "Schedule",  -1,              BS_GROUPBOX,                     6,  4,  93, 56},
    {"STATIC",    "&Date",     -1,              SS_RIGHT,                        10, 20, 20, 12},
    {"EDIT",      "",          IDC_DATE_FIELD,  FieldStyle,                      34, 20, 44, 12},
    {"SCROLLBAR", "",          IDC_DATE_SCROLL, ArrowsStyle,                     82, 20, 8,  12},
    {"STATIC",    "&Time",     -1,              SS_RIGHT,                        10, 38, 20, 12},
    {"EDIT",      "",          IDC_TIME_FIELD,  FieldStyle,                      34, 38, 44, 12},
    {"SCROLLBAR", "",          IDC_TIME_SCROLL, ArrowsStyle,                     82, 38, 8,  12},
    {"BUTTON",    "Ok",        IDOK,            BS_DEFPUSHBUTTON | WS_TABSTOP,   8,  68, 40, 12},
    {"BUTTON",    "Cancel",    IDCANCEL,        BS_PUSHBUTTON | WS_TABSTOP,      57, 68, 40, 12},
};
// clang-format on

} // namespace

const DialogTemplate ScheduleDialogTemplate = {
    .name = "SCHEDULEDLG",
    .caption = "Schedule Transmission",
    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    .x = 40,
    .y = 40,
    .width = 105,
    .height = 89,
    .fontSize = 8,
    .font = "MS Sans Serif",
    .menu = nullptr,
    .items = ScheduleDialogItems,
    .itemCount = std::size(ScheduleDialogItems),
};
