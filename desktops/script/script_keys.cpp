// Key names of the script: modifiers joined with "+" ("Shift+Tab",
// "Ctrl+Insert", "Alt+Down", "Alt+F4"), then a named key, F1 to F12 or a
// single character; "Alt" alone is the Alt key pressed and let go.
#include <cctype>
#include <cstring>

#include "script_internal.h"

namespace desktops::script {
namespace {

struct NamedKey {
    const char* name;
    WPARAM key;
    char character;
};

constexpr NamedKey namedKeys[] = {
    {"Enter", VK_RETURN, '\r'}, {"Esc", VK_ESCAPE, 0x1B}, {"Tab", VK_TAB, '\t'},
    {"Backspace", VK_BACK, 8},  {"Space", VK_SPACE, ' '}, {"Up", VK_UP, 0},
    {"Down", VK_DOWN, 0},       {"Left", VK_LEFT, 0},     {"Right", VK_RIGHT, 0},
    {"Home", VK_HOME, 0},       {"End", VK_END, 0},       {"PgUp", VK_PRIOR, 0},
    {"PgDn", VK_NEXT, 0},       {"Insert", VK_INSERT, 0}, {"Delete", VK_DELETE, 0},
};

// "F1" to "F12".
std::optional<WPARAM> functionKey(const std::string& name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') {
        return std::nullopt;
    }
    int number = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            return std::nullopt;
        }
        number = number * 10 + (name[i] - '0');
    }
    if (number < 1 || number > 12 || name[1] == '0') {
        return std::nullopt;
    }
    return static_cast<WPARAM>(VK_F1 + number - 1);
}

} // namespace

std::optional<KeyPress> parseKey(const std::string& name) {
    KeyPress press{0, platform::ui::NoModifier, 0};
    std::string rest = name;
    while (true) {
        const std::size_t plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 >= rest.size()) {
            break;
        }
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "Shift") {
            press.modifiers |= platform::ui::Shift;
        } else if (modifier == "Ctrl") {
            press.modifiers |= platform::ui::Control;
        } else if (modifier == "Alt") {
            press.modifiers |= platform::ui::Alt;
        } else {
            return std::nullopt;
        }
        rest = rest.substr(plus + 1);
    }
    if (rest == "Alt" && press.modifiers == platform::ui::NoModifier) {
        // Alt pressed and let go alone, as for the menu bar.
        return KeyPress{VK_MENU, platform::ui::Alt, 0};
    }
    if (const auto function = functionKey(rest)) {
        press.key = *function;
        return press;
    }
    for (const NamedKey& k : namedKeys) {
        if (rest == k.name) {
            press.key = k.key;
            press.character = k.character;
            if ((press.modifiers & platform::ui::Control) != 0 && k.key != VK_RETURN) {
                press.character = 0;
            }
            return press;
        }
    }
    if (rest.size() != 1 || !std::isalnum(static_cast<unsigned char>(rest[0]))) {
        return std::nullopt;
    }
    const char c = rest[0];
    press.key = static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(c)));
    if ((press.modifiers & platform::ui::Control) != 0) {
        press.character =
            std::isalpha(static_cast<unsigned char>(c))
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)) - 'A' + 1)
                : 0;
    } else if ((press.modifiers & platform::ui::Shift) != 0) {
        press.character = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
        press.character = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return press;
}

} // namespace desktops::script
