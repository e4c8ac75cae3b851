// Curses key codes as the platform's keys: the keys a dialog knows, with
// the modifiers that an ESC before them (Alt) or xterm's modified key
// names carry, and the characters they translate to; codes 128 to 255 are
// the ANSI bytes of typed characters.
#include <gtest/gtest.h>

#include "desktops/terminal_desktop.h"

// After the platform's headers: curses defines TRUE and FALSE as macros.
#include <curses.h>

namespace {

namespace ui = platform::ui;
using desktops::TerminalKey;

struct KeyCase {
    int code;
    const char* name;
    bool escaped;
    std::optional<TerminalKey> key;
};

TerminalKey press(WPARAM key, unsigned modifiers, char character = 0) {
    return TerminalKey{false, key, modifiers, character};
}
TerminalKey typed(char character) {
    return TerminalKey{true, 0, ui::NoModifier, character};
}

TEST(TerminalKeys, CursesCodesBecomeThePlatformsKeys) {
    const KeyCase cases[] = {
        {'\t', "^I", false, press(VK_TAB, ui::NoModifier, '\t')},
        {KEY_BTAB, "KEY_BTAB", false, press(VK_TAB, ui::Shift, '\t')},
        {'\r', "^M", false, press(VK_RETURN, ui::NoModifier, '\r')},
        {KEY_ENTER, "KEY_ENTER", false, press(VK_RETURN, ui::NoModifier, '\r')},
        {27, "^[", false, press(VK_ESCAPE, ui::NoModifier, 0x1B)},
        {' ', " ", false, press(VK_SPACE, ui::NoModifier, ' ')},
        {' ', " ", true, press(VK_SPACE, ui::Alt, ' ')},
        {127, "^?", false, press(VK_BACK, ui::NoModifier, 8)},
        {KEY_BACKSPACE, "KEY_BACKSPACE", false, press(VK_BACK, ui::NoModifier, 8)},
        {KEY_DC, "KEY_DC", false, press(VK_DELETE, ui::NoModifier)},
        {KEY_HOME, "KEY_HOME", false, press(VK_HOME, ui::NoModifier)},
        {KEY_SEND, "KEY_SEND", false, press(VK_END, ui::Shift)},
        {KEY_DOWN, "KEY_DOWN", true, press(VK_DOWN, ui::Alt)},
        {KEY_F(1), "KEY_F(1)", false, press(VK_F1, ui::NoModifier)},
        {KEY_F(4), "KEY_F(4)", false, press(VK_F4, ui::NoModifier)},
        {'a', "a", false, typed('a')},
        {'A', "A", false, typed('A')},
        {'&', "&", false, typed('&')},
        {'i', "i", true, press('I', ui::Alt, 'i')},
        {'7', "7", true, press('7', ui::Alt, '7')},
        {22, "^V", false, press('V', ui::Control, 22)},
        // Characters beyond ASCII: typed, or with Alt a key press of no key.
        {0xFC, "M-|", false, typed('\xFC')},
        {0x80, "M-^@", false, typed('\x80')},
        {0xA0, "M- ", false, typed('\xA0')},
        {0xFC, "M-|", true, press(0, ui::Alt, '\xFC')},
        {'&', "&", true, press(0, ui::Alt, '&')},
        // xterm's modified keys, named by curses with the modifiers after
        // the key: 3 Alt, 5 Ctrl, 6 Ctrl+Shift.
        {600, "kDN3", false, press(VK_DOWN, ui::Alt)},
        {601, "kHOM5", false, press(VK_HOME, ui::Control)},
        {602, "kEND6", false, press(VK_END, ui::Control | ui::Shift)},
        {603, "kDC5", false, press(VK_DELETE, ui::Control)},
        {604, "kUP9", false, std::nullopt},
        {605, "kxIN", false, std::nullopt},
        {KEY_RESIZE, "KEY_RESIZE", false, std::nullopt},
        // xterm's modified function keys, beyond F12.
        {KEY_F(20), "KEY_F(20)", false, press(VK_F1 + 7, ui::Shift)},
        {KEY_F(52), "KEY_F(52)", false, press(VK_F4, ui::Alt)},
        {KEY_F(34), "KEY_F(34)", false, press(VK_F10, ui::Control)},
        {KEY_F(61), "KEY_F(61)", false, press(VK_F1, ui::Alt | ui::Shift)},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(desktops::keyFromTerminal(c.code, c.name, c.escaped), c.key)
            << c.name << (c.escaped ? " after ESC" : "");
    }
}

} // namespace
