// SignalWatch: SIGINT and SIGTERM end the player at once, whatever the show's
// thread is doing (a long script loop, a frame, the failure box). The
// signals are blocked in every thread made after the watch, and one thread of
// its own waits for them, finishes what must not be left half-written (for
// at most a moment: a thread blocked for good never holds the player up) and
// ends the process with 128 + the signal's number (130, 143), so an
// interrupted run never looks like a finished one.
#pragma once

#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace app {

class SignalWatch {
public:
    // Made before any other thread of the process, so that they all inherit
    // the blocked signals.
    explicit SignalWatch(std::function<void()> finish);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    void watch();
    void finishWithin(std::chrono::milliseconds grace);

    std::function<void()> finish_;
    sigset_t watched_;
    sigset_t previous_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace app
