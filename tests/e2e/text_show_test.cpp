// Text as the player shows it: printf formatting and its cursor, newlines,
// colours, and the frame-rate display from its third call on.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using namespace e2e;

class TextShow : public ShowTest {
protected:
    // Plays the script at 30 frames a second and checks it presented `frames`.
    void playFrames(const std::string& script, int frames) {
        clearCapture();
        writeScript(script);
        const PlayerRun run = play({"--fps", "30"});
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        ASSERT_EQ(capturedFrames(), frames);
    }
};

// Pixels of the frame with any red, with any green, with any blue.
struct ChannelCounts {
    int red = 0, green = 0, blue = 0;
};
ChannelCounts channelCounts(const Frame& shown) {
    ChannelCounts counts;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const std::uint32_t rgb = shown.rgb(x, y);
            counts.red += e2e::red(rgb) != 0;
            counts.green += e2e::green(rgb) != 0;
            counts.blue += e2e::blue(rgb) != 0;
        }
    return counts;
}

// Each frame: clear, the cursor to the frame's centre, the text, flip.
std::string textFrames(const std::vector<std::string>& texts) {
    std::string script;
    for (const std::string& text : texts)
        script += "warpper.clear(1, 1);\nwarpper.setTextPos(0.5, 0.5);\n" + text + "\nwarpper.flip();\n";
    return script;
}

TEST_F(TextShow, PrintfDrawsTheTextAsTheStandardFormattingWritesIt) {
    playFrames(textFrames({
                   "warpper.printf(\"Hola\");",
                   "warpper.setTextColor(1, 0, 0, 1);\nwarpper.printf(\"%.1f\", 2.25);",
                   "warpper.printf(\"2.2\");",
                   "warpper.printf(\"2.3\");",
                   "warpper.printf(\"%.0f ms\", timer.getTime());",
                   "warpper.printf(\"133 ms\");",
               }),
               6);
    // Green by default, then red; nothing but the text's cell is touched: it
    // starts at the cursor and is one line (24 pixels) high.
    const Frame hello = frame(1), formatted = frame(2);
    const ChannelCounts helloCounts = channelCounts(hello), formattedCounts = channelCounts(formatted);
    EXPECT_GT(helloCounts.green, 100);
    EXPECT_EQ(helloCounts.red + helloCounts.blue, 0);
    EXPECT_GT(formattedCounts.red, 50);
    EXPECT_EQ(formattedCounts.green + formattedCounts.blue, 0);
    for (const Frame* shown : {&hello, &formatted})
        EXPECT_EQ(shown->litPixels(320, 240, 440, 264), shown->litPixels());

    EXPECT_TRUE(sameFrame(formatted, frame(3))) << "2.25 with one decimal is 2.2";
    EXPECT_FALSE(sameFrame(formatted, frame(4)));
    EXPECT_TRUE(sameFrame(frame(5), frame(6))) << "the fifth frame is drawn at 133 ms";
}

TEST_F(TextShow, PrintfContinuesAtTheCursorAndANewlineReturnsToTheLineStart) {
    playFrames(textFrames({"warpper.printf(\"AB\");", "warpper.printf(\"A\");\nwarpper.printf(\"B\");",
                           "warpper.printf(\"A\\nA\");"}),
               3);
    EXPECT_TRUE(sameFrame(frame(1), frame(2)));
    // The second line is the first one again, 24 rows lower.
    const Frame lines = frame(3);
    EXPECT_GT(lines.litPixels(320, 240, 400, 264), 30);
    EXPECT_EQ(lines.litPixels(320, 240, 400, 288), lines.litPixels());
    int differing = 0;
    for (int y = 240; y < 264; ++y)
        for (int x = 300; x < 400; ++x) differing += lines.rgb(x, y) != lines.rgb(x, y + 24);
    EXPECT_EQ(differing, 0);
}

// At 40 frames a second the display's third and fourth calls come 50 and 75
// ms after its first: "FPS: 40.00" both times, a shadow of half-transparent
// black under half-transparent white, not cut by a letterbox. The same text
// printed in the same places and colours gives the same pixels.
TEST_F(TextShow, FrameRateIsShownFromTheThirdCallOn) {
    const std::string fpsLoop = R"(int n = 0;
while (n < 4) {
  warpper.clear(1, 1);
  warpper.presentFPS();
  warpper.flip();
  n = n + 1;
}
)";
    const std::string printed = R"(int n = 0;
while (n < 4) {
  warpper.clear(1, 1);
  if (n >= 2) {
    warpper.setTextColor(0, 0, 0, 0.502);
    warpper.setTextPos(0.051, 0.151);
    warpper.printf("FPS: %.2f", 40);
    warpper.setTextColor(1, 1, 1, 0.502);
    warpper.setTextPos(0.05, 0.15);
    warpper.printf("FPS: %.2f", 40);
  }
  warpper.flip();
  n = n + 1;
}
)";
    struct Show {
        const char* label;
        std::string script;
        std::vector<Frame> frames;
    };
    Show shows[] = {{"printed", printed, {}},
                    {"display", fpsLoop, {}},
                    {"display in a letterbox", "warpper.setViewAspect(2.6666668);\n" + fpsLoop, {}}};
    for (Show& show : shows) {
        clearCapture();
        writeScript(show.script);
        const PlayerRun run = play({"--fps", "40"});
        ASSERT_EQ(run.exitStatus, 0) << show.label << describe(run);
        ASSERT_EQ(capturedFrames(), 4) << show.label;
        for (int k = 1; k <= 4; ++k) show.frames.push_back(frame(k));
    }
    const std::vector<Frame>& expected = shows[0].frames;
    EXPECT_EQ(expected[0].litPixels(), 0);
    EXPECT_GT(expected[2].litPixels(32, 72, 200, 97), 100);
    EXPECT_EQ(expected[2].litPixels(32, 72, 200, 97), expected[2].litPixels());
    for (const Show& show : {shows[1], shows[2]}) {
        EXPECT_EQ(show.frames[0].litPixels(), 0) << show.label << ": first call";
        EXPECT_EQ(show.frames[1].litPixels(), 0) << show.label << ": second call";
        EXPECT_TRUE(sameFrame(show.frames[2], expected[2])) << show.label << ": third call";
        EXPECT_TRUE(sameFrame(show.frames[3], expected[3])) << show.label << ": fourth call";
    }
}

}  // namespace
