// Locked blocks of global memory.
#include "phonebook/memory_block.h"

#include "win/kernel.h"

bool AllocateBlock(MemoryBlock& block, DWORD bytes) {
    block.Handle = GlobalAlloc(GMEM_MOVEABLE, bytes);
    block.Bytes = block.Handle != 0 ? GlobalLock(block.Handle) : nullptr;
    if (block.Bytes == nullptr && block.Handle != 0) {
        GlobalFree(block.Handle);
        block.Handle = 0;
    }
    return block.Bytes != nullptr;
}

bool GrowBlock(MemoryBlock& block, DWORD bytes) {
    GlobalUnlock(block.Handle);
    const HGLOBAL grown = GlobalReAlloc(block.Handle, bytes, GMEM_MOVEABLE);
    if (grown != 0) {
        block.Handle = grown;
    }
    block.Bytes = GlobalLock(block.Handle);
    return grown != 0 && block.Bytes != nullptr;
}

void ReleaseBlock(MemoryBlock& block) {
    if (block.Handle != 0) {
        GlobalUnlock(block.Handle);
        GlobalFree(block.Handle);
    }
    block = {};
}
