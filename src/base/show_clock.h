// The show clock: the counter the Timer reads. Without a frame rate it is the
// wall clock (steady_clock in nanoseconds); with --fps F it is the number of
// frames the script has presented, counted at F per second, so captured frames
// land at exact show times. The entry point owns the one of the show; the
// frame loop counts the presented frames into it and the timers read it.
#pragma once

#include <cstdint>

namespace base {

class ShowClock {
public:
    // A frame rate of 0 (or less) is the wall clock.
    explicit ShowClock(double framesPerSecond = 0.0) : frameRate_(framesPerSecond) {}

    bool frameClockInUse() const { return frameRate_ > 0.0; }
    std::int64_t counter() const;  // counts since an arbitrary origin
    double frequency() const;      // counts per second

    // Called once for each frame the script presents; advances the frame clock.
    void countPresentedFrame() { ++framesPresented_; }
    std::int64_t presentedFrames() const { return framesPresented_; }

private:
    double frameRate_;
    std::int64_t framesPresented_ = 0;
};

}  // namespace base
