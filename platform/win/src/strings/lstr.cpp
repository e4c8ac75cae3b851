// The lstr family of KERNEL: length, copy, append and comparison of
// NUL-terminated text.
//
// lstrcmp compares bytes as unsigned values. lstrcmpi compares without
// regard to case in the ANSI character set (Windows code page 1252): the
// ASCII letters and the accented Latin letters fold to their lower-case
// forms. Both give -1, 0 or 1. A null text counts as empty for lengths and
// comparisons; copying from or to a null text does nothing and gives null.
#include <cstring>

#include "win/strings.h"

namespace {

unsigned char ansiLower(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
        return static_cast<unsigned char>(u + 0x20);
    }
    switch (u) {
    case 0x8A: // S caron
    case 0x8C: // OE ligature
    case 0x8E: // Z caron
        return static_cast<unsigned char>(u + 0x10);
    case 0x9F: // Y diaeresis
        return 0xFF;
    default:
        return u;
    }
}

unsigned char asIs(char c) {
    return static_cast<unsigned char>(c);
}

template <typename Fold> INT compare(LPCSTR a, LPCSTR b, Fold fold) {
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    for (;; ++a, ++b) {
        const unsigned char x = fold(*a);
        const unsigned char y = fold(*b);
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
    return compare(a, b, asIs);
}

INT lstrcmpi(LPCSTR a, LPCSTR b) {
    return compare(a, b, ansiLower);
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
