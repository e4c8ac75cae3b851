// A module "USERTEST" holding a test dialog with every kind of control, a
// nested dialog, a tall dialog, a menu bar, an icon, a message filter and a subclass
// procedure: what the library's dialogs use, in one place. The dialog's
// procedure logs each notification it gets, so tests can check exactly
// which arrive.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace testdialog {

// Loads the module (registering it first); its instance handle.
HINSTANCE load();
// Runs "TestDlg" modally with no owner; the result of DialogBox.
INT run(HINSTANCE module);
// Runs "TallDlg" (taller than 24 rows: fields 201 at its top and 203 at its
// bottom, list 202 of 40 lines between them; command 110 opens the nested
// dialog over it) modally with no owner.
INT runTall(HINSTANCE module);

// "LBN_SELCHANGE 105", "LBN_DBLCLK 105", "CBN_EDITCHANGE 107", "EN_CHANGE 101", ... in order.
extern std::vector<std::string> notifications;
// Whether the filter was removed again when the dialog went.
extern bool filterRemoved;

} // namespace testdialog
