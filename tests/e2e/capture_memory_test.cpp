// Capturing a large back buffer on a machine short of memory: the frames in
// flight to the PNG writers hold a bounded number of bytes, so a show of
// 8192 × 8192 captures under a 5 GiB address space (sixteen such frames
// alone would take 4 GiB).
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "support/memory_cap.h"

namespace {

using namespace e2e;

class CaptureMemory : public ShowTest {};

TEST_F(CaptureMemory, HugeBackBufferCapturesUnderACappedAddressSpace) {
    VK_REQUIRE_UNSANITIZED_BUILD(test_support::kCappedRunSkip);
    writeScript("while (1) {\n  warpper.clear(1, 1);\n  warpper.drawRectangle(0, 0, 1, 1, 0, 1, 0, 1);\n  warpper.flip();\n}\n");
    const PlayerRun run = runProgram(
        "prlimit", test_support::cappedArguments(
                       5120 * test_support::kMiB, VKPLAYER_BIN,
                       {"--headless", "--mute", "--samples", "0", "--size", "8192x8192", "--fps", "30", "--frames", "3",
                        "--capture", captureDir().string(), showDir().string()}));
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(capturedFrames(), 3);
    const Frame last = frame(3);
    ASSERT_EQ(last.width, 8192);
    EXPECT_TRUE(colorNear(last.rgb(4096, 4096), 0x00FF00));
    EXPECT_TRUE(colorNear(last.rgb(8191, 8191), 0x00FF00));
}

}  // namespace
