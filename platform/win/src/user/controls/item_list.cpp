// Items of list boxes and combo boxes; see item_list.h.
#include "item_list.h"

#include <algorithm>
#include <cstring>

#include "win/strings.h"

namespace user {

ItemList::Line& ItemList::line(int index) {
    const BlockIndex::Place at = index_.locate(index);
    return blocks_[static_cast<std::size_t>(at.block)][static_cast<std::size_t>(at.offset)];
}

const ItemList::Line& ItemList::line(int index) const {
    const BlockIndex::Place at = index_.locate(index);
    return blocks_[static_cast<std::size_t>(at.block)][static_cast<std::size_t>(at.offset)];
}

void ItemList::setSelected(Line& l, bool selected) {
    if (l.selected != selected) {
        l.selected = selected;
        selected_ += selected ? 1 : -1;
        ++selectionChanges_;
    }
}

void ItemList::select(int index, bool selected) {
    setSelected(line(index), selected);
}

void ItemList::selectAll(bool selected) {
    if (selected_ == (selected ? count_ : 0)) {
        return;
    }
    for (Block& block : blocks_) {
        for (Line& l : block) {
            setSelected(l, selected);
        }
    }
}

void ItemList::selectRange(int from, int to) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    int index = 0;
    for (Block& block : blocks_) {
        for (Line& l : block) {
            setSelected(l, index >= low && index <= high);
            ++index;
        }
    }
}

void ItemList::selectOnly(int index) {
    if (selected_ == 0) {
        if (valid(index)) {
            select(index, true);
        }
        return;
    }
    selectRange(index, index);
}

std::uint32_t ItemList::keepText(std::string_view text) {
    if (freeTexts_.empty()) {
        texts_.emplace_back(text);
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }
    const std::uint32_t slot = freeTexts_.back();
    freeTexts_.pop_back();
    texts_[slot].assign(text);
    return slot;
}

int ItemList::place(std::size_t block, std::size_t offset, std::uint32_t text) {
    const bool first = blocks_.empty();
    if (first) {
        blocks_.emplace_back();
    }
    const int at = index_.before(static_cast<int>(block)) + static_cast<int>(offset);
    Block& lines = blocks_[block];
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(offset), Line{text, 0, false});
    ++count_;
    if (first || lines.size() > MaxBlockLines) {
        rebalance(block);
    } else {
        index_.grow(static_cast<int>(block), 1);
    }
    return at;
}

int ItemList::add(std::string_view text) {
    if (!sorted_ || blocks_.empty()) {
        return insert(-1, text);
    }
    if (count_ == MaxLines) {
        return Full;
    }
    const std::uint32_t kept = keepText(text);
    // After every item that does not sort after it: equal texts keep the
    // order in which they came. The block is the first whose last line
    // sorts after the text, or else the last.
    const char* added = texts_[kept].c_str();
    const auto sortsAfter = [this](const char* t, const Line& l) {
        return lstrcmpi(t, texts_[l.text].c_str()) < 0;
    };
    auto block = std::upper_bound(
        blocks_.begin(), blocks_.end(), added,
        [&sortsAfter](const char* t, const Block& b) { return sortsAfter(t, b.back()); });
    if (block == blocks_.end()) {
        return place(blocks_.size() - 1, blocks_.back().size(), kept);
    }
    const auto offset = std::upper_bound(block->begin(), block->end(), added, sortsAfter);
    return place(static_cast<std::size_t>(block - blocks_.begin()),
                 static_cast<std::size_t>(offset - block->begin()), kept);
}

int ItemList::insert(int index, std::string_view text) {
    if (index == -1) {
        index = count();
    }
    if (index < 0 || index > count()) {
        return -1;
    }
    if (count_ == MaxLines) {
        return Full;
    }
    if (blocks_.empty()) {
        return place(0, 0, keepText(text));
    }
    if (index == count()) {
        return place(blocks_.size() - 1, blocks_.back().size(), keepText(text));
    }
    const BlockIndex::Place at = index_.locate(index);
    return place(static_cast<std::size_t>(at.block), static_cast<std::size_t>(at.offset),
                 keepText(text));
}

