// The index cache of an open phonebook.
#include "phonebook/cache.h"

namespace {

CacheSlot* FindSlot(PhoneBookHandle* book, WORD id) {
    for (CacheSlot& slot : book->IndexCache) {
        if (slot.Id == 0) {
            return nullptr;
        }
        if (slot.Id == id) {
            return &slot;
        }
    }
    return nullptr;
}

} // namespace

CacheProbe ProbeCache(PhoneBookHandle* book, WORD id) {
    for (CacheSlot& slot : book->IndexCache) {
        if (slot.Id == 0) {
            return {nullptr, &slot};
        }
        if (slot.Id == id) {
            return {&slot, nullptr};
        }
    }
    // Full, and a miss: the first of the least used slots.
    CacheSlot* leastUsed = &book->IndexCache[0];
    for (CacheSlot& slot : book->IndexCache) {
        leastUsed = slot.UseCount < leastUsed->UseCount ? &slot : leastUsed;
    }
    return {nullptr, leastUsed};
}

void EnterCache(CacheSlot* vacancy, WORD id, WORD kind, DWORD dataOffset) {
    *vacancy = {1, id, dataOffset, kind};
}

void ForgetCached(PhoneBookHandle* book, WORD id) {
    CacheSlot* slot = FindSlot(book, id);
    if (slot == nullptr) {
        return;
    }
    CacheSlot* last = slot;
    while (last + 1 < book->IndexCache + IndexCacheSlots && last[1].Id != 0) {
        ++last;
    }
    *slot = *last;
    *last = {};
}

void MoveCached(PhoneBookHandle* book, WORD id, DWORD dataOffset) {
    if (CacheSlot* slot = FindSlot(book, id)) {
        slot->DataOffset = dataOffset;
    }
}
