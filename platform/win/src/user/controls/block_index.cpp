// The counts of a row of blocks; see block_index.h.
#include "block_index.h"

#include <cstddef>

namespace user {

void BlockIndex::reset(const std::vector<int>& sizes) {
    const int blocks = static_cast<int>(sizes.size());
    tree_.assign(sizes.size() + 1, 0);
    // Each node takes its own size and hands its sum on to its parent: one
    // pass builds the tree.
    for (int b = 1; b <= blocks; ++b) {
        tree_[static_cast<std::size_t>(b)] += sizes[static_cast<std::size_t>(b - 1)];
        const int parent = b + (b & -b);
        if (parent <= blocks) {
            tree_[static_cast<std::size_t>(parent)] += tree_[static_cast<std::size_t>(b)];
        }
    }
    highestBit_ = 0;
    while (blocks > 0 && highestBit_ * 2 <= blocks) {
        highestBit_ = highestBit_ == 0 ? 1 : highestBit_ * 2;
    }
}

void BlockIndex::grow(int block, int delta) {
    const int blocks = static_cast<int>(tree_.size()) - 1;
    for (int b = block + 1; b <= blocks; b += b & -b) {
        tree_[static_cast<std::size_t>(b)] += delta;
    }
}

int BlockIndex::before(int block) const {
    int sum = 0;
    for (int b = block; b > 0; b -= b & -b) {
        sum += tree_[static_cast<std::size_t>(b)];
    }
    return sum;
}

BlockIndex::Place BlockIndex::locate(int index) const {
    // Down from the highest node: `at` ends as the number of blocks whose
    // sizes together do not pass `index`, so the block is the one after.
    const int blocks = static_cast<int>(tree_.size()) - 1;
    int at = 0;
    int left = index;
    for (int step = highestBit_; step > 0; step /= 2) {
        const int next = at + step;
        if (next <= blocks && tree_[static_cast<std::size_t>(next)] <= left) {
            at = next;
            left -= tree_[static_cast<std::size_t>(next)];
        }
    }
    return {at, left};
}

} // namespace user
