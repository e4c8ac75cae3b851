// Edit controls, single-line and multi-line.
//
// Single-line: the text scrolls sideways only with ES_AUTOHSCROLL; without
// it the text may not grow beyond the field's width. EN_CHANGE follows
// every change of the text, by the user or by WM_SETTEXT.
// Multi-line: lines wrap at the field's width (less its scroll bar), CR LF
// is a hard break; EN_CHANGE follows the user's changes only. With
// EM_FMTLINES TRUE, the text read back marks each soft break as CR CR LF;
// such marks in a text set by WM_SETTEXT are taken out, as the field
// wraps by its own width. With WS_VSCROLL its scroll bar's arrows scroll
// a line, the bar above or below the thumb a page.
// A multi-line field takes a typed tab as a character (it is typed only
// where the field keeps every key), shown as one blank, and Ctrl+Enter as a
// new line (Enter alone is the dialog's). Esc that reaches a multi-line
// field of a dialog (one that keeps every key) cancels the dialog, as Esc
// does elsewhere in it.
// Both: EM_LIMITTEXT caps the user's typing and pasting, and typing past it
// beeps; WM_CUT, WM_COPY, WM_PASTE and WM_CLEAR work on the clipboard.
#include <algorithm>
#include <cstring>

#include "../dialog_state.h"
#include "../user_internal.h"
#include "builtin_classes.h"
#include "edit_buffer.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"
#include "platform/diagnostics.h"

namespace user {
using namespace platform::cells;
namespace {

constexpr std::size_t NoLimit = 0xFFFF;

class Edit final : public Control {
  public:
    explicit Edit(Window& window) : Control(window.handle), window_(window) {
        buffer_.setText(window.text);
        window_.text.clear();
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                   (wantsKey(reinterpret_cast<const MSG*>(lParam)) ? DLGC_WANTALLKEYS : 0);
        case WM_SETTEXT: {
            const std::string text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
            buffer_.setText(multiLine() ? withoutSoftBreaks(text) : text);
            firstLine_ = 0;
            if (!multiLine()) {
                notifyParent(EN_CHANGE);
            }
            return TRUE;
        }
        case WM_GETTEXT:
            return copyOut(shownText(), static_cast<std::size_t>(wParam),
                           reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(shownText().size());
        case EM_LIMITTEXT:
            buffer_.setLimit(wParam != 0 ? wParam : NoLimit);
            reportNarrowerThanLimit();
            return 0;
        case EM_SETSEL: {
            const WORD start = LOWORD(static_cast<DWORD>(lParam));
            const WORD end = HIWORD(static_cast<DWORD>(lParam));
            if (start == 0xFFFF) {
                buffer_.moveCaret(buffer_.caret(), false);
            } else {
                buffer_.select(start, end);
            }
            return TRUE;
        }
        case EM_GETSEL:
            return MAKELONG(static_cast<WORD>(buffer_.selectionStart()),
                            static_cast<WORD>(buffer_.selectionEnd()));
        case EM_REPLACESEL:
            replaceSelection(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
            return 0;
        case EM_FMTLINES:
            markSoftBreaks_ = wParam != 0;
            return markSoftBreaks_ ? TRUE : FALSE;
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(lines().size());
        case EM_GETFIRSTVISIBLELINE:
            return firstLine_;
        case EM_LINESCROLL:
            scrollBy(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))));
            return TRUE;
        case WM_COPY:
            if (buffer_.hasSelection()) {
                platform::ui::setClipboardText(buffer_.selectedText());
            }
            return 0;
        case WM_CUT:
            handle(WM_COPY, 0, 0);
            [[fallthrough]];
        case WM_CLEAR:
            if (buffer_.deleteSelection()) {
                changedByUser();
            }
            return 0;
        case WM_PASTE: // nothing on the clipboard: nothing to paste, the selection stays
            if (const std::string pasted = platform::ui::clipboardText(); !pasted.empty()) {
                replaceSelection(pasted);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(self());
            if (onScrollBar(clickedColumn(lParam))) {
                clickScrollBar(clickedRow(lParam));
            } else {
                placeCaretAt(clickedColumn(lParam), clickedRow(lParam));
            }
            return 0;
        case WM_KEYDOWN:
            onKey(wParam);
            return 0;
        case WM_CHAR:
            onCharacter(static_cast<char>(wParam));
            return 0;
        default:
            return DefWindowProc(self(), message, wParam, lParam);
        }
    }

