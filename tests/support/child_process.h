// A child process forked from a test, for what must happen in another
// process: holding a file open or locked while the test looks on, or
// dying in the middle of its work. The child shares nothing with the test
// but what fork copies; it steps in time with the test through a pair of
// pipes and ends with the body's result as its exit status.
#pragma once

#include <functional>

class ChildProcess {
  public:
    struct Step {
        // In the child: tells the test that the child got this far, then
        // waits until the test lets it go on.
        void reached() const;
        int toParent;
        int fromParent;
    };

    explicit ChildProcess(const std::function<int(const Step&)>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // In the test: waits until the child reaches its next step; false when
    // it ended first.
    bool awaitStep();
    // Lets the child go on from the step it reached.
    void proceed();
    // Stops the child where it is (as SIGSTOP does) and returns once it
    // has stopped; resume lets it run on.
    void stop();
    void resume();

    struct End {
        bool killed = false; // by a signal
        int status = -1;     // the exit status, or the signal
    };
    // Waits until the child has ended.
    End finish();

  private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    bool finished_ = false;
};
