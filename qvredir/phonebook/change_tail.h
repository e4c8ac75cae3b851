// The bytes that a change of a phonebook pair puts past the end a file had
// when the change opened: one run from that end on, kept in blocks found
// by arithmetic. The first GrowingTailBlocks blocks double from
// FirstTailBlockSize, so that a small change takes little memory; the rest
// hold LargestTailBlockSize each, so that a large change (an import) takes
// its memory in few allocations. The journal has nothing to save for them
// (the file is cut back to its old end), and they go into the file in long
// writes, in order.
#pragma once

#include "phonebook/memory_block.h"
#include "win/types.h"

constexpr DWORD FirstTailBlockSize = 4096;
constexpr DWORD GrowingTailBlocks = 5; // up to 64 KB
constexpr DWORD LargestTailBlockSize = 2 * 1024 * 1024;

struct ChangeTail {
    DWORD Start;        // the file's end when the change opened
    DWORD Length;       // the bytes from Start that the change has made
    MemoryBlock Blocks; // a BYTE pointer for each block
    DWORD BlockCount;
};

// Writes `count` bytes at `offset` (at least Start); bytes between the end
// of the run and `offset` become zeros. False, the run as it was, when
// memory fails.
bool TailWrite(ChangeTail& tail, DWORD offset, const BYTE* bytes, DWORD count);
// Copies bytes of the run: [offset, offset + count) lies within it.
void TailRead(const ChangeTail& tail, DWORD offset, BYTE* bytes, DWORD count);
// Writes the run into the file at Start, a write for each block; false
// when one fails.
bool WriteTailInto(const ChangeTail& tail, HFILE file);
// Frees the blocks and empties the run.
void ReleaseTail(ChangeTail& tail);
