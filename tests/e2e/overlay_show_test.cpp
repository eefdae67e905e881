// 2D drawing as the player shows it: rectangles on exact pixels, bars filled
// in proportion to their score, the letterbox, and the show clock of --fps.
#include <gtest/gtest.h>

#include <cmath>

#include "player_fixture.h"

namespace {

using namespace e2e;

class OverlayShow : public ShowTest {
protected:
    // Plays a one-frame script (clear, the drawing, flip) and returns the frame.
    Frame playOneFrame(const std::string& drawing) {
        writeScript("warpper.clear(1, 1);\n" + drawing + "warpper.flip();\n");
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, 0) << describe(run);
        EXPECT_EQ(capturedFrames(), 1);
        return frame(1);
    }
};

struct PixelCase {
    int x, y;
    std::uint32_t rgb;
    int tolerance;
};

// Pixel centres lie on whole coordinates, so an edge on a whole coordinate
// runs through the middle of its pixels: the back buffer is multisampled, and
// those pixels are half covered (corners a quarter); every pixel inside is
// covered whole and none outside at all.
TEST_F(OverlayShow, RectanglesCoverExactlyTheirPixels) {
    const Frame shown = playOneFrame(
        // Orange on x 160-320, y 120-240.
        "warpper.drawRectangle(0.25, 0.25, 0.5, 0.5, 1, 0.5, 0.25, 1);\n"
        // Components beyond 0 and 1 are clamped: magenta on x 320-480, y 360-480.
        "warpper.drawRectangle(0.5, 0.75, 0.75, 1, 1.5, -0.2, 1, 1);\n"
        // Half-transparent white on x 240-400, y 120-240, over orange and black.
        "warpper.drawRectangle(0.375, 0.25, 0.625, 0.5, 1, 1, 1, 0.5);\n");
    const PixelCase cases[] = {
        // orange, its edges and what lies beyond them
        {161, 121, 0xFF7F3F, 0}, {239, 238, 0xFF7F3F, 0}, {160, 180, 0x804020, 2}, {200, 120, 0x804020, 2},
        {200, 240, 0x804020, 2}, {160, 120, 0x402010, 2}, {159, 180, 0, 0},        {200, 119, 0, 0},
        {200, 241, 0, 0},
        // magenta, reaching the bottom row
        {321, 361, 0xFF00FF, 0}, {478, 479, 0xFF00FF, 0}, {320, 400, 0x800080, 2}, {319, 400, 0, 0},
        {481, 400, 0, 0},        {400, 359, 0, 0},
        // white at alpha 127/255 over orange, then over black
        {280, 180, 0xFFBF9F, 2}, {318, 238, 0xFFBF9F, 2}, {360, 180, 0x7F7F7F, 2}, {398, 238, 0x7F7F7F, 2},
        {401, 180, 0, 0},        {360, 119, 0, 0},
    };
    for (const PixelCase& c : cases)
        EXPECT_TRUE(colorNear(shown.rgb(c.x, c.y), c.rgb, c.tolerance)) << "pixel " << c.x << ", " << c.y;
}

// One bar per case, each on its own band of rows; a green mark right of the
// bar when drawBar answered the expected score.
TEST_F(OverlayShow, BarsFillInProportionToTheirScore) {
    struct Case {
        const char* pattern;
        int count;
        float fraction, scale;
        float score, fill;
    };
    const Case cases[] = {
        {"abca", 2, 0.5f, 1, 16, 16.0f / 68},
        {"AAAA", 2, 0.5f, 1.7f, 25, 1.7f * 25 / 68},
        {"AB", 5, 0.3f, 1, 15, 15.0f / 34},
        {"aaa", -1, 0, 1, 30, 30.0f / 51},
        {"AAA", 3, 0, 10, 30, 1},  // past full: clamped to the whole bar
    };
    const float x1 = 0.1f, x2 = 0.9f, height = 0.04f;
    const float slant = 1.5f * height;  // how far the top edge sits left of the bottom edge, in widths
    std::string drawing = "float score = 0;\n";
    char line[256];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const float y1 = 0.1f + 0.15f * static_cast<float>(i);
        std::snprintf(line, sizeof line,
                      "score = warpper.drawBar(%g, %g, %g, %g, 1, 0, 0, 1, %d, %g, \"%s\", %g);\n"
                      "if (score == %g) warpper.drawRectangle(0.95, %g, 1, %g, 0, 1, 0, 1);\n",
                      x1, y1, x2, y1 + height, c.count, c.fraction, c.pattern, c.scale, c.score, y1, y1 + height);
        drawing += line;
    }
    const Frame shown = playOneFrame(drawing);
    const std::uint32_t barGrey = 0x20809A;  // (0.129, 0.505, 0.607) packed
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const float y1 = 0.1f + 0.15f * static_cast<float>(i);
        const int row = static_cast<int>(std::lround((y1 + height / 2) * kFrameHeight));
        const float s = (static_cast<float>(row) / kFrameHeight - y1) / height;  // 0 at the top edge, 1 at the bottom
        const float filledEnd = (x1 + (x2 - x1) * c.fill - slant * (1 - s)) * kFrameWidth;
        const float barEnd = (x2 - slant * (1 - s)) * kFrameWidth;
        const float barStart = (x1 + slant * s) * kFrameWidth;
        const int left = static_cast<int>(barStart) + 4;
        EXPECT_EQ(shown.rgb(static_cast<int>(barStart) - 4, row), 0u) << c.pattern;
        EXPECT_EQ(shown.rgb(left, row), 0xFF0000u) << c.pattern;
        EXPECT_EQ(shown.rgb(static_cast<int>(filledEnd) - 4, row), 0xFF0000u) << c.pattern;
        if (c.fill < 1) {
            EXPECT_EQ(shown.rgb(static_cast<int>(filledEnd) + 4, row), barGrey) << c.pattern;
        }
        EXPECT_EQ(shown.rgb(static_cast<int>(barEnd) + 4, row), 0u) << c.pattern;
        EXPECT_EQ(shown.rgb(630, row), 0x00FF00u) << c.pattern << ": the score";
    }
}

