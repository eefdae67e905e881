// The player under --watch, from outside: an error does not end it but stands
// on standard error until the next save (here the frame limit ends the run);
// without --watch the same error ends the show as always.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using namespace e2e;

class Watch : public ShowTest {};

constexpr const char* kBroken = "float t = = 1;\nwarpper.flip();\n";

TEST_F(Watch, AnErrorStandsAndWaitsForTheNextSave) {
    writeScript(kBroken);
    const PlayerRun run =
        runPlayer({"--headless", "--mute", "--watch", "--fps", "30", "--frames", "10", showDir().string()});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_NE(run.errorOutput.find("script.txt, line 1: Error critico: "), std::string::npos) << describe(run);
    EXPECT_EQ(run.lastErrorLine(), "vkplayer: the show waits for the next save") << describe(run);
}

TEST_F(Watch, WithoutItTheSameErrorEndsTheShow) {
    writeScript(kBroken);
    const PlayerRun run = runPlayer({"--headless", "--mute", "--fps", "30", "--frames", "10", showDir().string()});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine().rfind("Error critico: ", 0), 0u) << describe(run);
}

TEST_F(Watch, CaptureAndRecordAreRefused) {
    writeScript("warpper.flip();\n");
    const PlayerRun run = runPlayer({"--headless", "--watch", "--capture", captureDir().string(), showDir().string()});
    EXPECT_EQ(run.exitStatus, 2) << describe(run);
    EXPECT_NE(run.errorOutput.find("--watch cannot be combined with --capture or --record"), std::string::npos);
}

}  // namespace
