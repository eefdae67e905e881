// The script's two conversions from its 32-bit floats to integers.
#pragma once

#include <cstdint>

namespace script {

// Toward zero to a 64-bit integer, of which the low 32 bits are taken as a
// signed 32-bit integer. Below 2^31 in magnitude that is simply the truncated
// value; infinities, NaN and magnitudes of 2^63 or more give 0.
std::int32_t truncateToInt(double value);

// floor(value + 0.5), then truncateToInt.
std::int32_t roundToInt(double value);

}  // namespace script
