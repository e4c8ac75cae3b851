// Word breaking on the cell grid; see platform/cell_text.h.
#include "platform/cell_text.h"

#include <algorithm>

namespace platform::cells {
namespace {

void breakParagraph(std::string rest, std::size_t width, std::vector<std::string>& lines) {
    while (rest.size() > width) {
        std::size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut == 0) {
            cut = width;
        }
        lines.push_back(rest.substr(0, cut));
        rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
}

} // namespace

std::vector<std::string> wrapWords(const std::string& text, int width) {
    const auto room = static_cast<std::size_t>(std::max(1, width));
    std::vector<std::string> lines;
    std::string paragraph;
    for (char c : text) {
        if (c == '\n') {
            breakParagraph(paragraph, room, lines);
            paragraph.clear();
        } else if (c != '\r') {
            paragraph += c;
        }
    }
    // A text that ends in a line feed ends there, with no empty line after.
    if (!paragraph.empty() || lines.empty()) {
        breakParagraph(paragraph, room, lines);
    }
    return lines;
}

} // namespace platform::cells