    void describe(platform::ui::WindowView& view) const override {
        view.kind = platform::ui::WindowKind::Edit;
        view.text = buffer_.text();
        const auto wrapped = lines();
        for (const WrappedLine& line : wrapped) {
            // A tab takes one cell, shown as a blank.
            std::string shown = buffer_.text().substr(line.start, line.length);
            std::replace(shown.begin(), shown.end(), '\t', ' ');
            view.lines.push_back(shown);
        }
        std::size_t caretLine = 0;
        std::size_t caretColumn = 0;
        locate(buffer_.caret(), caretLine, caretColumn);
        view.caretLine = static_cast<INT>(caretLine);
        view.caretColumn = static_cast<INT>(caretColumn);
        view.firstLine = static_cast<INT>(multiLine() ? firstLine_ : 0);
        if (!multiLine() && (window_.style & ES_AUTOHSCROLL) != 0) {
            // The single line scrolls so that the caret stays in view; a
            // field that does not scroll holds no more than it shows.
            const std::size_t offset =
                firstShownColumn(caretColumn, static_cast<std::size_t>(columnsOf(window_.rect)));
            view.lines[0] = view.lines[0].substr(std::min(offset, view.lines[0].size()));
            view.caretColumn = static_cast<INT>(caretColumn - offset);
        }
    }

  private:
    bool multiLine() const { return (window_.style & ES_MULTILINE) != 0; }

    // Enter presses the dialog's default button, but Ctrl+Enter in a
    // multi-line field is a new line of its text.
    bool wantsKey(const MSG* key) const {
        return multiLine() && key != nullptr && key->message == WM_KEYDOWN &&
               key->wParam == VK_RETURN && GetKeyState(VK_CONTROL) < 0;
    }

    std::size_t wrapWidth() const {
        const int columns = columnsOf(window_.rect);
        const int scrollBar = (window_.style & WS_VSCROLL) != 0 ? 1 : 0;
        return static_cast<std::size_t>(std::max(1, columns - scrollBar));
    }

    int visibleLines() const { return rowsOf(window_.rect); }

    std::vector<WrappedLine> lines() const {
        if (!multiLine()) {
            return {{0, buffer_.text().size(), false}};
        }
        return wrapLines(buffer_.text(), wrapWidth());
    }

    std::string shownText() const {
        if (!multiLine() || !markSoftBreaks_) {
            return buffer_.text();
        }
        std::string marked;
        for (const WrappedLine& line : lines()) {
            marked += buffer_.text().substr(line.start, line.length);
            if (line.soft) {
                marked += "\r\r\n";
            } else if (line.start + line.length < buffer_.text().size()) {
                marked += "\r\n";
            }
        }
        return marked;
    }

    static LRESULT copyOut(const std::string& text, std::size_t size, LPSTR buffer) {
        if (buffer == nullptr || size == 0) {
            return 0;
        }
        const std::size_t count = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }

    void locate(std::size_t position, std::size_t& line, std::size_t& column) const {
        const auto wrapped = lines();
        line = 0;
        for (std::size_t i = 0; i < wrapped.size(); ++i) {
            if (position >= wrapped[i].start) {
                line = i;
            }
        }
        column = position - wrapped[line].start;
        // A caret after a soft break's last character shows at the start of
        // the next line, as typing continues there.
        if (wrapped[line].soft && column >= wrapped[line].length && line + 1 < wrapped.size()) {
            ++line;
            column = 0;
        }
    }

    std::size_t positionAt(std::size_t line, std::size_t column) const {
        const auto wrapped = lines();
        line = std::min(line, wrapped.size() - 1);
        const WrappedLine& l = wrapped[line];
        std::size_t shown = l.length;
        if (l.soft && shown > 0) {
            --shown; // the caret cannot stand after the last character of a wrapped line
        }
        return l.start + std::min(column, shown);
    }

    void placeCaretAt(int column, int row) {
        const auto line = static_cast<std::size_t>(std::max(0, firstLine_ + row));
        buffer_.moveCaret(
            positionAt(multiLine() ? line : 0, static_cast<std::size_t>(std::max(0, column))),
            false);
    }

    bool onScrollBar(int column) const {
        return multiLine() && (window_.style & WS_VSCROLL) != 0 &&
               column >= columnsOf(window_.rect) - 1;
    }

    // The field's own scroll bar moves the lines in view: its arrows a
    // line, the bar beside the thumb a page (the lines in view but one).
    void clickScrollBar(int row) {
        const int lastLine = static_cast<int>(lines().size()) - 1;
        const int page = std::max(1, visibleLines() - 1);
        switch (
            scrollActionAt(visibleLines(), row, thumbRow(visibleLines(), firstLine_, lastLine))) {
        case ScrollAction::LineUp:
            scrollBy(-1);
            break;
        case ScrollAction::LineDown:
            scrollBy(1);
            break;
        case ScrollAction::PageUp:
            scrollBy(-page);
            break;
        case ScrollAction::PageDown:
            scrollBy(page);
            break;
        case ScrollAction::None:
            break;
        }
    }

