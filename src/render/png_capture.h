// PngCapture: each presented frame as DIR/000001.png, DIR/000002.png, ...,
// RGB, encoded by worker threads while the show renders the next frames.
// The files are named by frame number, so several workers may write at once
// without any frame changing its place.
#pragma once

#include <cstdint>
#include <string>

#include "render/frame_queue.h"

namespace render {

class PngCapture {
public:
    PngCapture(std::string folder, std::uint32_t width, std::uint32_t height);

    // A slot for the next frame's pixels; null once finished or failed.
    FrameSlot* acquireFrame() { return queue_.acquire(); }
    void submitFrame(FrameSlot* slot, std::int64_t number);

    // Waits for every frame handed over; returns the first file that could
    // not be written, empty when all were. Any thread, any number of times.
    std::string finish();
    std::string failure() const { return queue_.failure(); }
    bool outOfMemory() const { return queue_.outOfMemory(); }

    // DIR/000001.png for frame 1.
    static std::string framePath(const std::string& folder, std::int64_t number);

    // The workers used: one per spare core, at least two.
    static unsigned workerCount();

private:
    std::string work(FrameSlot& slot) const;

    std::string folder_;
    std::uint32_t width_, height_;
    FrameQueue queue_;
};

}  // namespace render
