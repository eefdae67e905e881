#include "platform/window/program_icon.h"

#include <algorithm>
#include <cmath>

namespace platform::window {

namespace {

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Coverage of an edge at distance d from a shape of half-width w: 1 inside, 0 outside, a pixel of blend.
float coverage(float d, float w) { return std::clamp(w - d + 0.5f, 0.0f, 1.0f); }

std::uint32_t pack(float a, float r, float g, float b) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

void drawIcon(std::uint32_t* pixels) {
    const float centre = kIconSize / 2.0f;
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float disc = coverage(std::hypot(px - centre, py - centre), centre - 1.5f);
            const float stroke = std::max(coverage(segmentDistance(px, py, 9, 9, 16, 24), 2.2f),
                                          coverage(segmentDistance(px, py, 23, 9, 16, 24), 2.2f));
            // Disc blue, darker towards the bottom; the stroke a warm white over it.
            const float shade = 1.0f - 0.35f * py / kIconSize;
            const float r = 0.10f * shade * (1 - stroke) + 1.00f * stroke;
            const float g = 0.25f * shade * (1 - stroke) + 0.95f * stroke;
            const float b = 0.75f * shade * (1 - stroke) + 0.80f * stroke;
            pixels[y * kIconSize + x] = pack(disc, r, g, b);
        }
}

}  // namespace

const std::uint32_t* programIconPixels() {
    static std::uint32_t pixels[kIconSize * kIconSize];
    static const bool drawn = (drawIcon(pixels), true);
    (void)drawn;
    return pixels;
}

}  // namespace platform::window
