// Pieces of the script desktop shared between its files: reading lines,
// naming keys, finding controls, and the words of error messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktops/script_desktop.h"

namespace desktops::script {

// Splits one line into words; quoted texts become one word each. False
// with the reason when a quote is not closed or an escape is unknown.
bool splitLine(const std::string& text, std::vector<std::string>& words, std::string& error);

struct KeyPress {
    WPARAM key;
    unsigned modifiers;
    char character;
};
// "Enter", "Shift+Tab", "Alt+Down", "F1", "Ctrl+Insert", "a" ...
std::optional<KeyPress> parseKey(const std::string& name);

std::optional<INT> parseId(const std::string& word);
std::optional<bool> parseBool(const std::string& word);
std::string quoted(const std::string& text);
std::string quotedList(const std::vector<std::string>& texts);
// "found" and the words of a line from `first` on, as written (texts in
// quotes); "found nothing" when the line ends before them.
std::string foundFrom(const std::vector<std::string>& words, std::size_t first);

} // namespace desktops::script
