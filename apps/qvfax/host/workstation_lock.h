// The jobs of one workstation, one at a time: every program of the host
// that captures a printer port, prints through it and gives it back holds
// this lock from the capture to the restore, so that concurrent send and
// print runs each find the port as the last one left it, reach the fax
// queue, and leave the port as it was.
#pragma once

#include "qvfax/host/host.h"

namespace qvfax {

class WorkstationLock {
  public:
    // Waits until no other program of the workstation holds the lock
    // (saying so on standard error when it has to wait). Throws UserError
    // when the lock file cannot be used.
    explicit WorkstationLock(Host& host);
    ~WorkstationLock();
    WorkstationLock(const WorkstationLock&) = delete;
    WorkstationLock& operator=(const WorkstationLock&) = delete;

  private:
    int descriptor_ = -1;
};

} // namespace qvfax
