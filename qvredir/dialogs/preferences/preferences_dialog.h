// The Preferences dialog, where the user sets the defaults of every fax
// job and picks the preferred fax queue, and the About box.
//
// Preferences and their settings ([QVRedir] of quovel.ini):
//   &Force Connection           RedirectOff      1: the printer port is not
//                                                captured to the fax queue
//   &Always Include Coverpage   DefaultCover     the cover page starts included
//   &Save All Coverpages        AutoSave         cover texts are saved as
//                                                numbered message files
//   Use Person Name in Fax      SendToPerson     UsePersonName
//   &High Priority              DefaultPriority  HighPriority (shown only to
//                                                a user who may edit the
//                                                current phonebook)
//   &Preferred Fax Queue        FaxQueue         "SERVER/QUEUE"
#pragma once

#include "qvredir/qvredir.h"
#include "win/user.h"

extern "C" {
// Dialog procedure of PREFERENCESDLG: ends with 1 on Ok, 2 on Cancel.
QVREDIR_EXPORT BOOL FNPREFERENCESDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog procedure of ABOUTDLG: ends with 2.
QVREDIR_EXPORT BOOL FNABOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
