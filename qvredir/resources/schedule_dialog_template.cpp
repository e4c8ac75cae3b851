// Template SCHEDULEDLG: the Schedule Transmission dialog. Each field has a
// small scroll bar beside it whose arrows step the field; the fields and
// the buttons are the tab stops.
#include <iterator>

#include "dialogs/schedule_cover/schedule_dialog_ids.h"
#include "resources/module_resources.h"
#include "win/user.h"

namespace {

constexpr DWORD FieldStyle = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD ArrowsStyle = SBS_VERT;

// clang-format off
const DialogItemTemplate ScheduleDialogItems[] = {
    // class        text                  id               style                            x   y   cx  cy
    {"BUTTON",    "Schedule",           -1,              BS_GROUPBOX,                     6,  4,  93, 56},
    {"STATIC",    "&Date",              -1,              SS_RIGHT,                        10, 22, 24, 12},
    {"EDIT",      "",                   IDC_DATE_FIELD,  FieldStyle,                      38, 22, 44, 12},
    {"SCROLLBAR", "",                   IDC_DATE_SCROLL, ArrowsStyle,                     84, 14, 4,  20},
    {"STATIC",    "&Time",              -1,              SS_RIGHT,                        10, 46, 24, 12},
    {"EDIT",      "",                   IDC_TIME_FIELD,  FieldStyle,                      38, 46, 44, 12},
    {"SCROLLBAR", "",                   IDC_TIME_SCROLL, ArrowsStyle,                     84, 38, 4,  20},
    {"BUTTON",    "Ok",                 IDOK,            BS_DEFPUSHBUTTON | WS_TABSTOP,   8,  68, 40, 12},
    {"BUTTON",    "Cancel",             IDCANCEL,        BS_PUSHBUTTON | WS_TABSTOP,      57, 68, 40, 12},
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
