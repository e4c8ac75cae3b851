// Blocks of global memory that the store keeps locked while they live, so
// their bytes are reached without locking them at each use. An allocation
// that fails is an answer like any other: the caller decides whether it
// ends the operation (a change) or only costs speed (what the store holds
// in memory to read less).
#pragma once

#include "win/types.h"

struct MemoryBlock {
    HGLOBAL Handle; // 0 while the block has no memory
    void* Bytes;
};

// False, the block left empty, when the memory cannot be had.
bool AllocateBlock(MemoryBlock& block, DWORD bytes);
// Keeps what the block holds; on failure the block stays as it was.
bool GrowBlock(MemoryBlock& block, DWORD bytes);
// Frees the block (an empty one is left alone) and empties it.
void ReleaseBlock(MemoryBlock& block);
