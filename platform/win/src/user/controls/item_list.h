// The items of a list box or of a combo box's list: texts with 32-bit item
// data and a selection flag, kept in insertion order or sorted without
// regard to case.
//
// A list of many lines is filled one line at a time, each line sorted into
// place as it comes, so each line must cost little however many there are:
// the lines are kept in blocks of at most MaxBlockLines, found by index
// through the blocks' counts (block_index.h), and a line added, inserted
// or removed moves the lines of its block only. A line is small (its text
// lives apart, in a table of texts), so a block's lines move as bytes.
// Filling n lines costs O(n log n), in whatever order they come.
//
// Invariants: in a sorted list, no item sorts before the one above it; no
// block is empty and none holds more than MaxBlockLines; the list holds
// at most MaxLines lines; index_ holds the blocks' sizes; selected_ counts
// the selected lines; a text slot is in freeTexts_ exactly when no line
// has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "block_index.h"
#include "win/types.h"

namespace user {

// The 16 bits of a message's index that name no line.
constexpr WORD NoItem = 0xFFFF;

class ItemList {
  public:
    // The most lines a list holds: each has an index that a message can
    // carry, NoItem being none of them.
    static constexpr int MaxLines = NoItem;
    // What add and insert answer when the list holds MaxLines already.
    static constexpr int Full = -2;

    explicit ItemList(bool sorted) : sorted_(sorted) {}

    int count() const { return count_; }
    bool valid(int index) const { return index >= 0 && index < count(); }

    // `index` must be valid.
    const std::string& text(int index) const { return texts_[line(index).text]; }
    DWORD data(int index) const { return line(index).data; }
    void setData(int index, DWORD data) { line(index).data = data; }
    bool selected(int index) const { return line(index).selected; }

    // The selection: one line, every line, one line alone (-1: none), the
    // lines from `from` to `to` (either way round) alone.
    void select(int index, bool selected);
    void selectAll(bool selected);
    void selectOnly(int index);
    void selectRange(int from, int to);
    int selectedCount() const { return selected_; }
    // Counts every change of a line's selection: the same number before and
    // after an action means the action changed no line's selection.
    unsigned selectionChanges() const { return selectionChanges_; }

    // Calls each(text, selected) for every line from the top.
    template <typename Each> void forEach(Each each) const {
        for (const Block& block : blocks_) {
            for (const Line& l : block) {
                each(texts_[l.text], l.selected);
            }
        }
    }

    // Index of the new item: its sorted place, or the end; Full when the
    // list is.
    int add(std::string_view text);
    // At `index`, or at the end for -1; -1 when the index is past the end,
    // Full when the list is.
    int insert(int index, std::string_view text);
    // `index` must be valid.
    void remove(int index);
    void clear();

    // The first item after `start` (-1: from the top) whose text begins
    // with `text` (exact: equals it), without regard to case, wrapping
    // around to end at `start`; -1 when none does.
    int find(int start, std::string_view text, bool exact) const;

  private:
    static constexpr std::size_t MaxBlockLines = 512;

    struct Line {
        std::uint32_t text; // of texts_
        DWORD data;
        bool selected;
    };
    using Block = std::vector<Line>;

    Line& line(int index);
    const Line& line(int index) const;
    // A line of the kept text `text` before the line at `offset` of block
    // `block` (its end when `offset` is the block's size); its index.
    int place(std::size_t block, std::size_t offset, std::uint32_t text);
    std::uint32_t keepText(std::string_view text);
    void setSelected(Line& l, bool selected);
    // After a block's size changed: one past MaxBlockLines is split in
    // two, one under a quarter of it joins a neighbour, an empty one goes.
    void rebalance(std::size_t block);
    void reindex();

    bool sorted_;
    std::vector<Block> blocks_;
    BlockIndex index_;
    int count_ = 0;
    int selected_ = 0;
    unsigned selectionChanges_ = 0;
    std::vector<std::string> texts_;
    std::vector<std::uint32_t> freeTexts_;
};

// The item messages that list boxes and combo boxes answer alike, under
// their own numbers: LB_GETTEXT and CB_GETLBTEXT, LB_GETTEXTLEN and
// CB_GETLBTEXTLEN, the item data, LB_FINDSTRING(EXACT) and
// CB_FINDSTRING(EXACT). wParam is the index (the start of a search),
// lParam the text, buffer or data; an index past the end answers -1
// (LB_ERR, CB_ERR).
enum class ItemRequest { GetText, GetTextLength, GetData, SetData, FindPrefix, FindExact };
LRESULT answerItemRequest(ItemList& items, ItemRequest request, WPARAM wParam, LPARAM lParam);

// The index a message carries in wParam: 16 bits read unsigned, so that
// every line of the longest list has one, NoItem (a Win16 caller's -1)
// being -1, "none" or "every line" where the message gives -1 a meaning;
// and the text lParam points to (null as empty). The controls keep their
// indexes as plain int; messages carry 16 bits.
inline int itemIndex(WPARAM wParam) {
    return wParam == NoItem ? -1 : static_cast<int>(wParam);
}
// The index a Win16 caller packs into the low word of lParam (LB_SETSEL:
// MAKELONG(index, 0), MAKELONG(-1, 0) for every line); the high word is
// not part of it.
inline int packedIndex(LPARAM lParam) {
    return itemIndex(LOWORD(static_cast<DWORD>(lParam)));
}
inline std::string_view itemText(LPARAM lParam) {
    return lParam != 0 ? std::string_view(reinterpret_cast<LPCSTR>(lParam)) : std::string_view();
}

} // namespace user
