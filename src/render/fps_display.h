// The frame-rate display: the rate of the calls of presentFPS (the frame rate
// when the script calls it once a frame), over every call so far and, from the
// 256th call on, over the last 256, drawn as "FPS: %.2f" near the top-left
// corner in half-transparent white over a black shadow.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class FontTexture;
class Viewports;

inline constexpr int kFrameTimeSlots = 256;

// When each call came, in milliseconds of the show clock.
class FrameRateCounter {
public:
    // Records a call at `now` and gives the rate to show: nothing on the first
    // two calls. Two calls in the same millisecond give an infinite rate.
    std::optional<float> record(std::int32_t now);
    std::int32_t frameCount() const { return frameCount_; }
    void reset();

private:
    std::int32_t frameTimes_[kFrameTimeSlots] = {};
    std::int32_t frameCount_ = 0;
};

// Records the call at `now`, the show timer's milliseconds; from
// the third call on draws the rate with the font over the whole drawable area
// (viewport 0, 0, 1, 1, then the default viewport again). Without a font it
// only records.
void presentFPS(platform::gfx::Device& device, const Viewports& viewports, FontTexture* font,
                FrameRateCounter& counter, std::int32_t now);

}  // namespace render
