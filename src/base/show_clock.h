// The show clock: the counter the Timer reads. By default it is the wall clock
// (steady_clock in nanoseconds); with --fps F it is the number of frames the
// script has presented, counted at F per second, so captured frames land at
// exact show times.
#pragma once

#include <cstdint>

namespace base {

void useWallClock();
void useFrameClock(double framesPerSecond);
bool frameClockInUse();

std::int64_t clockCounter();  // counts since an arbitrary origin
double clockFrequency();      // counts per second

// Called once for each frame the script presents; advances the frame clock.
void countPresentedFrame();
std::int64_t presentedFrames();

}  // namespace base
