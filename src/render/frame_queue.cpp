/*
 * Passes a bounded set of reusable frame slots between callers and worker threads. A caller
 * acquires a free slot, fills it and submits it; a worker runs the work function on it and frees
 * it again, so callers that outrun the workers wait instead of taking more memory. One mutex
 * guards both lists, the closing flag and the first failure, and one condition variable wakes both
 * sides. Closing drains what was submitted before joining the workers.
 */
#include "render/frame_queue.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/error.h"
#include "render/render_messages.h"

namespace render {

std::size_t FrameQueue::slotsFor(std::size_t most, std::size_t frameBytes) {
    // With most 8 and room for 3 frames this gives 3; a frame larger than the whole budget gives 0
    // here, which the next line raises to 1.
    const std::size_t fitting = frameBytes == 0 ? most : kFrameQueueBytes / frameBytes;
    return std::max<std::size_t>(1, std::min(most, fitting));
}

// Slots are made up front, as many as can be had up to the bound: a machine
// short of memory works with fewer frames in flight, and one without room
// for a single frame ends the show with the message.
FrameQueue::FrameQueue(std::size_t slots, std::size_t frameBytes, unsigned workers, Work work)
    : work_(std::move(work)) {
    const std::size_t wanted = slotsFor(slots, frameBytes);
    try {
        slots_.reserve(wanted);
        // Each list has room for all the slots, since all can be free or ready at once.
        free_.items.resize(wanted);
        ready_.items.resize(wanted);
        while (slots_.size() < wanted) {
            auto slot = std::make_unique<FrameSlot>();
            slot->pixels.assign(frameBytes, 0);
            slots_.push_back(std::move(slot));
            free_.push(slots_.back().get());
        }
    } catch (const std::bad_alloc&) {
        if (slots_.empty()) base::raiseError(kOutOfMemoryMessage);
    }
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { workLoop(); });
}

FrameQueue::~FrameQueue() { close(); }

FrameSlot* FrameQueue::acquire() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return free_.count > 0 || closing_ || !failure_.empty(); });
    // After a failure or a close the caller gets null even if a slot is free.
    if (closing_ || !failure_.empty()) return nullptr;
    return free_.pop();
}

void FrameQueue::submit(FrameSlot* slot) {
    {
        std::lock_guard lock(mutex_);
        // The workers may already have left, so a late slot is freed without being worked on.
        if (closing_) {
            slot->play.reset();
            free_.push(slot);
            return;
        }
        ready_.push(slot);
    }
    // Callers and workers wait on the same variable, so waking just one could pick the wrong side.
    changed_.notify_all();
}

void FrameQueue::workLoop() {
    for (;;) {
        FrameSlot* slot = nullptr;
        bool skip = false;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ready_.count > 0 || closing_; });
            // Empty here means closing, so workers leave only once the ready list is drained.
            if (ready_.count == 0) return;
            slot = ready_.pop();
            // After a failure the slots still queued are freed without work.
            skip = !failure_.empty();
        }
        std::string failed;
        bool memory = false;
        try {
            // Runs outside the lock, so several workers can be busy at once and finish out of
            // order.
            if (!skip) failed = work_(*slot);
        } catch (const std::bad_alloc&) {
            failed = kOutOfMemoryMessage;
            memory = true;
        }
        slot->play.reset();
        {
            std::lock_guard lock(mutex_);
            if (failure_.empty() && !failed.empty()) {
                failure_ = std::move(failed);
                outOfMemory_ = memory;
            }
            free_.push(slot);
        }
        changed_.notify_all();
    }
}

void FrameQueue::close() {
    // A second closer waits here until the joins are done; mutex_ can't serve for this, as the
    // workers need it to finish.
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

bool FrameQueue::outOfMemory() const {
    std::lock_guard lock(mutex_);
    return outOfMemory_;
}

}  // namespace render
