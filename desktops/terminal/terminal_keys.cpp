// Curses key codes as the platform's keys. Plain printable characters are
// typed (codes 128 to 255 are the ANSI bytes of the characters beyond
// ASCII); everything else is a key press with the character Windows would
// translate it to (Tab, Enter, Esc, Backspace, Space, Ctrl+letter) or none.
// Alt with a character names the key of an ASCII letter or digit only:
// the other characters have no key of their own.
// xterm reports a modified cursor key as "ESC [ 1 ; m X", which curses
// names after the key with m as suffix ("kDN3"): m - 1 holds Shift (1),
// Alt (2) and Ctrl (4); a modified function key as a function key beyond
// F12 (Alt+F4 is F52).
#include <cstring>

#include "desktops/terminal_desktop.h"

// After the platform's headers: curses defines TRUE and FALSE as macros.
#include <curses.h>

namespace desktops {
namespace {

namespace ui = platform::ui;

constexpr int FunctionKeys = 12;

struct KeyCode {
    int code;
    WPARAM key;
    unsigned modifiers;
    char character;
};

const KeyCode keyCodes[] = {
    {'\t', VK_TAB, ui::NoModifier, '\t'},
    {KEY_BTAB, VK_TAB, ui::Shift, '\t'},
    {'\r', VK_RETURN, ui::NoModifier, '\r'},
    {'\n', VK_RETURN, ui::NoModifier, '\r'},
    {KEY_ENTER, VK_RETURN, ui::NoModifier, '\r'},
    {27, VK_ESCAPE, ui::NoModifier, 0x1B},
    {' ', VK_SPACE, ui::NoModifier, ' '},
    {KEY_BACKSPACE, VK_BACK, ui::NoModifier, 8},
    {127, VK_BACK, ui::NoModifier, 8},
    {8, VK_BACK, ui::NoModifier, 8},
    {KEY_UP, VK_UP, ui::NoModifier, 0},
    {KEY_DOWN, VK_DOWN, ui::NoModifier, 0},
    {KEY_LEFT, VK_LEFT, ui::NoModifier, 0},
    {KEY_RIGHT, VK_RIGHT, ui::NoModifier, 0},
    {KEY_HOME, VK_HOME, ui::NoModifier, 0},
    {KEY_END, VK_END, ui::NoModifier, 0},
    {KEY_PPAGE, VK_PRIOR, ui::NoModifier, 0},
    {KEY_NPAGE, VK_NEXT, ui::NoModifier, 0},
    {KEY_IC, VK_INSERT, ui::NoModifier, 0},
    {KEY_DC, VK_DELETE, ui::NoModifier, 0},
    {KEY_SR, VK_UP, ui::Shift, 0},
    {KEY_SF, VK_DOWN, ui::Shift, 0},
    {KEY_SLEFT, VK_LEFT, ui::Shift, 0},
    {KEY_SRIGHT, VK_RIGHT, ui::Shift, 0},
    {KEY_SHOME, VK_HOME, ui::Shift, 0},
    {KEY_SEND, VK_END, ui::Shift, 0},
    {KEY_SPREVIOUS, VK_PRIOR, ui::Shift, 0},
    {KEY_SNEXT, VK_NEXT, ui::Shift, 0},
    {KEY_SIC, VK_INSERT, ui::Shift, 0},
    {KEY_SDC, VK_DELETE, ui::Shift, 0},
};

struct ModifiedKey {
    const char* name;
    WPARAM key;
};

const ModifiedKey modifiedKeys[] = {
    {"kUP", VK_UP},   {"kDN", VK_DOWN},   {"kLFT", VK_LEFT}, {"kRIT", VK_RIGHT}, {"kHOM", VK_HOME},
    {"kEND", VK_END}, {"kPRV", VK_PRIOR}, {"kNXT", VK_NEXT}, {"kIC", VK_INSERT}, {"kDC", VK_DELETE},
};

std::optional<TerminalKey> modifiedKey(const char* name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    for (const ModifiedKey& k : modifiedKeys) {
        const std::size_t length = std::strlen(k.name);
        if (std::strncmp(name, k.name, length) != 0 || std::strlen(name) != length + 1) {
            continue;
        }
        const int suffix = name[length] - '0';
        if (suffix < 2 || suffix > 8) {
            return std::nullopt;
        }
        const unsigned bits = static_cast<unsigned>(suffix - 1);
        const unsigned modifiers = ((bits & 1) != 0 ? unsigned{ui::Shift} : 0U) |
                                   ((bits & 2) != 0 ? unsigned{ui::Alt} : 0U) |
                                   ((bits & 4) != 0 ? unsigned{ui::Control} : 0U);
        return TerminalKey{false, k.key, modifiers, 0};
    }
    return std::nullopt;
}

// The virtual key of an ASCII letter (its capital) or digit; 0 for others.
WPARAM keyOfCharacter(int code) {
    if (code >= 'a' && code <= 'z') {
        return static_cast<WPARAM>(code - 'a' + 'A');
    }
    const bool named = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
    return named ? static_cast<WPARAM>(code) : 0;
}

} // namespace

std::optional<TerminalKey> keyFromTerminal(int code, const char* name, bool escaped) {
    const unsigned alt = escaped ? ui::Alt : ui::NoModifier;
    for (const KeyCode& k : keyCodes) {
        if (k.code == code) {
            return TerminalKey{false, k.key, k.modifiers | alt, k.character};
        }
    }
    if (code >= KEY_F(1) && code <= KEY_F(63)) {
        // xterm numbers its modified function keys on: F13 to F24 with
        // Shift, then Ctrl, Ctrl+Shift, Alt, Alt+Shift (F61 to F63, as far
        // as curses has codes).
        const int index = code - KEY_F(1);
        constexpr unsigned modifiers[] = {ui::NoModifier,          ui::Shift, ui::Control,
                                          ui::Control | ui::Shift, ui::Alt,   ui::Alt | ui::Shift};
        return TerminalKey{false, static_cast<WPARAM>(VK_F1 + index % FunctionKeys),
                           modifiers[index / FunctionKeys] | alt, 0};
    }
    if (code >= 1 && code <= 26) {
        return TerminalKey{false, static_cast<WPARAM>('A' + code - 1), ui::Control | alt,
                           static_cast<char>(code)};
    }
    if ((code > ' ' && code < 127) || (code >= 128 && code <= 255)) {
        const char c = static_cast<char>(code);
        if (!escaped) {
            return TerminalKey{true, 0, ui::NoModifier, c};
        }
        return TerminalKey{false, keyOfCharacter(code), ui::Alt, c};
    }
    if (auto key = modifiedKey(name)) {
        key->modifiers |= alt;
        return key;
    }
    return std::nullopt;
}

} // namespace desktops
