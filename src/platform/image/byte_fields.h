// Little-endian fields of image file headers, read without alignment assumptions.
#pragma once

#include <cstdint>

namespace platform::image {

inline std::uint32_t readU16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
inline std::uint32_t readU32(const std::uint8_t* p) { return readU16(p) | (readU16(p + 2) << 16); }
inline std::int32_t readI32(const std::uint8_t* p) { return std::int32_t(readU32(p)); }

}  // namespace platform::image
