// A grid of character cells; see cell_renderer.h.
#include "desktops/cell_renderer.h"

#include <algorithm>

namespace desktops {

void CellGrid::put(int x, int y, char character, std::uint8_t attributes) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // A control character (a CR or a tab a text may hold) would move a
    // terminal's cursor and break a dump's lines: it shows as "?".
    const auto code = static_cast<unsigned char>(character);
    const char shown = code < ' ' || code == 0x7F ? '?' : character;
    cells_[static_cast<std::size_t>(y * width_ + x)] =
        Cell{shown, attributes, target_, background_};
}

void CellGrid::addAttributes(int x, int y, std::uint8_t attributes) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        cells_[static_cast<std::size_t>(y * width_ + x)].attributes |= attributes;
    }
}

void CellGrid::place(int x, int y, const Cell& cell) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        cells_[static_cast<std::size_t>(y * width_ + x)] = cell;
    }
}

void CellGrid::shade(int x, int y, int width, int height) {
    for (int row = std::max(0, y); row < std::min(height_, y + height); ++row) {
        for (int column = std::max(0, x); column < std::min(width_, x + width); ++column) {
            cells_[static_cast<std::size_t>(row * width_ + column)].background = background_;
        }
    }
}

void CellGrid::claim(int x, int y, int width, int height) {
    for (int row = std::max(0, y); row < std::min(height_, y + height); ++row) {
        for (int column = std::max(0, x); column < std::min(width_, x + width); ++column) {
            cells_[static_cast<std::size_t>(row * width_ + column)].target = target_;
        }
    }
}

void CellGrid::write(int x, int y, const std::string& text, int room, std::uint8_t attributes) {
    const int count = std::min<int>(room, static_cast<int>(text.size()));
    for (int i = 0; i < count; ++i) {
        put(x + i, y, text[static_cast<std::size_t>(i)], attributes);
    }
}

void CellGrid::clear() {
    cells_.assign(cells_.size(), Cell{});
    target_ = CellTarget{};
    background_ = WhiteBackground;
}

std::string CellGrid::text() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
        std::string row;
        for (int x = 0; x < width_; ++x) {
            row += at(x, y).character;
        }
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    std::size_t first = 0;
    while (first < rows.size() && rows[first].empty()) {
        ++first;
    }
    std::size_t last = rows.size();
    while (last > first && rows[last - 1].empty()) {
        --last;
    }
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        out += rows[i] + "\n";
    }
    return out;
}

} // namespace desktops
