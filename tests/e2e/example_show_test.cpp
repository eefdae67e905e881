// The bundled example show, as `make demo` plays it where there is no display:
// headless, silent, every frame captured. At one frame a second of show time
// the whole 30 s show takes 31 frames, and its three scenes each get ten.
#include <gtest/gtest.h>

#include <filesystem>

#include "player_fixture.h"

namespace e2e {
namespace {

class ExampleShowTest : public ShowTest {
protected:
    void SetUp() override {
        if (!copyExampleShow()) GTEST_SKIP() << "the example show is not generated (build the example_show target)";
    }
};

TEST_F(ExampleShowTest, PlaysToTheEndOfItsMusicWithEveryScene) {
    const PlayerRun run = play({"--fps", "1"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(capturedFrames(), 31);

    // Frames 3, 13 and 23 are 2 s into each scene: well lit, and unlike each other.
    const Frame temple = frame(3), glass = frame(13), creature = frame(23);
    const int sceneArea = kFrameWidth * 400;  // above the caption strip
    for (const Frame* scene : {&temple, &glass, &creature})
        EXPECT_GT(scene->litPixels(0, 0, kFrameWidth, 400), sceneArea / 4);
    EXPECT_FALSE(sameFrame(temple, glass));
    EXPECT_FALSE(sameFrame(glass, creature));

    // The caption strip holds text, and the progress bar fills from the left:
    // at 22 s its orange part reaches past the middle of the bar.
    EXPECT_GT(creature.litPixels(10, 420, 280, 470), 200);
    const std::uint32_t barMiddle = creature.rgb(480, 444);
    EXPECT_GT(red(barMiddle), 200) << std::hex << barMiddle;
    EXPECT_GT(red(barMiddle), blue(barMiddle));
}

}  // namespace
}  // namespace e2e
