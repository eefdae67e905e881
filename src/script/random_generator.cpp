#include "script/random_generator.h"

namespace script {

namespace {
std::uint32_t randomSeed = 1;
}  // namespace

void seedRandom(std::uint32_t seed) { randomSeed = seed; }

std::int32_t nextRandom() {
    randomSeed = randomSeed * 214013u + 2531011u;
    return static_cast<std::int32_t>((randomSeed >> 16) & 32767u);
}

}  // namespace script
