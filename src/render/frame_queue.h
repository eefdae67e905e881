// FrameQueue: the bounded queue between the show's thread and the workers
// that write its frames. A fixed set of slots, each holding one back buffer,
// is made once; the show fills a free slot and submits it, waiting only when
// every slot is busy, and the workers take submitted slots in their order.
// Nothing is dropped: closing waits until every submitted slot has been
// worked on. After a failure the rest is skipped and the first failure kept.
// The slots of one queue hold at most kFrameQueueBytes together (but always
// one frame), so a large back buffer gets fewer slots rather than gigabytes;
// when not even one can be had the queue raises "Memoria insuficiente".
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/audio_decoder.h"

namespace render {

// The most bytes of frames one queue holds.
inline constexpr std::size_t kFrameQueueBytes = std::size_t{512} << 20;

// One item of a show's timeline: a frame, or a music event between frames.
struct FrameSlot {
    std::vector<std::uint8_t> pixels;  // one back buffer of RGBA, rows top first, sized once
    std::int64_t number = 0;           // the frame's number from 1; 0 for a music event
    std::int64_t audioUntil = 0;       // the sound track reaches this sample before the event, or with the frame
    std::unique_ptr<platform::media::AudioDecoder> play;  // event: from here the track is this stream
    bool stop = false;                                     // event: from here the track is silent
};

class FrameQueue {
public:
    // Works on one slot; returns what failed (the file's name), empty on success.
    using Work = std::function<std::string(FrameSlot&)>;

    // At most `slots` slots of frameBytes each, as many as kFrameQueueBytes
    // holds, at least one.
    FrameQueue(std::size_t slots, std::size_t frameBytes, unsigned workers, Work work);
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // A free slot, waiting while all are busy; null once closed or failed.
    FrameSlot* acquire();
    // Hands a slot from acquire to the workers; after close it goes back unused.
    void submit(FrameSlot* slot);
    // Waits until every submitted slot is done and stops the workers. Any
    // thread may call it, and any number of times; each returns once closed.
    void close();

    std::string failure() const;  // the first failure, empty for none
    // Whether that failure was a worker's allocation that could not be had.
    bool outOfMemory() const;
    std::size_t slotCount() const { return slots_.size(); }

    // The slots a queue of frames of frameBytes holds: at most `most`, at least one.
    static std::size_t slotsFor(std::size_t most, std::size_t frameBytes);

private:
    // A ring of slot pointers with room for every slot, so it never allocates.
    struct Ring {
        std::vector<FrameSlot*> items;
        std::size_t head = 0, count = 0;
        void push(FrameSlot* slot) { items[(head + count++) % items.size()] = slot; }
        FrameSlot* pop() {
            FrameSlot* slot = items[head];
            head = (head + 1) % items.size();
            --count;
            return slot;
        }
    };

    void workLoop();

    Work work_;
    std::vector<std::unique_ptr<FrameSlot>> slots_;
    Ring free_, ready_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool closing_ = false;
    std::string failure_;
    bool outOfMemory_ = false;
    std::vector<std::thread> workers_;
    std::mutex closeMutex_;  // the one closer joins; the others wait for it
    bool joined_ = false;
};

}  // namespace render
