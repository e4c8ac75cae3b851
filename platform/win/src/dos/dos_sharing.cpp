// Sharing of a file among the handles of every process, and what the region
// locks (dos_region_locks.cpp) stand on.
//
// Both stand on POSIX record locks of the open file description (the
// Linux "OFD" locks): they belong to the handle's descriptor, not to the
// process, so two handles of one session are two holders as on DOS; the
// system drops them when the handle is closed or its process ends, however
// it ends; and they hold over network file systems, so the workstations
// that share a file server see each other's locks.
//
// Sharing markers: an open handle holds shared locks on marker bytes above
// 4 GB, where no DOS offset reaches, that tell what it does and what it
// denies (read access, write access, deny read, deny write, compatibility
// mode or a share mode). An open takes its own markers first and then
// looks for a marker of another handle that conflicts with it, so of two
// opens that race and conflict neither wins, never both. A handle whose
// descriptor cannot read holds no markers; a file system without locks
// enforces no sharing across processes.
#include "dos_handles.h"
#include "win/kernel.h"

namespace platform::dos {

struct flock regionOf(short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

bool heldElsewhere(int descriptor, off_t start, off_t length) {
    struct flock lock = regionOf(F_WRLCK, start, length);
    return ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

namespace {

constexpr off_t MARKERS = off_t{1} << 40;
enum Marker : off_t {
    READ_ACCESS = 0,
    WRITE_ACCESS = 1,
    DENY_READ = 2,
    DENY_WRITE = 3,
    COMPATIBILITY = 4,
    SHARE_MODE = 5,
    MARKER_COUNT = 6,
};

bool holdMarker(int descriptor, Marker marker) {
    struct flock lock = regionOf(F_RDLCK, MARKERS + marker, 1);
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

bool heldElsewhere(int descriptor, Marker marker) {
    return platform::dos::heldElsewhere(descriptor, MARKERS + marker, 1);
}

bool deniesRead(INT share) {
    return share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
}

bool deniesWrite(INT share) {
    return share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
}

} // namespace

bool takeSharingMarkers(const OpenFile& file) {
    if (!file.readable) {
        return true;
    }
    const int fd = file.descriptor;
    const bool reads = file.access != OF_WRITE;
    const bool writes = file.access != OF_READ;
    const bool compatibility = file.share == OF_SHARE_COMPAT;
    // A file system that keeps no locks takes no markers: nothing to judge.
    if ((reads && !holdMarker(fd, READ_ACCESS)) || (writes && !holdMarker(fd, WRITE_ACCESS)) ||
        (deniesRead(file.share) && !holdMarker(fd, DENY_READ)) ||
        (deniesWrite(file.share) && !holdMarker(fd, DENY_WRITE)) ||
        !holdMarker(fd, compatibility ? COMPATIBILITY : SHARE_MODE)) {
        return true;
    }
    if (compatibility) {
        return !heldElsewhere(fd, SHARE_MODE);
    }
    return !heldElsewhere(fd, COMPATIBILITY) && !(reads && heldElsewhere(fd, DENY_READ)) &&
           !(writes && heldElsewhere(fd, DENY_WRITE)) &&
           !(deniesRead(file.share) && heldElsewhere(fd, READ_ACCESS)) &&
           !(deniesWrite(file.share) && heldElsewhere(fd, WRITE_ACCESS));
}

bool openInAnyProcess(int descriptor) {
    return heldElsewhere(descriptor, MARKERS, MARKER_COUNT);
}

} // namespace platform::dos
