// ChildProcess: fork, two pipes, waitpid.
#include "child_process.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

void ChildProcess::Step::reached() const {
    const char mark = 's';
    [[maybe_unused]] ssize_t written = ::write(toParent, &mark, 1);
    char go = 0;
    [[maybe_unused]] ssize_t read = ::read(fromParent, &go, 1);
}

ChildProcess::ChildProcess(const std::function<int(const Step&)>& body) {
    // A child that ended before the test lets it go on must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int up[2];
    int down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(up[0]);
        ::close(down[1]);
        const int result = body(Step{up[1], down[0]});
        ::_exit(result);
    }
    ::close(up[1]);
    ::close(down[0]);
    fromChild_ = up[0];
    toChild_ = down[1];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !finished_) {
        ::kill(pid_, SIGKILL);
        finish();
    }
    ::close(fromChild_);
    ::close(toChild_);
}

bool ChildProcess::awaitStep() {
    char mark = 0;
    return ::read(fromChild_, &mark, 1) == 1;
}

void ChildProcess::proceed() {
    const char go = 'g';
    [[maybe_unused]] ssize_t written = ::write(toChild_, &go, 1);
}

void ChildProcess::stop() {
    int status = 0;
    if (pid_ > 0 && ::kill(pid_, SIGSTOP) == 0) {
        ::waitpid(pid_, &status, WUNTRACED);
    }
}

void ChildProcess::resume() {
    if (pid_ > 0) {
        ::kill(pid_, SIGCONT);
    }
}

ChildProcess::End ChildProcess::finish() {
    End end;
    if (pid_ <= 0) {
        return end;
    }
    // A child still waiting at a step reads the end of the pipe and goes on.
    ::close(toChild_);
    toChild_ = -1;
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) {
        end.killed = WIFSIGNALED(status);
        end.status = end.killed ? WTERMSIG(status) : WEXITSTATUS(status);
    }
    finished_ = true;
    return end;
}
