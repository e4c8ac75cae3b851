// Locked moveable global memory blocks, held by their locked pointer (see
// global_block.h). A block is locked exactly once while the library holds
// it, so one unlock before a reallocation or a free releases the lock.
#include "handoff/global_block.h"

void* AllocateBlock(UINT flags, DWORD bytes) {
    HGLOBAL block = GlobalAlloc(flags, bytes);
    if (block == 0) {
        return nullptr;
    }
    void* locked = GlobalLock(block);
    if (locked == nullptr) {
        GlobalFree(block);
    }
    return locked;
}

void* ReallocateBlock(void* locked, DWORD bytes) {
    HGLOBAL block = GlobalHandle(locked);
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown == 0) {
        // The old block stays as its owner holds it: locked, at its place.
        GlobalLock(block);
        return nullptr;
    }
    return GlobalLock(grown);
}

void ReleaseBlockAt(void* locked) {
    if (locked == nullptr) {
        return;
    }
    HGLOBAL block = GlobalHandle(locked);
    GlobalUnlock(block);
    GlobalFree(block);
}
