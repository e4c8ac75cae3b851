// The ANSI collation; see ansi_collation.h. Each byte has one or two
// collation elements (two for the ligatures and the sharp s); an element
// is a primary weight (its class, then its place in the class) and an
// accent weight (0 for a plain letter or digit, else the code of the small
// accented letter, so accented forms of one letter follow the plain one in
// the order of their codes).
#include "ansi_collation.h"

#include <array>
#include <cstdint>

namespace platform::strings {
namespace {

// The classes of primary weights, in their order; 0 ends a text.
constexpr std::uint16_t Symbol = 0x100;
constexpr std::uint16_t Digit = 0x200;
constexpr std::uint16_t Letter = 0x300;
constexpr std::uint16_t Thorn = Letter + 26; // the letter after z

struct Element {
    std::uint16_t primary = 0;
    std::uint8_t accent = 0;
};

struct Weights {
    Element first;
    Element second; // primary 0: none
};

constexpr Element letter(char base, unsigned char accent = 0) {
    return {static_cast<std::uint16_t>(Letter + (base - 'a')), accent};
}
constexpr Element digit(int value, unsigned char accent = 0) {
    return {static_cast<std::uint16_t>(Digit + value), accent};
}

// The small letter of a capital of the upper half; other bytes as they are.
constexpr unsigned char smallOf(unsigned char c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
    case 0x8A: // S caron
    case 0x8C: // OE ligature
    case 0x8E: // Z caron
        return static_cast<unsigned char>(c + 0x10);
    case 0x9F: // Y diaeresis
        return 0xFF;
    default:
        return c;
    }
}

// The base letter of a small accented letter of the upper half; 0 for none.
constexpr char baseOf(unsigned char small) {
    if (small >= 0xE0 && small <= 0xE5) {
        return 'a';
    }
    if (small >= 0xE8 && small <= 0xEB) {
        return 'e';
    }
    if (small >= 0xEC && small <= 0xEF) {
        return 'i';
    }
    if ((small >= 0xF2 && small <= 0xF6) || small == 0xF8) {
        return 'o';
    }
    if (small >= 0xF9 && small <= 0xFC) {
        return 'u';
    }
    switch (small) {
    case 0x83: // f with hook
        return 'f';
    case 0x9A: // s caron
        return 's';
    case 0x9E: // z caron
        return 'z';
    case 0xAA: // feminine ordinal
        return 'a';
    case 0xBA: // masculine ordinal
        return 'o';
    case 0xE7: // c cedilla
        return 'c';
    case 0xF0: // eth
        return 'd';
    case 0xF1: // n tilde
        return 'n';
    case 0xFD: // y acute
    case 0xFF: // y diaeresis
        return 'y';
    default:
        return 0;
    }
}

constexpr Weights weightsOf(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return {digit(c - '0'), {}};
    }
    if (c >= 'a' && c <= 'z') {
        return {letter(static_cast<char>(c)), {}};
    }
    if (c >= 'A' && c <= 'Z') {
        return {letter(static_cast<char>(c - 'A' + 'a')), {}};
    }
    const unsigned char small = smallOf(c);
    switch (small) {
    case 0xB9: // superscript one
        return {digit(1, small), {}};
    case 0xB2: // superscript two
        return {digit(2, small), {}};
    case 0xB3: // superscript three
        return {digit(3, small), {}};
    case 0x9C: // oe ligature
        return {letter('o', small), letter('e')};
    case 0xE6: // ae ligature
        return {letter('a', small), letter('e')};
    case 0xDF: // sharp s
        return {letter('s', small), letter('s')};
    case 0xFE: // thorn
        return {{Thorn, 0}, {}};
    default:
        break;
    }
    if (const char base = baseOf(small); base != 0) {
        return {letter(base, small), {}};
    }
    return {{static_cast<std::uint16_t>(Symbol + c), 0}, {}};
}

constexpr std::array<Weights, 256> weights = [] {
    std::array<Weights, 256> table{};
    for (int c = 1; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] = weightsOf(static_cast<unsigned char>(c));
    }
    return table;
}();

// The collation elements of a text, one after the other; an element with
// primary weight 0 at its end.
class Elements {
  public:
    explicit Elements(LPCSTR text) : at_(text != nullptr ? text : "") {}

    Element next() {
        if (pending_.primary != 0) {
            const Element element = pending_;
            pending_ = {};
            return element;
        }
        if (*at_ == '\0') {
            return {};
        }
        const Weights& w = weights[static_cast<unsigned char>(*at_++)];
        pending_ = w.second;
        return w.first;
    }

  private:
    LPCSTR at_;
    Element pending_;
};

} // namespace

INT collateWithoutCase(LPCSTR a, LPCSTR b) {
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    // The bytes the two texts begin with alike give both the same
    // elements, with no accent to decide between them, and leave no
    // element pending: the comparison starts behind them. The lines of a
    // sorted list share long beginnings with their neighbours.
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    Elements x(a);
    Elements y(b);
    INT byAccents = 0; // the first accent that differs, should the letters agree
    while (true) {
        const Element p = x.next();
        const Element q = y.next();
        if (p.primary != q.primary) {
            return p.primary < q.primary ? -1 : 1;
        }
        if (p.primary == 0) {
            return byAccents;
        }
        if (byAccents == 0 && p.accent != q.accent) {
            byAccents = p.accent < q.accent ? -1 : 1;
        }
    }
}

} // namespace platform::strings
