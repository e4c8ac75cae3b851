// Control IDs of the Schedule Transmission dialog (template SCHEDULEDLG)
// and of the Coverpage Text dialog (template COVERDLG) with its menu 101.
#pragma once

#include "win/types.h"

enum ScheduleDialogControl : INT {
    IDC_DATE_FIELD = 601,
    IDC_DATE_SCROLL = 602,
    IDC_TIME_FIELD = 603,
    IDC_TIME_SCROLL = 604,
};

enum CoverDialogControl : INT {
    IDC_COVER_TEXT = 700,
    IDC_RECALL_MESSAGE = 701,
    IDM_COVER_COPY = 702,
    IDM_COVER_CUT = 703,
    IDM_COVER_PASTE = 704,
};

// The menu bar of the Coverpage Text dialog.
constexpr WORD CoverMenuId = 101;
