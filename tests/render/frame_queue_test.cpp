// The queue between the show and its encoding workers: every slot handed over
// is worked on, in order with one worker; a failure is kept and stops the
// rest; closing from another thread wakes a show waiting for a slot. The
// slots of a queue hold a bounded number of bytes, and memory that cannot
// be had ends with "Memoria insuficiente", whether for the slots or in a worker.
#include "render/frame_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "support/memory_cap.h"
#include "support/raised_text.h"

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

// Back buffers from 640 × 480 to 8192 × 8192: never more than the bound in
// frames (but always one), never more slots than asked for.
TEST(FrameQueue, SlotsHoldABoundedNumberOfBytes) {
    struct Case {
        std::size_t most, frameBytes, slots;
    };
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const Case& c : {Case{16, 640 * 480 * 4, 16}, Case{16, 3840 * 2160 * 4, 16}, Case{16, 5120 * 2880 * 4, 9}, Case{16, 8192 * 8192 * 4, 2},
                          Case{4, 8192 * 8192 * 4, 2}, Case{16, 16384 * 16384 * 4, 1}, Case{4, 0, 4},
                          Case{16, 512 * kMiB + 1, 1}}) {
        EXPECT_EQ(FrameQueue::slotsFor(c.most, c.frameBytes), c.slots) << c.frameBytes;
    }
    const FrameQueue queue(16, 8192 * 8192 * 4, 1, [](FrameSlot&) { return std::string(); });
    EXPECT_EQ(queue.slotCount(), 2u);
}

TEST(FrameQueue, NotOneFrameOfMemoryEndsWithTheMessage) {
    VK_REQUIRE_UNSANITIZED_BUILD("a sanitizer's allocator ends the program on a request it cannot meet");
    const std::size_t unthinkable = std::size_t{1} << 46;  // 64 TiB for one frame
    EXPECT_EQ(test_support::raisedText([&] { FrameQueue queue(4, unthinkable, 1, [](FrameSlot&) { return std::string(); }); }),
              "Memoria insuficiente");
}

TEST(FrameQueue, AWorkerShortOfMemoryFailsTheQueueWithTheMessage) {
    FrameQueue queue(2, 16, 1, [](FrameSlot& slot) -> std::string {
        if (slot.number == 2) throw std::bad_alloc();
        return {};
    });
    submitNumbers(queue, 2);
    queue.close();
    EXPECT_EQ(queue.failure(), "Memoria insuficiente");
    EXPECT_TRUE(queue.outOfMemory());
}

}  // namespace
