// List boxes: single selection, or extended selection (LBS_EXTENDEDSEL):
// a click selects one line, Ctrl+click adds or removes a line, Shift+click
// selects from the anchor to the line, and the arrow keys move the caret
// and the selection (Shift extends it, Ctrl moves only the caret; Space
// selects the caret's line). The anchor is the line clicked, Ctrl+clicked
// or selected by key last, or the line LB_SETSEL (LB_SETCURSEL in a single
// selection) named last, so Shift extends from there. LBN_SELCHANGE (with
// LBS_NOTIFY) follows every click of the user, also on the line that was
// already selected, and every key of the user that changes the selection;
// in an extended list also every arrow key that changes nothing (Down on
// the last line, Ctrl+Down moving only the caret); never a selection made
// by message. An index past the end answers LB_ERR, a line added to a
// full list LB_ERRSPACE. The scroll bar's arrows scroll a line, the bar
// above or below its thumb a page.
#include <algorithm>
#include <cctype>
#include <vector>

#include "../user_internal.h"
#include "builtin_classes.h"
#include "item_list.h"
#include "list_viewport.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"

namespace user {
using namespace platform::cells;
namespace {

class ListBox final : public Control {
  public:
    explicit ListBox(Window& window)
        : Control(window.handle), window_(window), items_((window.style & LBS_SORT) != 0) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_ADDSTRING:
            return added(items_.add(itemText(lParam)));
        case LB_INSERTSTRING:
            return added(items_.insert(itemIndex(wParam), itemText(lParam)));
        case LB_DELETESTRING:
            return remove(itemIndex(wParam));
        case LB_RESETCONTENT:
            items_.clear();
            caret_ = anchor_ = -1;
            viewport_.reset();
            return 0;
        case LB_GETCOUNT:
            return items_.count();
        case LB_GETTEXT:
            return answerItemRequest(items_, ItemRequest::GetText, wParam, lParam);
        case LB_GETTEXTLEN:
            return answerItemRequest(items_, ItemRequest::GetTextLength, wParam, lParam);
        case LB_GETITEMDATA:
            return answerItemRequest(items_, ItemRequest::GetData, wParam, lParam);
        case LB_SETITEMDATA:
            return answerItemRequest(items_, ItemRequest::SetData, wParam, lParam);
        case LB_GETSEL:
            return items_.valid(itemIndex(wParam)) ? (items_.selected(itemIndex(wParam)) ? 1 : 0)
                                                   : LB_ERR;
        case LB_SETSEL:
            return setSelection(wParam != 0, packedIndex(lParam));
        case LB_SETCURSEL:
            return setCurrent(itemIndex(wParam));
        case LB_GETCURSEL:
            return current();
        case LB_GETSELCOUNT:
            return extended() ? items_.selectedCount() : LB_ERR;
        case LB_GETSELITEMS:
            return selectedIndexes(static_cast<std::size_t>(wParam),
                                   reinterpret_cast<INT*>(lParam));
        case LB_FINDSTRING:
            return answerItemRequest(items_, ItemRequest::FindPrefix, wParam, lParam);
        case LB_FINDSTRINGEXACT:
            return answerItemRequest(items_, ItemRequest::FindExact, wParam, lParam);
        case LB_SELECTSTRING: {
            const LRESULT found = items_.find(itemIndex(wParam), itemText(lParam), false);
            return found != LB_ERR && !extended() ? setCurrent(found) : found;
        }
        case LB_GETTOPINDEX:
            return viewport_.top();
        case LB_SETTOPINDEX:
            if (!items_.valid(itemIndex(wParam))) {
                return LB_ERR;
            }
            viewport_.setTop(itemIndex(wParam));
            return LB_OKAY;
        case LB_SETCARETINDEX:
            if (!items_.valid(itemIndex(wParam))) {
                return LB_ERR;
            }
            caret_ = itemIndex(wParam);
            scrollIntoView(caret_);
            return LB_OKAY;
        case LB_GETCARETINDEX:
            return caret_ >= 0 ? caret_ : 0;
        case WM_LBUTTONDOWN:
            SetFocus(self());
            if (onScrollBar(clickedColumn(lParam))) {
                clickScrollBar(clickedRow(lParam) - border());
            } else {
                onClick(viewport_.lineAt(clickedRow(lParam), listRows()), wParam);
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            if (notifies()) {
                notifyParent(LBN_DBLCLK);
            }
            return 0;
        case WM_KEYDOWN:
            onKey(wParam);
            return 0;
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
        view.kind = platform::ui::WindowKind::ListBox;
        view.items.reserve(static_cast<std::size_t>(count()));
        view.selected.reserve(static_cast<std::size_t>(count()));
        items_.forEach([&view](const std::string& text, bool selected) {
            view.items.push_back(text);
            view.selected.push_back(selected);
        });
        view.caretIndex = caret_;
        view.topIndex = viewport_.top();
    }

