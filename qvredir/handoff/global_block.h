// Global memory blocks as the library holds them: allocated moveable and
// locked at once, kept as the locked pointer, released by unlocking and
// freeing the block that the pointer belongs to.
#pragma once

#include "win/kernel.h"

// Blocks that travel between programs.
constexpr UINT SharedBlockFlags = GMEM_DDESHARE | GMEM_MOVEABLE | GMEM_ZEROINIT;
// Blocks private to the library.
constexpr UINT PrivateBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The locked block, or null when it cannot be had.
void* AllocateBlock(UINT flags, DWORD bytes);
// Grows a locked block, keeping its contents; the new part is zero-filled.
// The new locked pointer, or null with the old block untouched (still
// locked where it was).
void* ReallocateBlock(void* block, DWORD bytes);
// Unlocks and frees the block; the pointer becomes null. Null is ignored.
template <typename T> void ReleaseBlock(T*& block);
void ReleaseBlockAt(void* block);

template <typename T> void ReleaseBlock(T*& block) {
    ReleaseBlockAt(block);
    block = nullptr;
}
