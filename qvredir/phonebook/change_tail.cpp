// The run of appended bytes (see change_tail.h).
//
// Block k holds FirstTailBlockSize << k bytes for the first
// GrowingTailBlocks blocks, and LargestTailBlockSize from then on.
#include "phonebook/change_tail.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "phonebook/raw_file.h"
#include "win/kernel.h"

namespace {

// The bytes the doubling blocks hold together.
constexpr DWORD GrowingBytes = FirstTailBlockSize * ((DWORD{1} << GrowingTailBlocks) - 1);
static_assert(FirstTailBlockSize << (GrowingTailBlocks - 1) < LargestTailBlockSize);

struct TailPlace {
    DWORD Block;
    DWORD Within;    // bytes into the block
    DWORD BlockSize; // of the block
};

TailPlace PlaceInTail(DWORD fromStart) {
    if (fromStart < GrowingBytes) {
        const auto block =
            static_cast<DWORD>(std::bit_width(fromStart / FirstTailBlockSize + 1) - 1);
        const DWORD blockStart = FirstTailBlockSize * ((DWORD{1} << block) - 1);
        return {block, fromStart - blockStart, FirstTailBlockSize << block};
    }
    const DWORD beyond = fromStart - GrowingBytes;
    return {GrowingTailBlocks + beyond / LargestTailBlockSize, beyond % LargestTailBlockSize,
            LargestTailBlockSize};
}

BYTE** BlocksOf(const ChangeTail& tail) {
    return static_cast<BYTE**>(tail.Blocks.Bytes);
}

// Blocks for the run up to `length` bytes from its start.
bool HaveBlocksFor(ChangeTail& tail, DWORD length) {
    const DWORD needed = PlaceInTail(length - 1).Block + 1;
    if (needed <= tail.BlockCount) {
        return true;
    }
    const DWORD tableBytes = needed * sizeof(BYTE*);
    if (tail.Blocks.Handle == 0 ? !AllocateBlock(tail.Blocks, tableBytes)
                                : !GrowBlock(tail.Blocks, tableBytes)) {
        return false;
    }
    while (tail.BlockCount < needed) {
        MemoryBlock block;
        const DWORD size = tail.BlockCount < GrowingTailBlocks
                               ? FirstTailBlockSize << tail.BlockCount
                               : LargestTailBlockSize;
        if (!AllocateBlock(block, size)) {
            return false;
        }
        BlocksOf(tail)[tail.BlockCount++] = static_cast<BYTE*>(block.Bytes);
    }
    return true;
}

// Calls `each(block bytes, bytes from the run's start, count)` for the
// pieces of [from, from + count) that lie in one block each.
template <typename Each>
void ForEachPiece(const ChangeTail& tail, DWORD from, DWORD count, Each each) {
    for (DWORD done = 0; done < count;) {
        const TailPlace place = PlaceInTail(from + done);
        const DWORD length = std::min(place.BlockSize - place.Within, count - done);
        each(BlocksOf(tail)[place.Block] + place.Within, done, length);
        done += length;
    }
}

} // namespace

bool TailWrite(ChangeTail& tail, DWORD offset, const BYTE* bytes, DWORD count) {
    const DWORD from = offset - tail.Start;
    const DWORD end = from + count;
    if (count == 0) {
        return true;
    }
    if (!HaveBlocksFor(tail, end)) {
        return false;
    }
    if (from > tail.Length) {
        ForEachPiece(tail, tail.Length, from - tail.Length,
                     [](BYTE* block, DWORD, DWORD length) { std::memset(block, 0, length); });
    }
    ForEachPiece(tail, from, count, [bytes](BYTE* block, DWORD done, DWORD length) {
        std::memcpy(block, bytes + done, length);
    });
    tail.Length = std::max(tail.Length, end);
    return true;
}

void TailRead(const ChangeTail& tail, DWORD offset, BYTE* bytes, DWORD count) {
    ForEachPiece(tail, offset - tail.Start, count, [bytes](BYTE* block, DWORD done, DWORD length) {
        std::memcpy(bytes + done, block, length);
    });
}

bool WriteTailInto(const ChangeTail& tail, HFILE file) {
    for (DWORD block = 0, done = 0; done < tail.Length; ++block) {
        const DWORD length = std::min(PlaceInTail(done).BlockSize, tail.Length - done);
        if (!RawWriteAt(file, tail.Start + done, BlocksOf(tail)[block], length)) {
            return false;
        }
        done += length;
    }
    return true;
}

void ReleaseTail(ChangeTail& tail) {
    for (DWORD block = 0; block < tail.BlockCount; ++block) {
        MemoryBlock memory = {GlobalHandle(BlocksOf(tail)[block]), BlocksOf(tail)[block]};
        ReleaseBlock(memory);
    }
    ReleaseBlock(tail.Blocks);
    tail.Length = 0;
    tail.BlockCount = 0;
}
