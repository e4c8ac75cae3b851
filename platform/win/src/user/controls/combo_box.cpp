// Combo boxes: a drop-down list (CBS_DROPDOWNLIST: the text is the
// selected item) or an editable drop-down (CBS_DROPDOWN: an edit field over
// the list). The template's height includes the dropped list, which shows
// under the first line. The user opens the list by clicking the arrow (or
// the whole box of a drop-down list) or with Alt+Down or F4, and picks an
// item by clicking it or by key, open or closed: the arrow keys, PgUp and
// PgDn, and in a drop-down list Home and End (the first and last item) and
// a typed letter; in a drop-down, Home and End move in the field.
// CBN_SELCHANGE follows each
// click on a line and each key that moves the selection, CBN_EDITCHANGE
// each change the user makes to the edit field's text; neither follows a
// change made by message.
#include <algorithm>

#include "../user_internal.h"
#include "builtin_classes.h"
#include "edit_buffer.h"
#include "item_list.h"
#include "list_viewport.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"

namespace user {
using namespace platform::cells;
namespace {

class ComboBox final : public Control {
  public:
    explicit ComboBox(Window& window)
        : Control(window.handle), window_(window), items_((window.style & CBS_SORT) != 0) {
        window_.text.clear();
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
        case CB_ADDSTRING:
            return added(items_.add(itemText(lParam)));
        case CB_INSERTSTRING:
            return added(items_.insert(itemIndex(wParam), itemText(lParam)));
        case CB_DELETESTRING:
            if (!items_.valid(itemIndex(wParam))) {
                return CB_ERR;
            }
            items_.remove(itemIndex(wParam));
            if (selected_ == itemIndex(wParam)) {
                selected_ = -1;
            } else if (selected_ > itemIndex(wParam)) {
                --selected_;
            }
            return items_.count();
        case CB_RESETCONTENT:
            items_.clear();
            selected_ = -1;
            viewport_.reset();
            edit_.setText("");
            return CB_OKAY;
        case CB_GETCOUNT:
            return items_.count();
        case CB_GETCURSEL:
            return selected_ >= 0 ? selected_ : CB_ERR;
        case CB_SETCURSEL:
            select(items_.valid(itemIndex(wParam)) ? itemIndex(wParam) : -1);
            return selected_ >= 0 ? selected_ : CB_ERR;
        case CB_GETLBTEXT:
            return answerItemRequest(items_, ItemRequest::GetText, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return answerItemRequest(items_, ItemRequest::GetTextLength, wParam, lParam);
        case CB_GETITEMDATA:
            return answerItemRequest(items_, ItemRequest::GetData, wParam, lParam);
        case CB_SETITEMDATA:
            return answerItemRequest(items_, ItemRequest::SetData, wParam, lParam);
        case CB_FINDSTRING:
            return answerItemRequest(items_, ItemRequest::FindPrefix, wParam, lParam);
        case CB_FINDSTRINGEXACT:
            return answerItemRequest(items_, ItemRequest::FindExact, wParam, lParam);
        case CB_SELECTSTRING: {
            const LRESULT found = items_.find(itemIndex(wParam), itemText(lParam), false);
            if (found != CB_ERR) {
                select(found);
            }
            return found;
        }
        case CB_LIMITTEXT:
            edit_.setLimit(wParam != 0 ? wParam : 0xFFFF);
            return TRUE;
        case CB_GETEDITSEL:
            return MAKELONG(static_cast<WORD>(edit_.selectionStart()),
                            static_cast<WORD>(edit_.selectionEnd()));
        case CB_SETEDITSEL:
            edit_.select(LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
            return TRUE;
        case CB_SHOWDROPDOWN:
            dropped_ = wParam != 0;
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return dropped_ ? TRUE : FALSE;
        case WM_SETTEXT:
            if (!editable()) {
                return CB_ERR;
            }
            edit_.setText(std::string(itemText(lParam)));
            return TRUE;
        case WM_GETTEXT:
            return copyText(static_cast<std::size_t>(wParam), reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(edit_.text().size());
        case WM_SETFOCUS: // the field's whole text is selected as it gets the focus
            edit_.select(0, edit_.text().size());
            return 0;
        case WM_KILLFOCUS:
            dropped_ = false;
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(self());
            onClick(clickedColumn(lParam), clickedRow(lParam));
            return 0;
        case WM_KEYDOWN:
            onKey(wParam);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_DOWN || wParam == VK_UP) {
                toggleList();
                return 0;
            }
            return DefWindowProc(self(), message, wParam, lParam);
        case WM_CHAR:
            onCharacter(static_cast<char>(wParam));
            return 0;
        case WM_QV_ITEMPOINT:
            return viewport_.pointOf(itemIndex(wParam), count(), listRows());
        default:
            return DefWindowProc(self(), message, wParam, lParam);
        }
    }

    void describe(platform::ui::WindowView& view) const override {
        view.kind = platform::ui::WindowKind::ComboBox;
        view.text = edit_.text();
        // The field scrolls sideways so that the caret stays in view (the
        // arrow takes the last column).
        const std::size_t width =
            static_cast<std::size_t>(std::max(1, columnsOf(window_.rect) - 1));
        const std::size_t offset = editable() ? firstShownColumn(edit_.caret(), width) : 0;
        view.lines.push_back(edit_.text().substr(std::min(offset, edit_.text().size())));
        view.caretColumn = static_cast<INT>(edit_.caret() - offset);
        view.items.reserve(static_cast<std::size_t>(count()));
        view.selected.reserve(static_cast<std::size_t>(count()));
        items_.forEach([&view, this](const std::string& text, bool) {
            view.selected.push_back(static_cast<int>(view.items.size()) == selected_);
            view.items.push_back(text);
        });
        view.caretIndex = selected_;
        view.topIndex = viewport_.top();
        view.dropped = dropped_;
    }

  private:
    bool editable() const { return (window_.style & CBS_TYPEMASK) == CBS_DROPDOWN; }
    // The dropped list shows under the first line.
    ListRows listRows() const { return {1, std::max(1, rowsOf(window_.rect) - 1)}; }
    int count() const { return items_.count(); }
    // PgUp and PgDn move by the dropped list's rows less one, so that the
    // line at the edge stays in view; by one line at least.
    int pageStep() const { return listRows().page(); }

    LRESULT added(int index) {
        if (index == ItemList::Full) {
            return CB_ERRSPACE;
        }
        if (index < 0) {
            return CB_ERR;
        }
        if (selected_ >= index) {
            ++selected_;
        }
        return index;
    }

    LRESULT copyText(std::size_t size, LPSTR buffer) const {
        if (buffer == nullptr || size == 0) {
            return 0;
        }
        const std::string& text = edit_.text();
        const std::size_t n = std::min(text.size(), size - 1);
        text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }

    // The selection and, with it, the text of the field.
    void select(int index) {
        selected_ = index;
        edit_.setText(index >= 0 ? items_.text(index) : "");
        edit_.select(0, edit_.text().size());
        if (index >= 0) {
            viewport_.scrollIntoView(index, listRows());
        }
    }

    // A click on a line of the list tells even when that line was selected
    // already; a key tells only when it moves the selection.
    enum class By { Click, Key };
    void userSelects(int index, By by) {
        if (count() == 0) {
            return;
        }
        const int chosen = std::clamp(index, 0, count() - 1);
        const bool moved = chosen != selected_;
        select(chosen);
        if (moved || by == By::Click) {
            notifyParent(CBN_SELCHANGE);
        }
    }

    void toggleList() {
        dropped_ = !dropped_;
        if (dropped_) {
            notifyParent(CBN_DROPDOWN);
        }
    }

    void onClick(int column, int row) {
        if (row == 0) {
            const bool onArrow = column >= columnsOf(window_.rect) - 1;
            if (onArrow || !editable()) {
                toggleList();
            } else {
                edit_.moveCaret(static_cast<std::size_t>(std::max(0, column)), false);
            }
            return;
        }
        if (!dropped_) {
            return;
        }
        const int index = viewport_.lineAt(row, listRows());
        if (index < count()) {
            dropped_ = false;
            userSelects(index, By::Click);
        }
    }

    void onKey(WPARAM key) {
        switch (key) {
        case VK_F4:
            toggleList();
            return;
        case VK_UP:
            userSelects(selected_ > 0 ? selected_ - 1 : 0, By::Key);
            return;
        case VK_DOWN:
            userSelects(selected_ + 1, By::Key);
            return;
        case VK_PRIOR:
            userSelects(selected_ - pageStep(), By::Key);
            return;
        case VK_NEXT:
            userSelects(selected_ + pageStep(), By::Key);
            return;
        case VK_RETURN:
        case VK_ESCAPE:
            dropped_ = false;
            return;
        default:
            break;
        }
        if (!editable()) {
            // Home and End pick the first and last item; in a drop-down
            // they move in the field instead.
            if (key == VK_HOME) {
                userSelects(0, By::Key);
            } else if (key == VK_END) {
                userSelects(count() - 1, By::Key);
            }
            return;
        }
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (key) {
        case VK_LEFT:
            edit_.moveCaret(edit_.caret() > 0 ? edit_.caret() - 1 : 0, shift);
            break;
        case VK_RIGHT:
            edit_.moveCaret(edit_.caret() + 1, shift);
            break;
        case VK_HOME:
            edit_.moveCaret(0, shift);
            break;
        case VK_END:
            edit_.moveCaret(edit_.text().size(), shift);
            break;
        case VK_DELETE:
            if (edit_.deleteForward()) {
                notifyParent(CBN_EDITCHANGE);
            }
            break;
        default:
            break;
        }
    }

    void onCharacter(char c) {
        const auto code = static_cast<unsigned char>(c);
        if (!editable()) {
            if (code > ' ') {
                const LRESULT found = items_.find(selected_, std::string(1, c), false);
                if (found != CB_ERR) {
                    userSelects(found, By::Key);
                }
            }
            return;
        }
        bool changed = false;
        bool refused = false;
        if (code == 8) {
            changed = edit_.deleteBackward();
        } else if (code >= 0x20) {
            changed = edit_.insert(std::string(1, c), 0xFFFF, refused);
        }
        if (refused) {
            MessageBeep(0);
        }
        if (changed) {
            notifyParent(CBN_EDITCHANGE);
        }
    }

    Window& window_;
    ItemList items_;
    EditBuffer edit_;
    int selected_ = -1;
    ListViewport viewport_;
    bool dropped_ = false;
};

} // namespace

std::unique_ptr<Control> makeComboBox(Window& window) {
    return std::make_unique<ComboBox>(window);
}

} // namespace user
