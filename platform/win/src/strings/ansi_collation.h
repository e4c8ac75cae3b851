// The collation of lstrcmpi and of sorted list and combo boxes, over the
// ANSI character set (Windows code page 1252), as the Windows 3.1 language
// driver for English orders text:
//
//   - punctuation and other symbols (blanks and control characters
//     included) first, among themselves in the order of their codes;
//   - then the digits, with the superscripts beside their digit;
//   - then the letters a to z without regard to case, each accented letter
//     beside its base letter (the ligatures and the sharp s as the two
//     letters they stand for: "ae", "oe", "ss"), thorn after z.
//
// Two texts are compared first by these primary weights alone, so that an
// accent decides only between texts that are otherwise the same ("cote" <
// "côte" < "coter"); then by the accents, the plain letter first. Case
// never decides. Texts that differ only in case compare equal, and so do
// no others.
#pragma once

#include "win/types.h"

namespace platform::strings {

// -1, 0 or 1; a null text counts as empty.
INT collateWithoutCase(LPCSTR a, LPCSTR b);

} // namespace platform::strings
