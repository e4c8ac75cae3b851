// LocalInit and UnlockData (see local_heap.h). Nothing is allocated from a
// local heap on this platform; what is kept is that a module asked for one
// and whether its data segment is still locked, so that the start-up of a
// module can fail and be observed. The data segment of a module is its
// instance handle.
#include "local_heap.h"

#include <algorithm>
#include <vector>

#include "platform/faults.h"
#include "platform/modules.h"
#include "win/kernel.h"

namespace platform::modules {
namespace {

struct LocalHeap {
    WORD segment;
    bool locked;
};
std::vector<LocalHeap> heaps;
bool failing = false;

void stopFailing() {
    failing = false;
}

[[maybe_unused]] const bool registered = [] {
    faults::addFaultReset(stopFailing);
    return true;
}();

LocalHeap* findHeap(WORD segment) {
    const auto found = std::find_if(heaps.begin(), heaps.end(),
                                    [segment](const auto& h) { return h.segment == segment; });
    return found != heaps.end() ? &*found : nullptr;
}

} // namespace

void releaseLocalHeap(WORD segment) {
    std::erase_if(heaps, [segment](const auto& h) { return h.segment == segment; });
}

void resetLocalHeaps() {
    heaps.clear();
    stopFailing();
}

void failLocalInit(bool fail) {
    failing = fail;
}

bool dataSegmentLocked(WORD segment) {
    const LocalHeap* heap = findHeap(segment);
    return heap != nullptr && heap->locked;
}

} // namespace platform::modules

// The heap spans `start` to `end` of the segment; an empty span fails.
BOOL LocalInit(WORD segment, UINT start, UINT end) {
    using namespace platform::modules;
    if (failing || segment == 0 || end <= start) {
        return FALSE;
    }
    releaseLocalHeap(segment);
    heaps.push_back({segment, true});
    return TRUE;
}

void UnlockData(WORD segment) {
    if (auto* heap = platform::modules::findHeap(segment)) {
        heap->locked = false;
    }
}
