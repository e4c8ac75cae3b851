// The terminal's help window; see terminal_help.h.
#include "terminal_help.h"

#include <algorithm>

#include "platform/cell_geometry.h"
#include "platform/cell_text.h"

namespace desktops {
namespace {

namespace cells = platform::cells;
namespace ui = platform::ui;

constexpr int WidestWindow = 78;
constexpr int WheelLines = 3;
constexpr const char* CloseButton = "[ Close ]";
constexpr const char* ContentsButton = "[ Contents ]";
constexpr const char* ScrollKeys = "Up, Down, PgUp, PgDn: scroll";
// Columns of the box that are no text: the borders, a blank on either side
// and the scroll bar on the right.
constexpr int FrameColumns = 5;
// Rows of the box that are no text: the borders and the row of buttons.
constexpr int FrameRows = 3;

} // namespace

HelpWindow::HelpWindow(const ui::HelpRequest& request) : file_(request.file) {
    show(request);
}

void HelpWindow::show(const ui::HelpRequest& request) {
    showsContents_ = request.command != HELP_CONTEXT;
    std::string error;
    if (const auto help = ui::readHelp(request, error)) {
        title_ = help->title;
        text_ = help->lines;
    } else {
        title_ = "Help";
        text_ = {error};
    }
    first_ = 0;
    fit(screen_);
}

void HelpWindow::fit(CellSize size) {
    screen_ = size;
    const int width = std::max(1, box().width - FrameColumns);
    wrapped_.clear();
    for (const std::string& line : text_) {
        // A line that starts with a blank is a line of a table: it stands
        // as it is, cut at the window's edge rather than broken.
        if (!line.empty() && line.front() == ' ') {
            wrapped_.push_back(line.substr(0, static_cast<std::size_t>(width)));
            continue;
        }
        for (const std::string& part : cells::wrapWords(line, width)) {
            wrapped_.push_back(part);
        }
    }
    first_ = std::clamp(first_, 0, lastFirstLine());
}

CellBox HelpWindow::box() const {
    const int width = std::min(WidestWindow, std::max(1, screen_.width - 2));
    const int room = std::max(1, screen_.height - 2 - FrameRows);
    const int rows = std::clamp(static_cast<int>(wrapped_.size()), 1, room);
    const int height = rows + FrameRows;
    return {std::max(0, (screen_.width - width) / 2), std::max(0, (screen_.height - height) / 2),
            width, height};
}

int HelpWindow::textRows() const {
    return std::max(1, box().height - FrameRows);
}

int HelpWindow::lastFirstLine() const {
    return std::max(0, static_cast<int>(wrapped_.size()) - textRows());
}

void HelpWindow::scrollBy(int lines) {
    first_ = std::clamp(first_ + lines, 0, lastFirstLine());
}

void HelpWindow::draw(CellGrid& screen) const {
    const CellBox b = box();
    screen.aim({});
    screen.paint(WhiteBackground);
    for (int y = b.y; y < b.y + b.height; ++y) {
        screen.write(b.x, y, std::string(static_cast<std::size_t>(b.width), ' '), b.width);
    }
    drawBox(screen, b);
    const std::string caption = " Help: " + title_ + " ";
    const int captionRoom = b.width - 2;
    screen.write(b.x + 1 + std::max(0, (captionRoom - static_cast<int>(caption.size())) / 2), b.y,
                 caption, captionRoom);
    const int rows = textRows();
    const int textWidth = b.width - FrameColumns;
    for (int row = 0; row < rows; ++row) {
        const auto line = static_cast<std::size_t>(first_ + row);
        if (line < wrapped_.size()) {
            screen.write(b.x + 2, b.y + 1 + row, wrapped_[line], textWidth);
        }
    }
    if (lastFirstLine() > 0) {
        const int thumb = cells::thumbRow(rows, first_, lastFirstLine());
        for (int row = 0; row < rows; ++row) {
            const char shown = row == 0 ? '^' : row == rows - 1 ? 'v' : row == thumb ? '#' : '|';
            screen.put(b.x + b.width - 2, b.y + 1 + row, shown);
        }
    }
    const int buttons = b.y + b.height - 2;
    std::string row = CloseButton;
    if (!showsContents_) {
        row += std::string("  ") + ContentsButton;
    }
    const int keysAt = b.width - 3 - static_cast<int>(std::string(ScrollKeys).size());
    if (lastFirstLine() > 0 && keysAt > static_cast<int>(row.size()) + 2) {
        row.resize(static_cast<std::size_t>(keysAt), ' ');
        row += ScrollKeys;
    }
    screen.write(b.x + 2, buttons, row, b.width - 3);
}

HelpOutcome HelpWindow::key(const TerminalKey& key) {
    if (key.typed) {
        if ((key.character == 'c' || key.character == 'C') && !showsContents_) {
            show({file_, HELP_INDEX, 0});
            return HelpOutcome::Kept;
        }
        return HelpOutcome::Unknown;
    }
    const bool plain = key.modifiers == ui::NoModifier;
    const int page = std::max(1, textRows() - 1);
    if (plain) {
        switch (key.key) {
        case VK_UP:
            scrollBy(-1);
            return HelpOutcome::Kept;
        case VK_DOWN:
            scrollBy(1);
            return HelpOutcome::Kept;
        case VK_PRIOR:
            scrollBy(-page);
            return HelpOutcome::Kept;
        case VK_NEXT:
            scrollBy(page);
            return HelpOutcome::Kept;
        case VK_HOME:
            first_ = 0;
            return HelpOutcome::Kept;
        case VK_END:
            first_ = lastFirstLine();
            return HelpOutcome::Kept;
        case VK_ESCAPE:
        case VK_RETURN:
            return HelpOutcome::Closed;
        default:
            break;
        }
    }
    const bool altF4 = key.key == VK_F4 && key.modifiers == ui::Alt;
    return altF4 ? HelpOutcome::Closed : HelpOutcome::Unknown;
}

HelpOutcome HelpWindow::click(int x, int y) {
    const CellBox b = box();
    if (x < b.x || y < b.y || x >= b.x + b.width || y >= b.y + b.height) {
        return HelpOutcome::Closed; // beside the window
    }
    const int buttons = b.y + b.height - 2;
    const int closeEnd = b.x + 2 + static_cast<int>(std::string(CloseButton).size());
    const int contentsAt = closeEnd + 2;
    const int contentsEnd = contentsAt + static_cast<int>(std::string(ContentsButton).size());
    if (y == buttons && x >= b.x + 2 && x < closeEnd) {
        return HelpOutcome::Closed;
    }
    if (y == buttons && !showsContents_ && x >= contentsAt && x < contentsEnd) {
        show({file_, HELP_INDEX, 0});
        return HelpOutcome::Kept;
    }
    const int row = y - b.y - 1;
    if (x == b.x + b.width - 2 && lastFirstLine() > 0 && row >= 0 && row < textRows()) {
        const int page = std::max(1, textRows() - 1);
        switch (cells::scrollActionAt(textRows(), row,
                                      cells::thumbRow(textRows(), first_, lastFirstLine()))) {
        case cells::ScrollAction::LineUp:
            scrollBy(-1);
            break;
        case cells::ScrollAction::LineDown:
            scrollBy(1);
            break;
        case cells::ScrollAction::PageUp:
            scrollBy(-page);
            break;
        case cells::ScrollAction::PageDown:
            scrollBy(page);
            break;
        case cells::ScrollAction::None:
            break;
        }
    }
    return HelpOutcome::Kept;
}

void HelpWindow::wheel(bool down) {
    scrollBy(down ? WheelLines : -WheelLines);
}

} // namespace desktops
