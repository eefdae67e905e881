// The script's pseudo-random generator: seed = seed × 214013 + 2531011 modulo
// 2^32, output = (seed >> 16) & 32767. The seed is 1 when the program starts
// and lasts for the whole process.
#pragma once

#include <cstdint>

namespace script {

void seedRandom(std::uint32_t seed);
std::int32_t nextRandom();  // 0 to 32767

}  // namespace script