    void scrollBy(int delta) {
        const int last = static_cast<int>(lines().size()) - 1;
        firstLine_ = std::clamp(firstLine_ + delta, 0, std::max(0, last));
    }

    void keepCaretInView() {
        if (!multiLine()) {
            return;
        }
        std::size_t line = 0;
        std::size_t column = 0;
        locate(buffer_.caret(), line, column);
        const int l = static_cast<int>(line);
        if (l < firstLine_) {
            firstLine_ = l;
        } else if (l >= firstLine_ + visibleLines()) {
            firstLine_ = l - visibleLines() + 1;
        }
    }

    // The longest text a single-line field without sideways scrolling shows.
    std::size_t room() const {
        if (multiLine() || (window_.style & ES_AUTOHSCROLL) != 0) {
            return NoLimit;
        }
        return static_cast<std::size_t>(columnsOf(window_.rect));
    }

    // A field without sideways scrolling takes only what fits its width,
    // as on Windows; a limit beyond that cannot be reached by typing, which
    // is a fault of the dialog's template worth telling its developer.
    void reportNarrowerThanLimit() const {
        if (room() >= buffer_.limit() || window_.parent == 0) {
            return;
        }
        const Window* dialog = findWindow(window_.parent);
        platform::reportDiagnostic("dialog \"" + (dialog != nullptr ? dialog->text : "") +
                                   "\": field " + std::to_string(window_.id) + " shows " +
                                   std::to_string(room()) +
                                   " characters without ES_AUTOHSCROLL, fewer than its limit of " +
                                   std::to_string(buffer_.limit()));
    }

    void changedByUser() {
        keepCaretInView();
        notifyParent(EN_CHANGE);
    }

    void replaceSelection(const std::string& text) {
        bool refused = false;
        const bool changed =
            text.empty() ? buffer_.deleteSelection() : buffer_.insert(text, room(), refused);
        if (refused) {
            MessageBeep(0);
        }
        if (changed) {
            changedByUser();
        }
    }

    void onCharacter(char c) {
        const auto code = static_cast<unsigned char>(c);
        if (code == 8) {
            if (buffer_.deleteBackward()) {
                changedByUser();
            }
            return;
        }
        if (code == '\r' || code == '\n') {
            if (multiLine()) {
                replaceSelection("\r\n");
            }
            return;
        }
        // A tab reaches a field only when the field wants it (a multi-line
        // field that keeps every key); it is part of the text there.
        if (code < 0x20 && !(code == '\t' && multiLine())) {
            return;
        }
        replaceSelection(std::string(1, c));
    }

    void onKey(WPARAM key) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        std::size_t line = 0;
        std::size_t column = 0;
        locate(buffer_.caret(), line, column);
        switch (key) {
        case VK_LEFT:
            buffer_.moveCaret(buffer_.caret() > 0 ? stepBack(buffer_.caret()) : 0, shift);
            break;
        case VK_RIGHT:
            buffer_.moveCaret(stepForward(buffer_.caret()), shift);
            break;
        case VK_HOME:
            buffer_.moveCaret(control || !multiLine() ? 0 : positionAt(line, 0), shift);
            break;
        case VK_END:
            buffer_.moveCaret(
                control || !multiLine() ? buffer_.text().size() : positionAt(line, NoLimit), shift);
            break;
        case VK_UP:
            if (multiLine() && line > 0) {
                buffer_.moveCaret(positionAt(line - 1, column), shift);
            }
            break;
        case VK_DOWN:
            if (multiLine()) {
                buffer_.moveCaret(positionAt(line + 1, column), shift);
            }
            break;
        case VK_DELETE:
            if (shift) {
                handle(WM_CUT, 0, 0);
            } else if (buffer_.deleteForward()) {
                changedByUser();
            }
            return;
        case VK_INSERT:
            if (control) {
                handle(WM_COPY, 0, 0);
            } else if (shift) {
                handle(WM_PASTE, 0, 0);
            }
            return;
        case VK_ESCAPE:
            if (multiLine() && findDialog(window_.parent) != nullptr) {
                cancelDialog(window_.parent);
            }
            return;
        default:
            return;
        }
        keepCaretInView();
    }

    std::size_t stepBack(std::size_t at) const {
        return at >= 2 && buffer_.text().compare(at - 2, 2, "\r\n") == 0 ? at - 2 : at - 1;
    }
    std::size_t stepForward(std::size_t at) const {
        if (at >= buffer_.text().size()) {
            return at;
        }
        return buffer_.text().compare(at, 2, "\r\n") == 0 ? at + 2 : at + 1;
    }

    Window& window_;
    EditBuffer buffer_;
    bool markSoftBreaks_ = false;
    int firstLine_ = 0;
};

} // namespace

std::unique_ptr<Control> makeEdit(Window& window) {
    return std::make_unique<Edit>(window);
}

} // namespace user
