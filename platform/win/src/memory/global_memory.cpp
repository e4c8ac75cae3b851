// Global memory: GlobalAlloc, GlobalReAlloc, GlobalLock, GlobalUnlock,
// GlobalFree, GlobalHandle and GlobalSize, with the allocation faults and
// the count of live blocks of platform/faults.h.
//
// Invariants: a handle is a 16-bit number, never 0, that names one block
// until the block is freed; handles are given out in turn, so a freed
// handle is not handed out again soon (a stale handle then names nothing
// rather than someone else's block). Every block with storage is in
// `byAddress` under its first byte, so GlobalHandle finds the block of any
// address inside it. A block of 0 bytes has no storage and locks to null,
// like a discarded block. Memory that GMEM_ZEROINIT does not clear is
// filled with UNSET_BYTE, so a reader that relies on zeros it never asked
// for shows. Growing a block always moves it, so a pointer kept across
// GlobalReAlloc shows under the address sanitizer. Every block is plain
// heap memory: offering a large block the system's huge pages made a
// large import faster in most runs but slower in others, the same on
// average, and a few milliseconds either way (bench/phonebook/README.md).
//
// Sessions: blocks count as live for the session that allocated them. The
// end of a session frees nothing (the library's leak must stay visible);
// the next session counts from 0, while blocks of earlier sessions stay
// valid and can still be freed.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>

#include "../session/kernel_parts.h"
#include "platform/faults.h"
#include "win/kernel.h"

namespace {

// The largest block of the enhanced-mode global heap (16 MB less 64 KB).
constexpr DWORD LARGEST_BLOCK = 0xFF0000;
constexpr unsigned char UNSET_BYTE = 0xA5;

struct Block {
    unsigned char* storage = nullptr;
    DWORD size = 0;
    UINT flags = 0;
    int locks = 0;
    unsigned session = 0;
};

struct GlobalHeap {
    std::unordered_map<HGLOBAL, Block> blocks;
    std::map<const unsigned char*, HGLOBAL> byAddress;
    HGLOBAL lastHandle = 0;
    unsigned session = 0;
    int liveInSession = 0;
    int failingAllocations = 0;
    int allocationsBeforeFailing = 0;
    DWORD failAbove = 0;
};

// Never destroyed, so a block freed by a static destructor at exit still
// finds its table.
GlobalHeap& heap() {
    static GlobalHeap* const table = new GlobalHeap;
    return *table;
}

// Whether an allocation or reallocation of `bytes` is refused, by the size
// limit or by an injected fault.
bool refused(DWORD bytes) {
    if (bytes > LARGEST_BLOCK) {
        return true;
    }
    if (heap().failAbove != 0 && bytes > heap().failAbove) {
        platform::kernel::countInjectedFailure();
        return true;
    }
    if (heap().failingAllocations > 0) {
        if (heap().allocationsBeforeFailing > 0) {
            --heap().allocationsBeforeFailing;
            return false;
        }
        --heap().failingAllocations;
        platform::kernel::countInjectedFailure();
        return true;
    }
    return false;
}

HGLOBAL nextFreeHandle() {
    if (heap().blocks.size() >= 0xFFFF) {
        return 0;
    }
    do {
        heap().lastHandle =
            static_cast<HGLOBAL>(heap().lastHandle == 0xFFFF ? 1 : heap().lastHandle + 1);
    } while (heap().blocks.contains(heap().lastHandle));
    return heap().lastHandle;
}

// New storage of `bytes`, its bytes from `from` on cleared or marked unset.
unsigned char* newStorage(DWORD bytes, DWORD from, bool zeroed) {
    if (bytes == 0) {
        return nullptr;
    }
    auto* storage = static_cast<unsigned char*>(std::malloc(bytes));
    if (storage != nullptr) {
        std::memset(storage + from, zeroed ? 0 : UNSET_BYTE, bytes - from);
    }
    return storage;
}

Block* findBlock(HGLOBAL handle) {
    const auto found = heap().blocks.find(handle);
    return found == heap().blocks.end() ? nullptr : &found->second;
}

void releaseStorage(Block& block) {
    if (block.storage != nullptr) {
        heap().byAddress.erase(block.storage);
        std::free(block.storage);
        block.storage = nullptr;
    }
}

} // namespace

namespace platform::kernel {

void startGlobalMemorySession() {
    ++heap().session;
    heap().liveInSession = 0;
}

void clearMemoryFaults() {
    heap().failingAllocations = 0;
    heap().allocationsBeforeFailing = 0;
    heap().failAbove = 0;
}

} // namespace platform::kernel

namespace platform::faults {
void failNextAllocations(int count, int after) {
    heap().failingAllocations = count;
    heap().allocationsBeforeFailing = after;
}
void failAllocationsAbove(std::uint32_t bytes) {
    heap().failAbove = bytes;
}
} // namespace platform::faults

int platform::observe::liveGlobalBlocks() {
    return heap().liveInSession;
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (refused(bytes)) {
        return 0;
    }
    const HGLOBAL handle = nextFreeHandle();
    unsigned char* storage = newStorage(bytes, 0, (flags & GMEM_ZEROINIT) != 0);
    if (handle == 0 || (bytes > 0 && storage == nullptr)) {
        std::free(storage);
        return 0;
    }
    heap().blocks[handle] = Block{storage, bytes, flags, 0, heap().session};
    if (storage != nullptr) {
        heap().byAddress[storage] = handle;
    }
    ++heap().liveInSession;
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    Block* block = findBlock(handle);
    if (block == nullptr || refused(bytes)) {
        return 0;
    }
    if (bytes <= block->size && bytes > 0) {
        block->size = bytes;
        return handle;
    }
    unsigned char* storage = newStorage(bytes, block->size, (flags & GMEM_ZEROINIT) != 0);
    if (bytes > 0 && storage == nullptr) {
        return 0;
    }
    if (storage != nullptr && block->storage != nullptr) {
        std::memcpy(storage, block->storage, block->size);
    }
    releaseStorage(*block);
    block->storage = storage;
    block->size = bytes;
    if (storage != nullptr) {
        heap().byAddress[storage] = handle;
    }
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
    Block* block = findBlock(handle);
    if (block == nullptr || block->storage == nullptr) {
        return nullptr;
    }
    ++block->locks;
    return block->storage;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Block* block = findBlock(handle);
    if (block == nullptr || block->locks == 0) {
        return FALSE;
    }
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Block* block = findBlock(handle);
    if (block == nullptr) {
        return handle;
    }
    if (block->session == heap().session) {
        --heap().liveInSession;
    }
    releaseStorage(*block);
    heap().blocks.erase(handle);
    return 0;
}

HGLOBAL GlobalHandle(LPCVOID address) {
    const auto* byte = static_cast<const unsigned char*>(address);
    auto after = heap().byAddress.upper_bound(byte);
    if (address == nullptr || after == heap().byAddress.begin()) {
        return 0;
    }
    const auto& [start, handle] = *std::prev(after);
    return std::less_equal<>()(byte, start + heap().blocks.at(handle).size - 1) ? handle : 0;
}

DWORD GlobalSize(HGLOBAL handle) {
    const Block* block = findBlock(handle);
    return block == nullptr ? 0 : block->size;
}
