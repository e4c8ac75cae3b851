// String services of USER and KERNEL: formatting in the manner of
// wsprintf and the lstr family.
#pragma once

#include <cstdarg>

#include "win/export.h"
#include "win/types.h"

// Formats as Windows does: %[-][#][0][width][.precision][l](d|i|u|x|X|c|s),
// %% ; without "l" a number argument is 16 bits wide. Output is limited to
// 1024 bytes including the NUL.
QVWIN_EXPORT INT wsprintf(LPSTR buffer, LPCSTR format, ...);
QVWIN_EXPORT INT wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
QVWIN_EXPORT INT lstrcmpi(LPCSTR a, LPCSTR b);
QVWIN_EXPORT INT lstrcmp(LPCSTR a, LPCSTR b);
QVWIN_EXPORT INT lstrlen(LPCSTR text);
QVWIN_EXPORT LPSTR lstrcpy(LPSTR destination, LPCSTR source);
QVWIN_EXPORT LPSTR lstrcat(LPSTR destination, LPCSTR source);
