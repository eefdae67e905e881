// MotionBlur: the frames of a recording or capture with --blur N. The show
// runs at N times the output's frame rate, and output frame k is the average
// of its frames (k-1)*N+1 ... k*N, or of the first S of them for a shutter
// open S/N of the frame's time, taken in linear light (sRGB decoded) at 16
// bits a channel and summed in 32, then encoded back to sRGB's 8 bits.
// Buffers are sized with the first frame; nothing is allocated after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

class MotionBlur {
public:
    // `frames` N of the show to one output frame, the first `exposed` S of them averaged (1 <= S <= N).
    MotionBlur(int frames, int exposed);

    int frames() const { return frames_; }
    int exposed() const { return exposed_; }

    // The show's frame `number` (from 1): the output frame it belongs to, whether
    // the shutter is open for it, and whether it is the last the shutter takes.
    std::int64_t outputFrame(std::int64_t number) const { return (number - 1) / frames_ + 1; }
    bool inShutter(std::int64_t number) const { return (number - 1) % frames_ < exposed_; }
    bool closesShutter(std::int64_t number) const { return (number - 1) % frames_ == exposed_ - 1; }

    // A frame of RGBX bytes (the fourth ignored) into the sum; every frame of one size.
    void add(const std::uint8_t* rgbx, std::size_t bytes);
    // The average of the frames added since the last resolve, as RGBX with X 0; the sum starts again.
    void resolve(std::uint8_t* rgbx, std::size_t bytes);

    // The conversions, for the tests.
    static std::uint16_t toLinear(std::uint8_t encoded);
    static std::uint8_t toEncoded(std::uint16_t linear);

private:
    int frames_, exposed_;
    int added_ = 0;
    std::vector<std::uint32_t> sum_;  // three channels a pixel
};

}  // namespace render
