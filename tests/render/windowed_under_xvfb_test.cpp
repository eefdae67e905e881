// A real window on an X server: ctest runs this test under xvfb-run (the entry
// UnderXvfb.WindowedAndFullScreenShows), where the show opens windowed and
// full screen on the X11 driver, draws, presents and ends by Escape.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/device.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
namespace win = platform::window;

namespace {

constexpr const char* kInnerFlag = "VK_RENDER_UNDER_XVFB";

void playUntilEscape(bool windowed) {
    render::RenderSettings options;
    options.windowed = windowed;
    auto show = openShow(160, 120, options);
    ASSERT_NE(show->loop().showWindow(), nullptr);
    EXPECT_EQ(show->loop().showWindow()->windowed(), windowed);
    useClipSpace(*show);
    show->parts().states().setTexture(-1);
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -1, 0, 1, 1, 0xFF00C0FF);
    for (int i = 0; i < 5; ++i) {
        show->loop().clear(true, true);
        mesh->render();
        EXPECT_EQ(readBack(*show).rgb(80, 10), 0x00C0FFu);
        ASSERT_EQ(raisedText([&] { show->loop().flip(); }), test_support::kNothingRaised) << i;
    }
    win::injectKeyDown(*show->loop().showWindow(), win::kVkEscape);
    EXPECT_EQ(raisedText([&] { show->loop().flip(); }), "ok");
}

}  // namespace

TEST(UnderXvfb, WindowedAndFullScreenShows) {
    if (std::getenv(kInnerFlag) == nullptr) GTEST_SKIP() << "runs under xvfb-run, as its own ctest entry";
    playUntilEscape(true);
    playUntilEscape(false);
}
