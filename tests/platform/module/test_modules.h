// Built-in modules for the loader tests. Each records its initialisation
// and exit in `moduleEvents`:
//   "init NAME heap=N locked" (locked: its data segment was locked when it
//   started), "wep NAME 0".
// TESTMOD      8 KB local heap, unlocks its data segment; WEP (1),
//              FNDATEPROC (2), NOPROC (3, no procedure); strings 100-102,
//              dialog "FAXDLG", icon 102
// NOHEAP       no local heap; exit routine in its definition, not exported
// FAILINIT     imports TESTMOD; its initialisation fails
// DEPENDENT    imports TESTMOD and NOHEAP
// BADIMPORT    imports a module that does not exist
// CYCLEA       imports CYCLEB, which imports CYCLEA
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

extern std::vector<std::string> moduleEvents;

void registerTestModules();

INT testDateProc();

// The data of TESTMOD's dialog and icon resources.
extern const int testDialogTemplate;
extern const int testIcon;
