// The script's pseudo-random generator: seed = seed × 214013 + 2531011 modulo
// 2^32, output = (seed >> 16) & 32767. The seed is 1 when the generator is made;
// the interpreter keeps one for as long as it lives.
#pragma once

#include <cstdint>

namespace script {

class RandomGenerator {
public:
    void seed(std::uint32_t seed) { seed_ = seed; }
    std::int32_t next();  // 0 to 32767

private:
    std::uint32_t seed_ = 1;
};

}  // namespace script
