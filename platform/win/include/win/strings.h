// String services of USER and KERNEL: formatting in the manner of
// wsprintf and the lstr family.
#pragma once

#include <cstdarg>

#include "win/types.h"

// Formats as Windows does: %[-][#][0][width][.precision][l](d|i|u|x|X|c|s),
// %% ; without "l" a number argument is 16 bits wide. Output is limited to
// 1024 bytes including the NUL.
INT wsprintf(LPSTR buffer, LPCSTR format, ...);
INT wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
INT lstrcmpi(LPCSTR a, LPCSTR b);
INT lstrcmp(LPCSTR a, LPCSTR b);
INT lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
