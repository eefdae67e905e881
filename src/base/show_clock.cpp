/*
 * Works out the count on demand, from a base plus either the steps taken or the wall time passed.
 * Holding and stepping first fold the progress so far into base_.
 */
#include "base/show_clock.h"

#include <cmath>

#include "platform/wall_clock.h"

namespace base {

std::int64_t ShowClock::wallNow() { return platform::wallClockNanoseconds(); }

std::int64_t ShowClock::counter() const {
    if (frameClockInUse()) return framesCounted_;
    if (!controlled_) return wallNow();
    // Rounded from the whole step count, so errors do not add up: at 30 per second, 1 step gives
    // 33333333 and 3 give 100000000.
    if (stepRate_ > 0.0) return base_ + std::llround(static_cast<double>(steps_) * 1e9 / stepRate_);
    if (held_) return base_;
    return base_ + (wallNow() - resumedAt_);
}

double ShowClock::frequency() const { return frameClockInUse() ? frameRate_ : 1e9; }

void ShowClock::countPresentedFrame() {
    ++framesPresented_;
    if (held_) return;
    ++framesCounted_;
    if (stepRate_ > 0.0) ++steps_;
}

void ShowClock::takeControl() {
    controlled_ = true;
    runFrom(0);
}

void ShowClock::setHeld(bool held) {
    if (held == held_) return;
    if (held) {
        // Read before steps_ is cleared and held_ changes, as counter() depends on both.
        base_ = counter();
        steps_ = 0;
    }
    held_ = held;
    if (!held && stepRate_ <= 0.0) resumedAt_ = wallNow();
}

void ShowClock::stepFrames(double framesPerSecond) {
    base_ = counter();
    steps_ = 0;
    stepRate_ = framesPerSecond;
}

void ShowClock::runFrom(std::int64_t count) {
    base_ = count;
    steps_ = 0;
    stepRate_ = 0.0;
    resumedAt_ = wallNow();
}

}  // namespace base
