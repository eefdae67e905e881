// The Timer over the frame clock (exact show times) and the wall clock, and
// its script members.
#include <string>

#include "base/show_clock.h"
#include "script/timer.h"
#include "script_fixture.h"

namespace {

using namespace script;

// A timer over a frame clock of 30 frames a second, which frames advance.
class FrameClockTest : public ScriptTest {
protected:
    // Runs after the fixture's constructor, so scripts see both this timer, as show, and the
    // wall-clock one, as timer. Starting it before any frame is presented puts its zero at frame
    // 0.
    void SetUp() override {
        frameTimer_ = std::make_unique<script::Timer>(frameClock_);
        frameTimer_->globalStart();
        interpreter_->registerObject("show", frameTimer_.get());
    }
    void present(int frames) {
        for (int i = 0; i < frames; ++i) frameClock_.countPresentedFrame();
    }
    base::ShowClock frameClock_{30.0};
    std::unique_ptr<script::Timer> frameTimer_;
};

TEST_F(FrameClockTest, ElapsedIsTheFloorOfFramesTimesAThousandOverTheRate) {
    // Entry k is k * 1000 / 30 rounded down: one frame is 33.3 and gives 33, five are 166.7 and
    // give 166. The check precedes present(1), so k frames have passed when entry k is compared.
    const int expected[] = {0, 33, 66, 100, 133, 166, 200, 233};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(frameTimer_->elapsed(), expected[k]) << k << " frames";
        present(1);
    }
}

TEST_F(FrameClockTest, StartMarksAndGlobalStartResetsBoth) {
    present(3);
    // The mark is set at 100 ms. One frame later elapsed() is 133 and sinceMark() is 33;
    // globalStart() then moves both zeros to the current frame.
    frameTimer_->start();
    EXPECT_EQ(frameTimer_->sinceMark(), 0);
    present(1);
    EXPECT_EQ(frameTimer_->sinceMark(), 33);
    EXPECT_EQ(frameTimer_->elapsed(), 133);
    frameTimer_->globalStart();
    EXPECT_EQ(frameTimer_->elapsed(), 0);
    EXPECT_EQ(frameTimer_->sinceMark(), 0);
    present(2);
    EXPECT_EQ(frameTimer_->sinceMark(), 66);
}

TEST_F(FrameClockTest, ScriptMembersGiveTheTimes) {
    present(6);
    // No frame is presented while a script runs, so time stands still in it and getTime() right
    // after start() is exactly 0.
    run("g = show.getGlobalTime(); s = show.start(); t = show.getTime();");
    EXPECT_EQ(number("g"), 200.0f);
    EXPECT_EQ(number("s"), 0.0f);
    EXPECT_EQ(number("t"), 0.0f);
    present(3);
    // Nine frames have passed since the start and three since the mark, hence 300 and 100. u shows
    // that globalStart() moved the mark as well.
    run("t = show.getTime(); g = show.getGlobalTime(); z = show.globalStart(); h = show.getGlobalTime();"
        " u = show.getTime();");
    EXPECT_EQ(number("t"), 100.0f);
    EXPECT_EQ(number("g"), 300.0f);
    EXPECT_EQ(number("z"), 0.0f);
    EXPECT_EQ(number("h"), 0.0f);
    EXPECT_EQ(number("u"), 0.0f);
}

TEST_F(ScriptTest, TheWallClockCountsForward) {
    run("timer.start(); t = timer.getTime(); g = timer.getGlobalTime(); u = timer.getTime();");
    EXPECT_GE(number("t"), 0.0f);
    EXPECT_GE(number("u"), number("t"));
    // g is read after t and counts from the globalStart() in the fixture's constructor, which came
    // before the script's start(), so it cannot be smaller.
    EXPECT_GE(number("g"), number("t"));
}

struct MessageCase {
    const char* script;
    const char* message;
};

TEST_F(ScriptTest, TimerMembersFollowTheConvention) {
    // reset(1) is reported as unknown, not as a wrong argument count, and GetTime shows that case
    // matters. The fixture registers a class for Probe but none for Timer, so "Timer t;" is no
    // declaration.
    const MessageCase cases[] = {
        {"timer.getTime(5);", "El miembro 'getTime' requiere 0 argumentos en linea 1."},
        {"timer.start(1, 2);", "El miembro 'start' requiere 0 argumentos en linea 1."},
        {"\ntimer.reset();", "Miembro 'reset' no implementado o no existente en linea 2. Tiene 0 argumentos"},
        {"timer.GetTime();", "Miembro 'GetTime' no implementado o no existente en linea 1. Tiene 0 argumentos"},
        {"timer.reset(1);", "Miembro 'reset' no implementado o no existente en linea 1. Tiene 1 argumentos"},
        {"Timer t;", "Se esperava ';' en linea 1."},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
}

TEST_F(FrameClockTest, AMadeTimerReadsTheSameClock) {
    EXPECT_STREQ(frameTimer_->className(), "Timer");
    // The caller owns the new instance. Its class name is asserted before the static_cast below,
    // which would be undefined for another type.
    std::unique_ptr<script::ScriptObject> made(frameTimer_->createInstance());
    ASSERT_STREQ(made->className(), "Timer");
    auto& madeTimer = static_cast<script::Timer&>(*made);
    // The new timer needs its own start. Both zeros then lie at frame 0, so three frames give 100
    // on each.
    madeTimer.globalStart();
    present(3);
    EXPECT_EQ(madeTimer.elapsed(), 100);
    EXPECT_EQ(frameTimer_->elapsed(), 100);
}

}  // namespace
