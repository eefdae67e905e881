// The show clock: the counter the Timer reads. Without a frame rate it is the
// wall clock (steady_clock in nanoseconds); with --fps F it is the number of
// frames the script has presented, counted at F per second, so captured frames
// land at exact show times. The entry point owns the one of the show; the
// frame loop counts the presented frames into it and the timers read it.
//
// The authoring mode (--watch) also holds the clock (pause) and moves it
// through skipped frames: a frame clock then counts only the frames presented
// while it is not held; a wall clock counts from 0 at the clock's making,
// stands while held, and while stepping advances by one frame at a given rate
// per presented frame instead of with the wall, until it is told to run on
// from a time.
#pragma once

#include <cstdint>

namespace base {

class ShowClock {
public:
    // A frame rate of 0 (or less) is the wall clock.
    explicit ShowClock(double framesPerSecond = 0.0) : frameRate_(framesPerSecond) {}

    bool frameClockInUse() const { return frameRate_ > 0.0; }
    std::int64_t counter() const;  // counts since an arbitrary origin (0 for a controlled clock)
    double frequency() const;      // counts per second

    // Called once for each frame the script presents; advances the frame clock.
    void countPresentedFrame();
    std::int64_t presentedFrames() const { return framesPresented_; }

    // --- control (the authoring mode) ----------------------------------------
    // From now on the wall clock counts from 0 and takes the calls below.
    void takeControl();
    // Held, the clock stands: presented frames do not advance it, nor does the wall.
    void setHeld(bool held);
    bool held() const { return held_; }
    // A controlled wall clock: from the count it stands at, each presented frame
    // advances it by 1 / framesPerSecond seconds, the wall not at all.
    void stepFrames(double framesPerSecond);
    bool stepping() const { return stepRate_ > 0.0; }
    // A controlled wall clock: stands at `count` now and runs on with the wall
    // from there (unless held); stepping ends.
    void runFrom(std::int64_t count);

private:
    static std::int64_t wallNow();

    double frameRate_;
    std::int64_t framesPresented_ = 0;  // every frame presented
    std::int64_t framesCounted_ = 0;    // the frame clock's count: the frames presented while not held
    bool controlled_ = false;
    bool held_ = false;
    std::int64_t base_ = 0;       // a controlled wall clock's count when it last stood, stepped or resumed
    std::int64_t resumedAt_ = 0;  // the wall's nanoseconds then
    double stepRate_ = 0.0;       // > 0 while stepping
    std::int64_t steps_ = 0;      // frames stepped since base_
};

}  // namespace base
