// The lstr family of KERNEL: length, copy, append and comparison of
// NUL-terminated text.
//
// lstrcmp compares bytes as unsigned values. lstrcmpi orders by the ANSI
// collation without regard to case (see ansi_collation.h): symbols, then
// digits, then letters, accented letters beside their base letter. Both
// give -1, 0 or 1. A null text counts as empty for lengths and
// comparisons; copying from or to a null text does nothing and gives null.
#include <cstring>

#include "ansi_collation.h"
#include "win/strings.h"

namespace {

INT compareBytes(LPCSTR a, LPCSTR b) {
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    for (;; ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        if (x == 0) {
            return 0;
        }
    }
}

} // namespace

INT lstrcmp(LPCSTR a, LPCSTR b) {
    return compareBytes(a, b);
}

INT lstrcmpi(LPCSTR a, LPCSTR b) {
    return platform::strings::collateWithoutCase(a, b);
}

// The length is a 16-bit result, as texts of this platform are short.
INT lstrlen(LPCSTR text) {
    return text != nullptr ? static_cast<INT>(std::strlen(text)) : 0;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
    if (destination == nullptr || source == nullptr) {
        return nullptr;
    }
    return std::strcpy(destination, source);
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
    if (destination == nullptr || source == nullptr) {
        return nullptr;
    }
    return std::strcat(destination, source);
}
