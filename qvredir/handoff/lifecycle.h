// The library's initialisation routine, called by the module loader once
// the local heap is set up.
#pragma once

#include "win/types.h"

INT LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