  private:
    bool extended() const { return (window_.style & LBS_EXTENDEDSEL) != 0; }
    bool notifies() const { return (window_.style & LBS_NOTIFY) != 0; }
    int border() const { return (window_.style & WS_BORDER) != 0 ? 1 : 0; }
    // The lines show inside the border.
    ListRows listRows() const {
        return {border(), std::max(1, rowsOf(window_.rect) - 2 * border())};
    }
    int visibleRows() const { return listRows().count; }
    int count() const { return items_.count(); }

    // The scroll bar stands in the last column inside the border, shown
    // when the lines do not fit (always with LBS_DISABLENOSCROLL).
    bool onScrollBar(int column) const {
        const bool shown = (window_.style & WS_VSCROLL) != 0 &&
                           (count() > visibleRows() || (window_.style & LBS_DISABLENOSCROLL) != 0);
        return shown && column == columnsOf(window_.rect) - 1 - border();
    }

    void clickScrollBar(int row) {
        switch (scrollActionAt(visibleRows(), row, viewport_.thumbRow(count(), listRows()))) {
        case ScrollAction::LineUp:
            viewport_.lineUp();
            break;
        case ScrollAction::LineDown:
            viewport_.lineDown(count(), listRows());
            break;
        case ScrollAction::PageUp:
            viewport_.pageUp(listRows());
            break;
        case ScrollAction::PageDown:
            viewport_.pageDown(count(), listRows());
            break;
        case ScrollAction::None:
            break;
        }
    }

    LRESULT added(int index) {
        if (index == ItemList::Full) {
            return LB_ERRSPACE;
        }
        if (index < 0) {
            return LB_ERR;
        }
        if (caret_ >= index) {
            ++caret_;
        }
        if (anchor_ >= index) {
            ++anchor_;
        }
        return index;
    }

    LRESULT remove(int index) {
        if (!items_.valid(index)) {
            return LB_ERR;
        }
        items_.remove(index);
        const auto shift = [index, this](int& at) {
            if (at > index || (at == index && at >= count())) {
                --at;
            }
        };
        shift(caret_);
        shift(anchor_);
        viewport_.keepWithin(count());
        return count();
    }

    LRESULT setSelection(bool select, int index) {
        if (!extended()) {
            return LB_ERR;
        }
        if (index == -1) {
            items_.selectAll(select);
            return LB_OKAY;
        }
        if (!items_.valid(index)) {
            return LB_ERR;
        }
        items_.select(index, select);
        caret_ = anchor_ = index;
        scrollIntoView(caret_);
        return LB_OKAY;
    }

    LRESULT setCurrent(int index) {
        if (extended()) {
            return LB_ERR;
        }
        items_.selectOnly(-1);
        if (!items_.valid(index)) {
            return LB_ERR;
        }
        items_.selectOnly(index);
        caret_ = anchor_ = index;
        scrollIntoView(caret_);
        return index;
    }

