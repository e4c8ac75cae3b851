// The sizes of a row of blocks, and for each block the count of what the
// blocks before it hold, kept in a Fenwick tree: an index over all the
// blocks is turned into its block and the place in it, and a block grows
// or shrinks, in O(log blocks) steps.
//
// Invariant: tree_[b] (1-based) holds the sizes of the blocks b - (b & -b)
// up to b - 1, the low bit of b telling how many.
#pragma once

#include <vector>

namespace user {

class BlockIndex {
  public:
    struct Place {
        int block;
        int offset;
    };

    // Starts again over blocks of these sizes.
    void reset(const std::vector<int>& sizes);
    // Block `block` got `delta` more (fewer, when negative) in it.
    void grow(int block, int delta);
    // What the blocks before `block` hold.
    int before(int block) const;
    // The block that holds the `index`th of all (counting from 0) and its
    // place in that block; `index` must be below the total.
    Place locate(int index) const;

  private:
    std::vector<int> tree_; // tree_[0] unused
    int highestBit_ = 0;    // the highest power of two not above the block count
};

} // namespace user