// With a 16:9 view aspect the picture is the band of rows 60 to 419: 2D
// drawing covers it and no more, while clearing covers the whole frame.
TEST_F(OverlayShow, WideViewAspectLetterboxesThePicture) {
    writeScript(R"(warpper.clear(1, 1);
warpper.drawRectangle(0, 0, 1, 1, 1, 1, 1, 1);
warpper.flip();
warpper.setViewAspect(1.7777778);
warpper.clear(1, 1);
warpper.drawRectangle(0, 0, 1, 1, 1, 1, 1, 1);
warpper.drawRectangle(0, 0, 0.5, 0.5, 1, 0, 0, 1);
warpper.flip();
warpper.setViewAspect(1);
warpper.clear(1, 1);
warpper.drawRectangle(0, 0, 1, 1, 1, 1, 1, 1);
warpper.flip();
)");
    const PlayerRun run = play({"--fps", "30"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(capturedFrames(), 3);
    EXPECT_EQ(frame(1).litPixels(), kFrameWidth * kFrameHeight);

    const Frame letterboxed = frame(2);
    EXPECT_EQ(letterboxed.litPixels(0, 0, kFrameWidth, 60), 0) << "top band";
    EXPECT_EQ(letterboxed.litPixels(0, 420, kFrameWidth, kFrameHeight), 0) << "bottom band";
    EXPECT_EQ(letterboxed.litPixels(0, 60, kFrameWidth, 420), kFrameWidth * 360) << "picture";
    // The red quarter of the picture: x 0-320, y 60-240.
    const PixelCase cases[] = {
        {1, 61, 0xFF0000, 0},    {318, 238, 0xFF0000, 0}, {322, 238, 0xFFFFFF, 0},
        {318, 242, 0xFFFFFF, 0}, {639, 419, 0xFFFFFF, 0}, {639, 420, 0, 0},
    };
    for (const PixelCase& c : cases)
        EXPECT_TRUE(colorNear(letterboxed.rgb(c.x, c.y), c.rgb, c.tolerance)) << "pixel " << c.x << ", " << c.y;

    // A narrower aspect than 4:3 gives the whole frame.
    EXPECT_EQ(frame(3).litPixels(), kFrameWidth * kFrameHeight);
}

// Row 0 draws timer.getTime() and row 1 timer.getGlobalTime() as bars whose
// right edge lies half a pixel past the time: t + 1 pixels lit.
TEST_F(OverlayShow, FrameClockShowsWholeMillisecondsOfThePresentedFrames) {
    writeScript(R"(int n = 0;
timer.start();
while (n < 5) {
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, (timer.getTime() + 0.5) / 640, 0.01, 1, 1, 1, 1);
  warpper.drawRectangle(0, 0.02, (timer.getGlobalTime() + 0.5) / 640, 0.03, 1, 1, 1, 1);
  warpper.flip();
  n = n + 1;
}
)");
    for (int fps : {7, 24, 30}) {
        clearCapture();
        const PlayerRun run = play({"--fps", std::to_string(fps)});
        ASSERT_EQ(run.exitStatus, 0) << fps << describe(run);
        ASSERT_EQ(capturedFrames(), 5);
        for (int k = 1; k <= 5; ++k) {
            // The k-th frame is drawn after k - 1 presented frames.
            const int shownTime = (k - 1) * 1000 / fps;
            const Frame shown = frame(k);
            EXPECT_EQ(shown.litPixels(0, 0, kFrameWidth, 1), shownTime + 1) << fps << " fps, frame " << k;
            EXPECT_EQ(shown.litPixels(0, 10, kFrameWidth, 11), shownTime + 1) << fps << " fps, frame " << k;
        }
    }
}

}  // namespace