void ItemList::remove(int index) {
    const BlockIndex::Place at = index_.locate(index);
    Block& lines = blocks_[static_cast<std::size_t>(at.block)];
    const auto gone = lines.begin() + at.offset;
    if (gone->selected) {
        --selected_;
    }
    texts_[gone->text].clear();
    freeTexts_.push_back(gone->text);
    lines.erase(gone);
    --count_;
    if (lines.size() < MaxBlockLines / 4) {
        rebalance(static_cast<std::size_t>(at.block));
    } else {
        index_.grow(at.block, -1);
    }
}

void ItemList::clear() {
    blocks_.clear();
    texts_.clear();
    freeTexts_.clear();
    count_ = 0;
    if (selected_ != 0) {
        selected_ = 0;
        ++selectionChanges_;
    }
    reindex();
}

// A block that outgrew MaxBlockLines is split in halves; one that holds
// less than a quarter of it joins a neighbour (and splits again when the
// two are too many for one), so the blocks stay few for the lines held.
void ItemList::rebalance(std::size_t block) {
    if (blocks_[block].size() < MaxBlockLines / 4 && blocks_.size() > 1) {
        const std::size_t into = block > 0 ? block - 1 : block;
        Block& kept = blocks_[into];
        Block& joined = blocks_[into + 1];
        kept.insert(kept.end(), joined.begin(), joined.end());
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(into + 1));
        block = into;
    }
    if (blocks_[block].empty()) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    } else if (blocks_[block].size() > MaxBlockLines) {
        Block& full = blocks_[block];
        const auto half = full.begin() + static_cast<std::ptrdiff_t>(full.size() / 2);
        Block upper(half, full.end());
        full.erase(half, full.end());
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block + 1), std::move(upper));
    }
    reindex();
}

void ItemList::reindex() {
    std::vector<int> sizes;
    sizes.reserve(blocks_.size());
    for (const Block& b : blocks_) {
        sizes.push_back(static_cast<int>(b.size()));
    }
    index_.reset(sizes);
}

int ItemList::find(int start, std::string_view wanted, bool exact) const {
    const int total = count();
    if (total == 0) {
        return -1;
    }
    if (start < -1 || start >= total) {
        start = -1;
    }
    int index = start + 1 < total ? start + 1 : 0;
    BlockIndex::Place at = index_.locate(index);
    const std::string text(wanted);
    std::string head; // a line's beginning, as long as `text`
    for (int step = 0; step < total; ++step) {
        const Block& block = blocks_[static_cast<std::size_t>(at.block)];
        const std::string& candidate = texts_[block[static_cast<std::size_t>(at.offset)].text];
        bool match = false;
        if (exact) {
            match = lstrcmpi(candidate.c_str(), text.c_str()) == 0;
        } else if (candidate.size() >= text.size()) {
            head.assign(candidate, 0, text.size());
            match = lstrcmpi(head.c_str(), text.c_str()) == 0;
        }
        if (match) {
            return index;
        }
        ++index;
        if (++at.offset == static_cast<int>(block.size())) {
            at.offset = 0;
            if (++at.block == static_cast<int>(blocks_.size())) {
                at.block = 0;
                index = 0;
            }
        }
    }
    return -1;
}

namespace {

LRESULT copyItemText(const std::string& text, LPARAM buffer) {
    auto* out = reinterpret_cast<LPSTR>(buffer);
    if (out == nullptr) {
        return -1;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

} // namespace

LRESULT answerItemRequest(ItemList& items, ItemRequest request, WPARAM wParam, LPARAM lParam) {
    const int index = itemIndex(wParam);
    switch (request) {
    case ItemRequest::FindPrefix:
        return items.find(index, itemText(lParam), false);
    case ItemRequest::FindExact:
        return items.find(index, itemText(lParam), true);
    default:
        break;
    }
    if (!items.valid(index)) {
        return -1;
    }
    switch (request) {
    case ItemRequest::GetText:
        return copyItemText(items.text(index), lParam);
    case ItemRequest::GetTextLength:
        return static_cast<LRESULT>(items.text(index).size());
    case ItemRequest::GetData:
        return static_cast<LRESULT>(items.data(index));
    default:
        items.setData(index, static_cast<DWORD>(lParam));
        return 0;
    }
}

} // namespace user
