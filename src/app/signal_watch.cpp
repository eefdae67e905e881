#include "app/signal_watch.h"

#include <pthread.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <utility>

#include "platform/worker_threads.h"

namespace app {

// A web page's player gets no signals, and has no thread to wait for them.
#if VK_WORKER_THREADS
namespace {

// How long the files get to be finished. A thread blocked where nothing wakes
// it (opening a pipe no one reads, a stalled mount) may hold what finishing
// needs; the player ends all the same, with the files as far as they got.
constexpr std::chrono::milliseconds kFinishGrace{800};

}  // namespace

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
    finishWithin(kFinishGrace);
    _exit(128 + signalNumber);
}

// The finishing runs on a thread of its own, left behind when it overstays.
void SignalWatch::finishWithin(std::chrono::milliseconds grace) {
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread([finish = finish_, finished] {
        finish();
        finished->set_value();
    }).detach();
    done.wait_for(grace);
}
#else
SignalWatch::SignalWatch(std::function<void()> finish) : finish_(std::move(finish)) {}
SignalWatch::~SignalWatch() = default;
void SignalWatch::watch() {}
void SignalWatch::finishWithin(std::chrono::milliseconds) {}
#endif

}  // namespace app
