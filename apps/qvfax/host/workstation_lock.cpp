// The workstation's job lock: a POSIX record lock (of the open file
// description, so it belongs to this lock and no other handle of the
// process) on jobs.lock in the workstation home. The system drops it when
// the program ends, however it ends; it holds over network file systems.
#include "qvfax/host/workstation_lock.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/session.h"

namespace qvfax {

namespace {

constexpr const char* LockFileName = "jobs.lock";

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

WorkstationLock::WorkstationLock(Host& host) {
    host.ensureSession();
    const std::filesystem::path file = platform::workstationHome() / LockFileName;
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
        throw UserError("cannot use " + file.string() + " to wait for the workstation's other " +
                        "jobs: " + std::strerror(errno));
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(descriptor_, F_OFD_SETLK, &lock) == 0) {
        return;
    }
    std::cerr << "qvfax: waiting for another job of this workstation to finish\n";
    while (::fcntl(descriptor_, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) {
            const std::string reason = std::strerror(errno);
            ::close(descriptor_);
            throw UserError("cannot lock " + file.string() + ": " + reason);
        }
    }
}

WorkstationLock::~WorkstationLock() {
    ::close(descriptor_); // the lock goes with it
}

} // namespace qvfax
