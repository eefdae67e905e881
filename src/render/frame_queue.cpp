/*
 * Slots move in a circle: acquire takes one from the free ring, submit puts it on the ready ring,
 * and a worker returns it once handled. One mutex guards both rings, the closing flag and the
 * failure, and one condition variable wakes callers and workers alike.
 */
#include "render/frame_queue.h"

#include <utility>

namespace render {

FrameQueue::FrameQueue(std::size_t slots, std::size_t frameBytes, unsigned workers, Work work)
    : work_(std::move(work)) {
    // Each ring has room for every slot, so a push cannot overwrite a waiting pointer.
    free_.items.resize(slots);
    ready_.items.resize(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        slots_.push_back(std::make_unique<FrameSlot>());
        slots_.back()->pixels.assign(frameBytes, 0);
        free_.push(slots_.back().get());
    }
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { workLoop(); });
}

FrameQueue::~FrameQueue() { close(); }

FrameSlot* FrameQueue::acquire() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return free_.count > 0 || closing_ || !failure_.empty(); });
    if (closing_ || !failure_.empty()) return nullptr;
    return free_.pop();
}

void FrameQueue::submit(FrameSlot* slot) {
    {
        std::lock_guard lock(mutex_);
        if (closing_) {
            slot->play.reset();
            free_.push(slot);
            return;
        }
        ready_.push(slot);
    }
    changed_.notify_all();
}

void FrameQueue::workLoop() {
    for (;;) {
        FrameSlot* slot = nullptr;
        bool skip = false;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ready_.count > 0 || closing_; });
            // Closing ends a worker only once the ready ring is empty, so submitted slots are
            // still handled.
            if (ready_.count == 0) return;
            slot = ready_.pop();
            skip = !failure_.empty();
        }
        // Runs unlocked, so the show can go on filling slots meanwhile.
        std::string failed = skip ? std::string() : work_(*slot);
        // Frees the decoder, if still there, before the slot is reused.
        slot->play.reset();
        {
            std::lock_guard lock(mutex_);
            if (failure_.empty()) failure_ = std::move(failed);
            free_.push(slot);
        }
        changed_.notify_all();
    }
}

void FrameQueue::close() {
    std::lock_guard closer(closeMutex_);
    if (joined_) return;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    joined_ = true;
}

std::string FrameQueue::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

}  // namespace render
