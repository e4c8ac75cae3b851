// The items of a list box or of a combo box's list: texts with 32-bit item
// data and a selection flag, kept in insertion order or sorted without
// regard to case.
//
// Invariant: in a sorted list, no item sorts before the one above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

namespace user {

struct ListItem {
    std::string text;
    DWORD data = 0;
    bool selected = false;
};

class ItemList {
  public:
    explicit ItemList(bool sorted) : sorted_(sorted) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    // `index` must be valid.
    ListItem& at(int index) { return items_[static_cast<std::size_t>(index)]; }
    const ListItem& at(int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<ListItem>& items() const { return items_; }

    // Index of the new item: its sorted place, or the end.
    int add(const std::string& text);
    // At `index`, or at the end for -1; -1 when the index is past the end.
    int insert(int index, const std::string& text);
    void remove(int index) { items_.erase(items_.begin() + index); }
    void clear() { items_.clear(); }

    // The first item after `start` (-1: from the top) whose text begins
    // with `text` (exact: equals it), without regard to case, wrapping
    // around to end at `start`; -1 when none does.
    int find(int start, const std::string& text, bool exact) const;

  private:
    bool sorted_;
    std::vector<ListItem> items_;
};

// The item messages that list boxes and combo boxes answer alike, under
// their own numbers: LB_GETTEXT and CB_GETLBTEXT, LB_GETTEXTLEN and
// CB_GETLBTEXTLEN, the item data, LB_FINDSTRING(EXACT) and
// CB_FINDSTRING(EXACT). wParam is the index (the start of a search),
// lParam the text, buffer or data; an index past the end answers -1
// (LB_ERR, CB_ERR).
enum class ItemRequest { GetText, GetTextLength, GetData, SetData, FindPrefix, FindExact };
LRESULT answerItemRequest(ItemList& items, ItemRequest request, WPARAM wParam, LPARAM lParam);

// The index a message carries in wParam (16 bits, -1 for none) and the
// text it points to in lParam (null as empty). The controls keep their
// indexes as plain int; messages carry 16 bits.
inline int itemIndex(WPARAM wParam) {
    return static_cast<std::int16_t>(wParam);
}
// The index a Win16 caller packs into the low word of lParam (LB_SETSEL:
// MAKELONG(index, 0), MAKELONG(-1, 0) for every line); the high word is
// not part of it.
inline int packedIndex(LPARAM lParam) {
    return static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
}
inline std::string itemText(LPARAM lParam) {
    return lParam != 0 ? std::string(reinterpret_cast<LPCSTR>(lParam)) : std::string();
}

} // namespace user
