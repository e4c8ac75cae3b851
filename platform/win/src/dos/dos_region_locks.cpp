// Region locks: DosLockRegion and DosUnlockRegion, OFD locks on the bytes
// of the region (see dos_sharing.cpp).
//
// A region that is not free at once is waited for in turn. A handle that
// waits says how long it has waited: it holds a shared lock on one of the
// region's seniority bytes (above 2^41, where neither a DOS offset nor a
// sharing marker reaches), one byte per LEVEL_MS waited, the last for
// anything longer. It tries the region only while no other handle holds a
// higher one, and a handle that comes new tries it only while nobody waits
// at all. So the handle that has waited longest takes the region at its
// next look, and a program that frees a region and asks for it again at
// once lines up behind the others instead of winning every time, which
// left another writer waiting out its whole time while others took turns.
// The one in front looks every millisecond; the others, who cannot take
// the region anyway, less often.
//
// A waiter whose program no longer runs (stopped while it waited) keeps
// its seniority: a region the others see wholly free for GRACE_MS, which
// the one in front would have taken long since, is tried by them too. Seniority
// goes with the handle, however its program ends.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "dos_handles.h"
#include "win/kernel.h"

using platform::dos::OpenFile;
using platform::dos::regionOf;

namespace {

constexpr off_t SENIORITY = off_t{1} << 41;
constexpr int LEVELS = 256;
constexpr DWORD LEVEL_MS = 32;
constexpr DWORD LONGEST_PAUSE_MS = 16;
constexpr DWORD GRACE_MS = 100;

using Clock = std::chrono::steady_clock;

DWORD millisecondsSince(Clock::time_point start) {
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// This handle's place among the handles that wait for a region. A handle
// whose descriptor cannot read (no shared locks) neither waits in turn nor
// lets others go first.
class Turn {
  public:
    Turn(const OpenFile& file, DWORD offset)
        : descriptor_(file.descriptor), takesPart_(file.readable),
          first_(SENIORITY + static_cast<off_t>(offset) * LEVELS) {}
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() { release(level_); }

    // Whether no other handle has waited longer; before this one waits,
    // whether nobody waits.
    bool inFront() const {
        const int above = level_ + 1;
        return !takesPart_ || above == LEVELS ||
               !platform::dos::heldElsewhere(descriptor_, first_ + above, LEVELS - above);
    }

    // Says that this handle has waited `milliseconds`. The higher byte is
    // taken before the lower is given up, so the waiter never seems gone.
    void waited(DWORD milliseconds) {
        const int level = static_cast<int>(std::min<DWORD>(milliseconds / LEVEL_MS, LEVELS - 1));
        if (!takesPart_ || level == level_) {
            return;
        }
        struct flock lock = regionOf(F_RDLCK, first_ + level, 1);
        if (::fcntl(descriptor_, F_OFD_SETLK, &lock) == 0) {
            release(level_);
            level_ = level;
        }
    }

  private:
    void release(int level) const {
        if (level >= 0) {
            struct flock lock = regionOf(F_UNLCK, first_ + level, 1);
            ::fcntl(descriptor_, F_OFD_SETLK, &lock);
        }
    }

    int descriptor_;
    bool takesPart_;
    off_t first_;
    int level_ = -1; // none: not waiting
};

// Since when the region has stood wholly free while others were in front.
struct FreeSince {
    bool seen = false;
    Clock::time_point when{};
};

// Whether the region has stood wholly free for GRACE_MS.
bool leftFree(int descriptor, const struct flock& lock, FreeSince& freeSince) {
    if (platform::dos::heldElsewhere(descriptor, lock.l_start, lock.l_len)) {
        freeSince.seen = false;
        return false;
    }
    if (!freeSince.seen) {
        freeSince = {true, Clock::now()};
    }
    return millisecondsSince(freeSince.when) >= GRACE_MS;
}

bool validRegion(DWORD offset, DWORD length) {
    return length > 0 && static_cast<std::uint64_t>(offset) + length <= 0x100000000ULL;
}

} // namespace

WORD DosLockRegion(HFILE file, DWORD offset, DWORD length, WORD kind, DWORD waitMilliseconds) {
    const OpenFile* open = platform::dos::findFile(file);
    if (open == nullptr) {
        return DOS_ERROR_INVALID_HANDLE;
    }
    if (!validRegion(offset, length) || (kind != DOS_LOCK_SHARED && kind != DOS_LOCK_EXCLUSIVE)) {
        return DOS_ERROR_INVALID_FUNCTION;
    }
    const bool shared = kind == DOS_LOCK_SHARED;
    if (shared ? !open->readable || open->access == OF_WRITE
               : !open->writable || open->access == OF_READ) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    struct flock lock = regionOf(shared ? F_RDLCK : F_WRLCK, offset, length);
    const Clock::time_point start = Clock::now();
    Turn turn(*open, offset);
    FreeSince freeSince;
    DWORD pause = 1;
    for (;;) {
        if (turn.inFront() || leftFree(open->descriptor, lock, freeSince)) {
            if (::fcntl(open->descriptor, F_OFD_SETLK, &lock) == 0) {
                return 0;
            }
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
                return DOS_ERROR_INVALID_FUNCTION;
            }
        }
        const DWORD waited = millisecondsSince(start);
        if (waited >= waitMilliseconds) {
            return DOS_ERROR_LOCK_VIOLATION;
        }
        turn.waited(waited);
        std::this_thread::sleep_for(std::chrono::milliseconds(turn.inFront() ? 1 : pause));
        pause = std::min(pause * 2, LONGEST_PAUSE_MS);
    }
}

WORD DosUnlockRegion(HFILE file, DWORD offset, DWORD length) {
    const OpenFile* open = platform::dos::findFile(file);
    if (open == nullptr) {
        return DOS_ERROR_INVALID_HANDLE;
    }
    if (!validRegion(offset, length)) {
        return DOS_ERROR_INVALID_FUNCTION;
    }
    struct flock lock = regionOf(F_UNLCK, offset, length);
    return ::fcntl(open->descriptor, F_OFD_SETLK, &lock) == 0 ? 0 : DOS_ERROR_INVALID_FUNCTION;
}
