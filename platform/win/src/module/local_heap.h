// The local heaps of loaded modules, one per data segment. LocalInit sets
// one up and leaves the data segment locked; UnlockData unlocks it.
#pragma once

#include "win/types.h"

namespace platform::modules {

// Forgets the heap of a data segment (the module is being unloaded).
void releaseLocalHeap(WORD segment);
// Forgets every heap and turns off the LocalInit fault.
void resetLocalHeaps();

} // namespace platform::modules