    LRESULT current() const {
        if (extended()) {
            return caret_ >= 0 ? caret_ : 0;
        }
        if (items_.selectedCount() == 0) {
            return LB_ERR;
        }
        int index = 0;
        while (!items_.selected(index)) {
            ++index;
        }
        return index;
    }

    LRESULT selectedIndexes(std::size_t room, INT* out) const {
        if (!extended()) {
            return LB_ERR;
        }
        std::size_t n = 0;
        int index = 0;
        items_.forEach([&](const std::string&, bool selected) {
            if (selected && n < room) {
                if (out != nullptr) {
                    out[n] = static_cast<INT>(index);
                }
                ++n;
            }
            ++index;
        });
        return static_cast<LRESULT>(n);
    }

    void scrollIntoView(int index) { viewport_.scrollIntoView(index, listRows()); }

    void userChanged() {
        scrollIntoView(caret_);
        if (notifies()) {
            notifyParent(LBN_SELCHANGE);
        }
    }

    void onClick(int index, WPARAM keys) {
        if (index < 0 || index >= count()) {
            return;
        }
        if (!extended()) {
            items_.selectOnly(index);
        } else if ((keys & MK_SHIFT) != 0 && anchor_ >= 0) {
            items_.selectRange(anchor_, index);
        } else if ((keys & MK_CONTROL) != 0) {
            items_.select(index, !items_.selected(index));
            anchor_ = index;
        } else {
            items_.selectOnly(index);
            anchor_ = index;
        }
        caret_ = index;
        userChanged();
    }

    // An arrow key in an extended list tells even when it changes nothing
    // (Down on the last line, Ctrl+Down); any other key tells only of a
    // selection it changed (Home on the one selected first line does not).
    enum class Key { Arrow, Other };

    void moveTo(int index, Key key) {
        if (count() == 0) {
            return;
        }
        index = std::clamp(index, 0, count() - 1);
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const unsigned before = items_.selectionChanges();
        caret_ = index;
        if (!extended() || (!shift && !control)) {
            items_.selectOnly(index);
            anchor_ = index;
        } else if (shift) {
            items_.selectRange(anchor_ >= 0 ? anchor_ : index, index);
        }
        if ((extended() && key == Key::Arrow) || items_.selectionChanges() != before) {
            userChanged();
        } else {
            scrollIntoView(caret_);
        }
    }

    void onKey(WPARAM key) {
        const int at = caret_ >= 0 ? caret_ : 0;
        switch (key) {
        case VK_UP:
            moveTo(caret_ >= 0 ? at - 1 : 0, Key::Arrow);
            break;
        case VK_DOWN:
            moveTo(caret_ >= 0 ? at + 1 : 0, Key::Arrow);
            break;
        case VK_PRIOR:
            moveTo(at - visibleRows() + 1, Key::Other);
            break;
        case VK_NEXT:
            moveTo(at + visibleRows() - 1, Key::Other);
            break;
        case VK_HOME:
            moveTo(0, Key::Other);
            break;
        case VK_END:
            moveTo(count() - 1, Key::Other);
            break;
        case VK_SPACE:
            if (extended() && caret_ >= 0) {
                const bool was = items_.selected(caret_);
                items_.select(caret_, GetKeyState(VK_CONTROL) < 0 ? !was : true);
                anchor_ = caret_;
                if (items_.selected(caret_) != was) {
                    userChanged();
                }
            }
            break;
        default:
            break;
        }
    }

    // A typed character moves to the next line that begins with it.
    void onCharacter(char c) {
        if (static_cast<unsigned char>(c) <= ' ') {
            return;
        }
        const LRESULT found = items_.find(caret_, std::string(1, c), false);
        if (found != LB_ERR) {
            moveTo(static_cast<int>(found), Key::Other);
        }
    }

    Window& window_;
    ItemList items_;
    int caret_ = -1;
    int anchor_ = -1;
    ListViewport viewport_;
};

} // namespace

std::unique_ptr<Control> makeListBox(Window& window) {
    return std::make_unique<ListBox>(window);
}

} // namespace user
