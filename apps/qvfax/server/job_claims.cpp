// Job claims by record locks (see job_claims.h).
#include "qvfax/server/job_claims.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace qvfax::server {

namespace {

// A lock may lie past the file's end, so claims.lock can stay empty: job 7 is byte 7 whatever the
// file's size. F_SETLK doesn't wait for a holder. Only a call interrupted by a signal is repeated;
// any other failure, a conflict among them, gives false.
bool lockByte(int descriptor, unsigned long number, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(number);
    lock.l_len = 1;
    int result = 0;
    do {
        result = fcntl(descriptor, F_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

JobClaims::JobClaims(const std::filesystem::path& queueFolder) {
    const std::filesystem::path file = queueFolder / "claims.lock";
    descriptor_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
        throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    }
}

JobClaims::~JobClaims() {
    close(descriptor_);
}

// The number enters held_ only after the lock is granted, so a refused claim leaves nothing behind
// and may be tried again later.
bool JobClaims::claim(unsigned long number) {
    if (holds(number)) {
        return true;
    }
    if (!lockByte(descriptor_, number, F_WRLCK)) {
        return false;
    }
    held_.insert(number);
    return true;
}

// Unlocks only what this object claimed; a number it does not hold is left alone.
void JobClaims::release(unsigned long number) {
    if (held_.erase(number) != 0) {
        lockByte(descriptor_, number, F_UNLCK);
    }
}

} // namespace qvfax::server
