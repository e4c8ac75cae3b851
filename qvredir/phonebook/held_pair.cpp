// The memory a handle holds of its pair: one block for the record, the map
// of IDs and the read-ahead buffers, and one for the index, which grows.
#include "phonebook/held_pair.h"

#include "phonebook/file_format.h"

namespace {

constexpr DWORD IdCount = 0x10000;
constexpr DWORD MapBytes = IdCount * sizeof(DWORD);
constexpr DWORD FirstReadAheadSpan = 4096;

static_assert(sizeof(HeldPair) % alignof(DWORD) == 0);

} // namespace

void HoldPair(PhoneBookHandle* book) {
    MemoryBlock self;
    if (book->Held != nullptr ||
        !AllocateBlock(self, sizeof(HeldPair) + MapBytes + 2 * ReadAheadSize)) {
        return;
    }
    auto* held = static_cast<HeldPair*>(self.Bytes);
    *held = {};
    held->Self = self;
    BYTE* rest = static_cast<BYTE*>(self.Bytes) + sizeof(HeldPair);
    held->EntryOfId = reinterpret_cast<DWORD*>(rest);
    held->Buffers[DataFileKind] = rest + MapBytes;
    held->Buffers[IndexFileKind] = rest + MapBytes + ReadAheadSize;
    for (ReadWindow& window : held->Windows) {
        window.Span = FirstReadAheadSpan;
    }
    book->Held = held;
}

void ReleaseHeldPair(PhoneBookHandle* book) {
    HeldPair* held = book->Held;
    if (held == nullptr) {
        return;
    }
    book->Held = nullptr;
    ReleaseBlock(held->Index);
    MemoryBlock self = held->Self;
    ReleaseBlock(self);
}
