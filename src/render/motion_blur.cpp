/*
 * Averages several frames into one in linear light. Two lookup tables shared by every object
 * convert between sRGB bytes and 16-bit linear values; add accumulates a frame into the sum, and
 * resolve divides, encodes and clears it for the next output frame. Nothing locks the sum, so
 * calls on one object must not overlap.
 */
#include "render/motion_blur.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr int kLinearMax = 65535;

double srgbToLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Both tables cover every value of their index type, so lookups need no range check.
struct Tables {
    std::array<std::uint16_t, 256> linear{};
    std::vector<std::uint8_t> encoded = std::vector<std::uint8_t>(kLinearMax + 1);
    Tables() {
        for (int c = 0; c < 256; ++c)
            linear[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(std::lround(srgbToLinear(c / 255.0) * kLinearMax));
        for (int v = 0; v <= kLinearMax; ++v)
            encoded[static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(linearToSrgb(v / double{kLinearMax}), 0.0, 1.0) * 255));
    }
};

// Made once, on the first use, and only read after.
const Tables& tables() {
    static const Tables made;
    return made;
}

}  // namespace

// The upper bound is the corrected frame count, which keeps the clamp's range valid: 4 and 9
// become 4 and 4, 0 and 0 become 1 and 1.
MotionBlur::MotionBlur(int frames, int exposed)
    : frames_(std::max(frames, 1)), exposed_(std::clamp(exposed, 1, std::max(frames, 1))) {
    // Builds the tables now, so that the first frame does not pay for it.
    tables();
}

std::uint16_t MotionBlur::toLinear(std::uint8_t encoded) { return tables().linear[encoded]; }

std::uint8_t MotionBlur::toEncoded(std::uint16_t linear) { return tables().encoded[linear]; }

void MotionBlur::add(const std::uint8_t* rgbx, std::size_t bytes) {
    const std::size_t pixels = bytes / 4;
    if (sum_.size() != pixels * 3) sum_.assign(pixels * 3, 0);  // the first frame only
    const auto& linear = tables().linear;
    std::uint32_t* sum = sum_.data();
    for (std::size_t p = 0; p < pixels; ++p, rgbx += 4, sum += 3) {
        // A channel adds at most 65535, so 32 bits have room for 65536 white frames.
        sum[0] += linear[rgbx[0]];
        sum[1] += linear[rgbx[1]];
        sum[2] += linear[rgbx[2]];
    }
    ++added_;
}

void MotionBlur::resolve(std::uint8_t* rgbx, std::size_t bytes) {
    const std::size_t pixels = std::min(bytes / 4, sum_.size() / 3);
    const auto& encoded = tables().encoded;
    // At least 1, so a resolve with no frame added does not divide by zero.
    const std::uint32_t count = static_cast<std::uint32_t>(std::max(added_, 1));
    std::uint32_t* sum = sum_.data();
    for (std::size_t p = 0; p < pixels; ++p, rgbx += 4, sum += 3) {
        for (int c = 0; c < 3; ++c) {
            // Half the count rounds to nearest. One white and one black frame give (65535 + 1) / 2
            // = 32768, which encodes to 188, not the 128 of averaged bytes.
            rgbx[c] = encoded[(sum[c] + count / 2) / count];
            sum[c] = 0;
        }
        rgbx[3] = 0;
    }
    added_ = 0;
}

}  // namespace render
