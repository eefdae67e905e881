// Colours from the script: four numbers r, g, b, a meant to lie in 0 to 1,
// packed as 8-bit ARGB (alpha in the high byte).
#pragma once

#include <cstdint>

#include "base/saturating_cast.h"

namespace render {

// 0 below 0 and for a value that is not a number, 1 above 1, else the value.
constexpr float clampUnit(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

// One clamped component times 255, truncated toward zero.
constexpr std::uint32_t colorByte(float value) { return base::saturatingCast<std::uint32_t>(clampUnit(value) * 255.0f); }

// a << 24 | r << 16 | g << 8 | b.
constexpr std::uint32_t packColor(float r, float g, float b, float a) {
    return colorByte(a) << 24 | colorByte(r) << 16 | colorByte(g) << 8 | colorByte(b);
}

}  // namespace render
