// The one conversion of an outside floating-point value (from a script or a
// file) to an integer. A plain cast is undefined for NaN, infinities and
// values beyond the integer's range; this one is defined for every input.
#pragma once

#include <concepts>
#include <limits>

namespace base {

// Truncated toward zero within the range of Int; NaN gives 0, values at or
// beyond a limit (infinities included) give that limit.
template <std::integral Int, std::floating_point Float>
constexpr Int saturatingCast(Float value) {
    if (value != value) return 0;
    // The limits as the floating type holds them: the lowest is a power of two
    // (exact); one past the highest is a power of two too, so comparing with
    // it avoids the highest's rounding up.
    constexpr Float kLowest = static_cast<Float>(std::numeric_limits<Int>::lowest());
    constexpr Float kPastHighest = static_cast<Float>(std::numeric_limits<Int>::max() / 2 + 1) * Float{2};
    if (value <= kLowest) return std::numeric_limits<Int>::lowest();
    if (value >= kPastHighest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace base
