/*
 * Both functions choose by the same test, so a count and its frequency always share one unit.
 */
#include "base/show_clock.h"

#include <chrono>

namespace base {

std::int64_t ShowClock::counter() const {
    if (frameClockInUse()) return framesPresented_;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ShowClock::frequency() const { return frameClockInUse() ? frameRate_ : 1e9; }

}  // namespace base
