// Items of list boxes and combo boxes; see item_list.h.
#include "item_list.h"

#include <algorithm>
#include <cstring>

#include "win/strings.h"

namespace user {

int ItemList::add(const std::string& text) {
    int at = count();
    if (sorted_) {
        // After every item that does not sort after it: equal texts keep
        // the order in which they came.
        auto place = std::upper_bound(items_.begin(), items_.end(), text,
                                      [](const std::string& t, const ListItem& item) {
                                          return lstrcmpi(t.c_str(), item.text.c_str()) < 0;
                                      });
        at = static_cast<int>(place - items_.begin());
    }
    items_.insert(items_.begin() + at, ListItem{text, 0, false});
    return at;
}

int ItemList::insert(int index, const std::string& text) {
    if (index == -1) {
        index = count();
    }
    if (index < 0 || index > count()) {
        return -1;
    }
    items_.insert(items_.begin() + index, ListItem{text, 0, false});
    return index;
}

int ItemList::find(int start, const std::string& text, bool exact) const {
    const int total = count();
    if (total == 0) {
        return -1;
    }
    if (start < -1 || start >= total) {
        start = -1;
    }
    for (int step = 1; step <= total; ++step) {
        const int index = (start + step + total) % total;
        const std::string& candidate = at(index).text;
        const bool match =
            exact ? lstrcmpi(candidate.c_str(), text.c_str()) == 0
                  : candidate.size() >= text.size() &&
                        lstrcmpi(candidate.substr(0, text.size()).c_str(), text.c_str()) == 0;
        if (match) {
            return index;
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
    ListItem& item = items.at(index);
    switch (request) {
    case ItemRequest::GetText:
        return copyItemText(item.text, lParam);
    case ItemRequest::GetTextLength:
        return static_cast<LRESULT>(item.text.size());
    case ItemRequest::GetData:
        return static_cast<LRESULT>(item.data);
    default:
        item.data = static_cast<DWORD>(lParam);
        return 0;
    }
}

} // namespace user
