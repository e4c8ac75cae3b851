// The index cache of an open phonebook: IndexCacheSlots slots of recently
// found records, searched linearly, least-used replacement.
//
// The occupied slots always lie in front of the first empty one and no ID
// is in two slots: a slot that is emptied takes the last occupied slot's
// entry, so a scan that stops at the first empty slot has seen every ID.
#pragma once

#include "phonebook/store.h"

struct CacheProbe {
    CacheSlot* Hit;     // the slot with the ID, or null
    CacheSlot* Vacancy; // on a miss: the slot a new entry goes into
};

CacheProbe ProbeCache(PhoneBookHandle* book, WORD id);
void EnterCache(CacheSlot* vacancy, WORD id, WORD kind, DWORD dataOffset);
// Empties the slot of the ID, if there is one.
void ForgetCached(PhoneBookHandle* book, WORD id);
// A record that moved: its slot, if any, gets the new offset.
void MoveCached(PhoneBookHandle* book, WORD id, DWORD dataOffset);
