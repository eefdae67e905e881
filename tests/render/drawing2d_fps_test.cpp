// The frame-rate display: the rate over all calls and then over the last 256,
// nothing drawn on the first two calls, and the text drawn over the whole
// drawable area from the third call on, timed by the global timer.
#include <gtest/gtest.h>

#include <cmath>

#include "base/show_clock.h"
#include "script/timer.h"
#include "platform/gfx/device.h"
#include "render/fps_display.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
using render::FrameRateCounter;

TEST(FrameRate, NothingForTheFirstTwoCallsThenTheRateOverAll) {
    FrameRateCounter counter;
    EXPECT_FALSE(counter.record(1000).has_value());
    EXPECT_FALSE(counter.record(1010).has_value());
    ASSERT_TRUE(counter.record(1040).has_value());
    // Three calls over 40 ms: two frames in 40 ms.
    FrameRateCounter again;
    again.record(0);
    again.record(20);
    EXPECT_FLOAT_EQ(*again.record(40), 50.0f);
    EXPECT_FLOAT_EQ(*again.record(70), 3000.0f / 70.0f);
    EXPECT_EQ(again.frameCount(), 4);
}

TEST(FrameRate, From256CallsOnTheRateIsOverTheLast256) {
    FrameRateCounter counter;
    // 200 calls 10 ms apart, then 100 calls 20 ms apart.
    std::int32_t now = 0;
    std::optional<float> rate;
    for (int i = 0; i < 300; ++i) {
        rate = counter.record(now);
        if (i == 255) {
            // 255 intervals, all but 55 of them of 10 ms: still the rate over all calls.
            ASSERT_TRUE(rate.has_value());
            EXPECT_FLOAT_EQ(*rate, 255.0f * 1000.0f / float(now));
        }
        now += i < 200 ? 10 : 20;
    }
    // The last call came at 2000 + 99 × 20 = 3980; 256 calls before it was call 43, at 430.
    EXPECT_FLOAT_EQ(*rate, 256000.0f / float(3980 - 430));
    // Much later the oldest calls drop out altogether.
    for (int i = 0; i < 256; ++i) {
        rate = counter.record(now);
        now += 20;
    }
    EXPECT_FLOAT_EQ(*rate, 50.0f);
}

TEST(FrameRate, CallsInOneMillisecondGiveAnInfiniteRate) {
    FrameRateCounter counter;
    counter.record(7);
    counter.record(7);
    const std::optional<float> rate = counter.record(7);
    ASSERT_TRUE(rate.has_value());
    EXPECT_TRUE(std::isinf(*rate));
}

namespace {

// A show on the frame clock: each presented frame is 20 ms of the timer.
class FpsDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        show = openShow(640, 480);
        show->setShowClock(&clock);
        timer = std::make_unique<script::Timer>(clock);
        timer->globalStart();
        show->loop().setViewAspect(2.6666667f);  // a letterbox: rows 120 to 359
    }
    void TearDown() override {
        timer.reset();
        show.reset();
    }
    // Flips, clears and calls presentFPS; the picture it drew.
    Pixels frame() {
        show->loop().flip();
        show->loop().clear(true, true);
        render::presentFPS(show->loop().device(), show->loop().viewports(), show->loop().font(), counter,
                           timer->elapsed());
        return readBack(*show);
    }
    base::ShowClock clock{50.0};
    std::unique_ptr<render::Warpper> show;
    std::unique_ptr<script::Timer> timer;
    FrameRateCounter counter;
};

bool allBlack(const Pixels& p) {
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i] | p.rgba[i + 1] | p.rgba[i + 2]) return false;
    return true;
}

}  // namespace

TEST_F(FpsDisplay, DrawnFromTheThirdCallOverTheWholeScreen) {
    EXPECT_TRUE(allBlack(frame()));
    EXPECT_TRUE(allBlack(frame()));
    const Pixels third = frame();
    EXPECT_FALSE(allBlack(third));
    EXPECT_EQ(show->loop().gfxDevice()->viewport().y, 120u);  // the letterbox viewport is back
    EXPECT_EQ(show->loop().gfxDevice()->viewport().height, 240u);
    // The same picture as the text of two frames in 40 ms drawn by hand: shadow
    // then text, over the whole drawable area (above the letterbox's top at row 120).
    show->loop().clear(true, true);
    show->loop().setViewport(0, 0, 1, 1);
    show->loop().font()->drawTextAt(0.051f, 0.151f, 0.5f, 0.05f, 0.05f, 0x80000000, "FPS: 50.00");
    show->loop().font()->drawTextAt(0.05f, 0.15f, 0.5f, 0.05f, 0.05f, 0x80FFFFFF, "FPS: 50.00");
    EXPECT_EQ(readBack(*show).rgba, third.rgba);
    // The text lies above row 120, outside the letterbox.
    bool litAbove = false;
    for (int y = 72; y < 96 && !litAbove; ++y)
        for (int x = 32; x < 200 && !litAbove; ++x) litAbove = third.rgb(x, y) != 0;
    EXPECT_TRUE(litAbove);
}

TEST_F(FpsDisplay, TheTextLeavesTheCursorAndTheTextState) {
    show->loop().font()->setTextPos(0.5f, 0.5f);
    show->loop().font()->setTextColor(1, 0, 0, 1);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(show->loop().font()->cursorX, 320.0f);
    EXPECT_EQ(show->loop().font()->cursorY, 240.0f);
    EXPECT_EQ(show->loop().font()->textColor, 0xFFFF0000u);
    EXPECT_EQ(counter.frameCount(), 4);
}
