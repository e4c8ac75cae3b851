// The memory a handle holds of its pair: one block for the record and the
// read-ahead buffers, one for the index, which grows, and one for the map
// of IDs, asked for when the map is first made (held_index.cpp).
#include "phonebook/held_pair.h"

#include "phonebook/file_format.h"

namespace {

constexpr DWORD FirstReadAheadSpan = 4096;

} // namespace

void HoldPair(PhoneBookHandle* book) {
    MemoryBlock self;
    if (book->Held != nullptr || !AllocateBlock(self, sizeof(HeldPair) + 2 * ReadAheadSize)) {
        return;
    }
    auto* held = static_cast<HeldPair*>(self.Bytes);
    *held = {};
    held->Self = self;
    BYTE* rest = static_cast<BYTE*>(self.Bytes) + sizeof(HeldPair);
    held->Buffers[DataFileKind] = rest;
    held->Buffers[IndexFileKind] = rest + ReadAheadSize;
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
    ReleaseBlock(held->Map);
    MemoryBlock self = held->Self;
    ReleaseBlock(self);
}
