#include "app/signal_watch.h"

#include <pthread.h>
#include <unistd.h>

#include <utility>

namespace app {

SignalWatch::SignalWatch(std::function<void()> finish) : finish_(std::move(finish)) {
    sigemptyset(&watched_);
    sigaddset(&watched_, SIGINT);
    sigaddset(&watched_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &watched_, &previous_);
    thread_ = std::thread([this] { watch(); });
}

// The destructor wakes the thread with a signal of its own to end it.
SignalWatch::~SignalWatch() {
    stopping_ = true;
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void SignalWatch::watch() {
    int signalNumber = 0;
    while (sigwait(&watched_, &signalNumber) != 0) {
    }
    if (stopping_) return;
    finish_();
    _exit(128 + signalNumber);
}

}  // namespace app
