#include "script/conversions.h"

#include <cmath>

namespace script {

std::int32_t truncateToInt(double value) {
    // Beyond the 64-bit range (and for infinities and NaN) the conversion
    // yields the integer indefinite, whose low 32 bits are 0.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!(std::fabs(value) < kLimit)) return 0;
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

std::int32_t roundToInt(double value) { return truncateToInt(std::floor(value + 0.5)); }

}  // namespace script
