// The queue between the show and its encoding workers: every slot handed over
// is worked on, in order with one worker; a failure is kept and stops the
// rest; closing from another thread wakes a show waiting for a slot.
#include "render/frame_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using render::FrameQueue;
using render::FrameSlot;

void submitNumbers(FrameQueue& queue, int count) {
    for (int n = 1; n <= count; ++n) {
        FrameSlot* slot = queue.acquire();
        ASSERT_NE(slot, nullptr) << n;
        slot->number = n;
        slot->pixels[0] = static_cast<std::uint8_t>(n);
        queue.submit(slot);
    }
}

TEST(FrameQueue, OneWorkerTakesEveryFrameInItsOrderThroughFewSlots) {
    std::vector<std::int64_t> seen;
    FrameQueue queue(3, 16, 1, [&](FrameSlot& slot) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // slower than the show
        EXPECT_EQ(slot.pixels[0], static_cast<std::uint8_t>(slot.number));
        seen.push_back(slot.number);
        return std::string();
    });
    submitNumbers(queue, 200);
    queue.close();
    ASSERT_EQ(seen.size(), 200u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(queue.failure(), "");
}

TEST(FrameQueue, SeveralWorkersTakeEveryFrameOnce) {
    std::mutex mutex;
    std::vector<int> count(301, 0);
    FrameQueue queue(6, 16, 4, [&](FrameSlot& slot) {
        std::lock_guard lock(mutex);
        ++count[static_cast<std::size_t>(slot.number)];
        return std::string();
    });
    submitNumbers(queue, 300);
    queue.close();
    for (int n = 1; n <= 300; ++n) EXPECT_EQ(count[static_cast<std::size_t>(n)], 1) << n;
}

TEST(FrameQueue, TheFirstFailureIsKeptAndTheRestSkipped) {
    std::atomic<int> worked = 0;
    FrameQueue queue(2, 16, 1, [&](FrameSlot& slot) {
        ++worked;
        return slot.number >= 3 ? "frame" + std::to_string(slot.number) : std::string();
    });
    for (int n = 1; n <= 10; ++n) {
        FrameSlot* slot = queue.acquire();
        if (!slot) break;  // the failure stops the show's side too
        slot->number = n;
        queue.submit(slot);
    }
    queue.close();
    EXPECT_EQ(queue.failure(), "frame3");
    EXPECT_EQ(worked, 3);
    EXPECT_EQ(queue.acquire(), nullptr);
}

TEST(FrameQueue, ClosingFromAnotherThreadWakesAShowWaitingForASlot) {
    std::atomic<bool> release = false;
    FrameQueue queue(1, 16, 1, [&](FrameSlot&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::string();
    });
    FrameSlot* slot = queue.acquire();
    ASSERT_NE(slot, nullptr);
    queue.submit(slot);  // the one slot is now busy
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
        queue.close();
        queue.close();  // a second close returns at once
    });
    FrameSlot* late = queue.acquire();
    if (late) queue.submit(late);  // closed meanwhile: handed back unused
    closer.join();
    EXPECT_EQ(queue.acquire(), nullptr);
}

}  // namespace
