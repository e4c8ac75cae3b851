// The injected faults of the DOS file services (platform/faults.h) and the
// counts of what reached the files.
//
// Each kind of call has its own countdown: `after` calls succeed, then
// `count` calls fail. The kill at a write is its own countdown over
// writes and commits, the kill at a commit one over commits alone.
#include <csignal>

#include <unistd.h>

#include "../session/kernel_parts.h"
#include "dos_handles.h"
#include "platform/faults.h"

namespace platform::dos {
namespace {

struct Countdown {
    int after = 0;
    int failing = 0;
};

Countdown countdowns[5];
int writesBeforeKill = -1;
int commitsBeforeKill = -1;
int reads = 0;
int writes = 0;
int commits = 0;

Countdown& countdown(Call call) {
    return countdowns[static_cast<int>(call)];
}

void arm(Call call, int count, int after) {
    countdown(call) = {after > 0 ? after : 0, count > 0 ? count : 0};
}

} // namespace

bool failing(Call call) {
    Countdown& faults = countdown(call);
    if (faults.failing <= 0) {
        return false;
    }
    if (faults.after > 0) {
        --faults.after;
        return false;
    }
    --faults.failing;
    kernel::countInjectedFailure();
    return true;
}

void killIfAsked(int descriptor, off_t position, const char* bytes, std::size_t count) {
    if (writesBeforeKill < 0) {
        return;
    }
    if (writesBeforeKill > 0) {
        --writesBeforeKill;
        return;
    }
    if (bytes != nullptr && count / 2 > 0) {
        [[maybe_unused]] const ssize_t half = ::pwrite(descriptor, bytes, count / 2, position);
    }
    ::kill(::getpid(), SIGKILL);
    ::_exit(137); // not reached
}

void killAtCommitIfAsked() {
    if (commitsBeforeKill < 0) {
        return;
    }
    if (commitsBeforeKill > 0) {
        --commitsBeforeKill;
        return;
    }
    ::kill(::getpid(), SIGKILL);
    ::_exit(137); // not reached
}

void countRead() {
    ++reads;
}

void countWrite() {
    ++writes;
}

void countCommit() {
    ++commits;
}

void clearFaults() {
    for (Countdown& faults : countdowns) {
        faults = {};
    }
    writesBeforeKill = -1;
    commitsBeforeKill = -1;
}

} // namespace platform::dos

namespace platform::faults {
void failNextOpens(int count, int after) {
    dos::arm(dos::Call::Open, count, after);
}
void failNextReads(int count, int after) {
    dos::arm(dos::Call::Read, count, after);
}
void failNextWrites(int count, int after) {
    dos::arm(dos::Call::Write, count, after);
}
void failNextSeeks(int count, int after) {
    dos::arm(dos::Call::Seek, count, after);
}
void failNextCommits(int count, int after) {
    dos::arm(dos::Call::Commit, count, after);
}
void killAtWrite(int after) {
    dos::writesBeforeKill = after > 0 ? after : 0;
}
void killAtCommit(int after) {
    dos::commitsBeforeKill = after > 0 ? after : 0;
}
} // namespace platform::faults

int platform::observe::dosReads() {
    return platform::dos::reads;
}

int platform::observe::dosWrites() {
    return platform::dos::writes;
}

int platform::observe::dosCommits() {
    return platform::dos::commits;
}
