// The script's two conversions from its 32-bit floats to integers.
#pragma once

#include <cmath>
#include <cstdint>

namespace script {

// Toward zero to a 64-bit integer, of which the low 32 bits are taken as a
// signed 32-bit integer. Below 2^31 in magnitude that is simply the truncated
// value; infinities, NaN and magnitudes of 2^63 or more give 0.
inline std::int32_t truncateToInt(double value) {
    // Beyond the 64-bit range (and for infinities and NaN) the conversion
    // yields the integer indefinite, whose low 32 bits are 0.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!(std::fabs(value) < kLimit)) return 0;
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// The same for a float, which converts to a double exactly. On x86-64 one
// conversion to 64 bits does all of it: it truncates below 2^63 in magnitude
// and yields the integer indefinite (low 32 bits 0) beyond and for NaN.
inline std::int32_t truncateToInt(float value) {
#if defined(__x86_64__)
    // The instruction itself, which the compiler does not fold: folded at
    // compile time, an out-of-range conversion saturates instead. It reads
    // its operand from memory too, which spares a variable's number (a
    // table index) the move through a general register.
    std::int64_t wide;
    asm("cvttss2si %1, %0" : "=r"(wide) : "xm"(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
#else
    return truncateToInt(static_cast<double>(value));
#endif
}

// floor(value + 0.5), then truncateToInt.
inline std::int32_t roundToInt(double value) { return truncateToInt(std::floor(value + 0.5)); }

}  // namespace script
