#include "base/show_clock.h"

#include <chrono>

namespace base {

namespace {
double frameRate = 0.0;  // 0: the wall clock
std::int64_t framesPresented = 0;
}  // namespace

void useWallClock() { frameRate = 0.0; }
void useFrameClock(double framesPerSecond) { frameRate = framesPerSecond; }
bool frameClockInUse() { return frameRate > 0.0; }

std::int64_t clockCounter() {
    if (frameClockInUse()) return framesPresented;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double clockFrequency() { return frameClockInUse() ? frameRate : 1e9; }

void countPresentedFrame() { ++framesPresented; }
std::int64_t presentedFrames() { return framesPresented; }

}  // namespace base
