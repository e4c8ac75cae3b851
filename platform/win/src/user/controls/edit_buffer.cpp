// Editing of a field's text; see edit_buffer.h.
#include "edit_buffer.h"

#include <algorithm>

namespace user {

void EditBuffer::setText(const std::string& text) {
    text_ = text;
    anchor_ = caret_ = 0;
}

void EditBuffer::select(std::size_t start, std::size_t end) {
    anchor_ = std::min(start, text_.size());
    caret_ = std::min(end, text_.size());
}

void EditBuffer::moveCaret(std::size_t position, bool extend) {
    caret_ = std::min(position, text_.size());
    if (!extend) {
        anchor_ = caret_;
    }
}

std::string EditBuffer::selectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

bool EditBuffer::deleteSelection() {
    if (!hasSelection()) {
        return false;
    }
    const std::size_t start = selectionStart();
    text_.erase(start, selectionEnd() - start);
    anchor_ = caret_ = start;
    return true;
}

bool EditBuffer::insert(const std::string& typed, std::size_t room, bool& refused) {
    refused = false;
    const std::size_t kept = text_.size() - (selectionEnd() - selectionStart());
    const std::size_t allowed = std::min(limit_, room);
    std::size_t fits = allowed > kept ? allowed - kept : 0;
    std::string piece = typed.substr(0, std::min(fits, typed.size()));
    // A line break is one unit: never keep half of it.
    if (piece.size() < typed.size() && !piece.empty() && piece.back() == '\r') {
        piece.pop_back();
    }
    if (piece.size() < typed.size()) {
        refused = true;
    }
    if (piece.empty()) {
        return false;
    }
    deleteSelection();
    text_.insert(caret_, piece);
    caret_ += piece.size();
    anchor_ = caret_;
    return true;
}

bool EditBuffer::deleteBackward() {
    if (deleteSelection()) {
        return true;
    }
    if (caret_ == 0) {
        return false;
    }
    std::size_t from = caret_ - 1;
    if (from > 0 && text_.compare(from - 1, 2, "\r\n") == 0) {
        --from;
    }
    text_.erase(from, caret_ - from);
    anchor_ = caret_ = from;
    return true;
}

bool EditBuffer::deleteForward() {
    if (deleteSelection()) {
        return true;
    }
    if (caret_ >= text_.size()) {
        return false;
    }
    const std::size_t count = text_.compare(caret_, 2, "\r\n") == 0 ? 2 : 1;
    text_.erase(caret_, count);
    return true;
}

std::vector<WrappedLine> wrapLines(const std::string& text, std::size_t width) {
    std::vector<WrappedLine> lines;
    width = std::max<std::size_t>(width, 1);
    std::size_t paragraph = 0;
    while (true) {
        std::size_t end = text.find("\r\n", paragraph);
        const bool last = end == std::string::npos;
        if (last) {
            end = text.size();
        }
        std::size_t start = paragraph;
        while (end - start > width) {
            std::size_t cut = start + width;
            // Blanks at the end of a line stay on it, so a line may break
            // after the blank that follows a full line of text.
            std::size_t blank = text.rfind(' ', cut);
            if (blank != std::string::npos && blank >= start && blank + 1 > start) {
                cut = blank + 1;
            }
            lines.push_back({start, cut - start, true});
            start = cut;
        }
        lines.push_back({start, end - start, false});
        if (last) {
            break;
        }
        paragraph = end + 2;
    }
    return lines;
}

std::string withoutSoftBreaks(const std::string& text) {
    std::string whole;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\r\r\n") == 0) {
            i += 2;
        } else {
            whole += text[i];
        }
    }
    return whole;
}

} // namespace user
