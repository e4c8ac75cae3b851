// The Schedule Transmission dialog: the date and the time at which the fax
// server is to send the fax, left in ScheduledTime for the addressing
// dialog's schedule command.
//
// The two fields are not typed into. Up and Down (or the small scroll bar
// beside a field) step the date by a day and the time by five minutes,
// Home returns a field to the present, Tab and Shift+Tab move on, Enter
// and Esc close the dialog. Only a moment later than the opening of the
// dialog is kept on OK; anything else, and Cancel, schedule the fax for
// the moment of closing.
#pragma once

#include "qvredir/qvredir.h"
#include "win/user.h"

extern "C" {
// Dialog procedure of SCHEDULEDLG: ends with 1 on OK, 2 on Cancel.
QVREDIR_EXPORT BOOL FNSCHEDULEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Window procedures of the date field (601) and the time field (603),
// found by the dialog as "fnDateProc" and "fnTimeProc".
QVREDIR_EXPORT LRESULT FNDATEPROC(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
QVREDIR_EXPORT LRESULT FNTIMEPROC(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
}
