// Full screen on an X server without a window manager, as a kiosk runs a show:
// ctest runs this test under xvfb-run (the entry UnderXvfb.FullScreenFillsTheScreen).
// The picture is read from the screen itself, the root window, so what counts
// is what the X server shows, not what the back buffer holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/window/window.h"
#include "render/warpper.h"
#include "render_fixture.h"
#include "root_window.h"

using namespace rendertest;

namespace {

constexpr const char* kInnerFlag = "VK_RENDER_UNDER_XVFB";

// The middle of each quarter of the picture, with the colour drawn there; the
// same colours are looked for near the screen's corners too.
struct Probe {
    double fx, fy;
    std::uint32_t rgb;
};
constexpr Probe kQuarters[] = {
    {0.25, 0.25, 0xFF0000}, {0.75, 0.25, 0x00FF00}, {0.25, 0.75, 0x0000FF}, {0.75, 0.75, 0xFFFFFF}};

Probe nearCorner(const Probe& quarter) {
    return {quarter.fx < 0.5 ? 0.02 : 0.98, quarter.fy < 0.5 ? 0.02 : 0.98, quarter.rgb};
}

bool shows(const ScreenPicture& screen, const Probe& probe) {
    return !screen.rgb.empty() && near(screen.at(probe.fx, probe.fy), probe.rgb, 8);
}

bool showsEveryQuarter(const ScreenPicture& screen) {
    for (const Probe& quarter : kQuarters)
        if (!shows(screen, quarter) || !shows(screen, nearCorner(quarter))) return false;
    return true;
}

}  // namespace

// The screen is 800 x 600, the back buffer 160 x 120 of the same aspect: the
// picture fills the screen, each quarter of it a quarter of the screen.
TEST(UnderXvfb, FullScreenFillsTheScreen) {
    if (std::getenv(kInnerFlag) == nullptr) GTEST_SKIP() << "runs under xvfb-run, as its own ctest entry";
    render::RenderSettings options;
    options.windowed = false;
    auto show = openShow(160, 120, options);
    ASSERT_NE(show->loop().showWindow(), nullptr);
    useClipSpace(*show);
    show->parts().states().setTexture(-1);
    std::vector<std::unique_ptr<render::WarpperMesh>> quarters;
    const float corners[4][2] = {{-1, 0}, {0, 0}, {-1, -1}, {0, -1}};  // left and bottom edges in clip space
    for (int i = 0; i < 4; ++i) {
        quarters.push_back(show->parts().resources().createMesh());
        fillQuad(*quarters.back(), corners[i][0], corners[i][1], corners[i][0] + 1, corners[i][1] + 1,
                 0xFF000000u | kQuarters[i].rgb);
    }
    ScreenPicture screen;
    // The window reaches its screen size some frames after it is mapped.
    for (int frame = 0; frame < 60 && !showsEveryQuarter(screen); ++frame) {
        show->loop().clear(true, true);
        for (auto& quarter : quarters) quarter->render();
        ASSERT_EQ(raisedText([&] { show->loop().flip(); }), test_support::kNothingRaised) << frame;
        screen = readRootWindow();
    }
    ASSERT_EQ(screen.width, 800);
    ASSERT_EQ(screen.height, 600);
    for (const Probe& quarter : kQuarters)
        for (const Probe& probe : {quarter, nearCorner(quarter)})
            EXPECT_TRUE(shows(screen, probe))
                << std::hex << screen.at(probe.fx, probe.fy) << " at " << probe.fx << ", " << probe.fy;
}
