// The motion blur's sums: sRGB to linear light and back, the average taken
// in linear light, and which of the show's frames make each output frame.
#include "render/motion_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using render::MotionBlur;

double decoded(int code) {
    const double c = code / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int encoded(double linear) {
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(c * 255));
}

TEST(MotionBlur, EveryCodeComesBackFromLinearLightAtSixteenBits) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(MotionBlur::toEncoded(MotionBlur::toLinear(static_cast<std::uint8_t>(code))), code) << code;
}

TEST(MotionBlur, TheAverageIsTakenInLinearLight) {
    MotionBlur blur(4, 4);
    const std::vector<std::vector<std::uint8_t>> frames = {
        {255, 0, 10, 7}, {0, 0, 200, 7}, {0, 128, 30, 7}, {0, 255, 90, 7}};
    for (const auto& frame : frames) blur.add(frame.data(), frame.size());
    std::vector<std::uint8_t> out(4, 99);
    blur.resolve(out.data(), out.size());
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (const auto& frame : frames) sum += decoded(frame[static_cast<std::size_t>(c)]);
        EXPECT_NEAR(out[static_cast<std::size_t>(c)], encoded(sum / 4), 1) << "channel " << c;
    }
    EXPECT_EQ(out[0], encoded(0.25));  // white a quarter of the time: 137, not 64
    EXPECT_EQ(out[3], 0);
    // The sum starts again: one frame alone comes back as it was.
    blur.add(frames[1].data(), 4);
    blur.resolve(out.data(), out.size());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 200, 0}));
}

TEST(MotionBlur, EachOutputFrameTakesTheFirstFramesOfItsShutter) {
    const MotionBlur blur(4, 3);
    const struct {
        int number, output;
        bool inShutter, closes;
    } cases[] = {{1, 1, true, false}, {3, 1, true, true}, {4, 1, false, false}, {5, 2, true, false},
                 {7, 2, true, true},  {8, 2, false, false}, {9, 3, true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(blur.outputFrame(c.number), c.output) << c.number;
        EXPECT_EQ(blur.inShutter(c.number), c.inShutter) << c.number;
        EXPECT_EQ(blur.closesShutter(c.number), c.closes) << c.number;
    }
    EXPECT_EQ(MotionBlur(4, 9).exposed(), 4);
    EXPECT_EQ(MotionBlur(4, 0).exposed(), 1);
}

}  // namespace
