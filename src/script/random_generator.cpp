/*
 * Steps a linear congruential generator; seed 1 first yields 41.
 */
#include "script/random_generator.h"

namespace script {

std::int32_t RandomGenerator::next() {
    seed_ = seed_ * 214013u + 2531011u;
    return static_cast<std::int32_t>((seed_ >> 16) & 32767u);
}

}  // namespace script
