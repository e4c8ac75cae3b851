// The text of an edit field with its selection and character limit, shared
// by edit controls and the edit part of combo boxes.
//
// Invariants: anchor and caret lie within the text; the selection is the
// range between them; the user's editing never makes the text longer than
// the limit (text set by message may be longer, as on Windows).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace user {

class EditBuffer {
  public:
    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::size_t limit() const { return limit_; }

    void setText(const std::string& text); // caret to the start, nothing selected
    void setLimit(std::size_t limit) { limit_ = limit; }
    // Selection by message: end past the text means to its end.
    void select(std::size_t start, std::size_t end);
    // Caret moves; with extend the anchor stays, so the selection grows.
    void moveCaret(std::size_t position, bool extend);

    // The user's editing. Each returns whether the text changed; `refused`
    // is set when text did not fit within the limit or `room`.
    bool insert(const std::string& typed, std::size_t room, bool& refused);
    bool deleteBackward();
    bool deleteForward();
    std::string selectedText() const;
    bool deleteSelection();

  private:
    std::string text_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::size_t limit_ = 30000;
};

// A line of a multi-line field as it is shown: where it starts in the text,
// how many characters it shows, and whether it ends in a soft break (the
// field wrapped it) rather than at a CR LF or the end of the text.
struct WrappedLine {
    std::size_t start;
    std::size_t length;
    bool soft;
};

// Breaks text into lines of at most `width` characters: at CR LF, else
// after the last blank that fits, else (a word longer than the line) at the
// width itself.
std::vector<WrappedLine> wrapLines(const std::string& text, std::size_t width);

// The first column a single-line field `width` cells wide shows, as it
// scrolls sideways just enough to keep the caret (at `caretColumn`) in view.
constexpr std::size_t firstShownColumn(std::size_t caretColumn, std::size_t width) {
    return caretColumn >= width ? caretColumn - width + 1 : 0;
}

// A text whose soft breaks were marked (CR CR LF, as EM_FMTLINES reads it
// back) made whole again: the marks are not part of the text, since the
// field wraps by its own width.
std::string withoutSoftBreaks(const std::string& text);

} // namespace user
