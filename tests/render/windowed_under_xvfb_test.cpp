// A real window on an X server: the test starts this program again under
// xvfb-run, where the show opens windowed and full screen on the X11 driver,
// draws, presents and ends by Escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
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

bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

void playUntilEscape(bool windowed) {
    render::RenderSettings options;
    options.windowed = windowed;
    auto show = openShow(160, 120, options);
    ASSERT_NE(show->showWindow(), nullptr);
    EXPECT_EQ(show->showWindow()->windowed(), windowed);
    useClipSpace(*show);
    show->setTexture(-1);
    auto mesh = show->createMesh();
    fillQuad(*mesh, -1, 0, 1, 1, 0xFF00C0FF);
    for (int i = 0; i < 5; ++i) {
        show->clear(true, true);
        mesh->render();
        EXPECT_EQ(readBack(*show).rgb(80, 10), 0x00C0FFu);
        ASSERT_EQ(raisedText([&] { show->flip(); }), "") << i;
    }
    win::injectKeyDown(*show->showWindow(), win::kVkEscape);
    EXPECT_EQ(raisedText([&] { show->flip(); }), "ok");
}

}  // namespace

TEST(UnderXvfb, WindowedAndFullScreenShows) {
    if (std::getenv(kInnerFlag) == nullptr) GTEST_SKIP() << "runs inside the X server started by RunsOnAnXServer";
    playUntilEscape(true);
    playUntilEscape(false);
}

TEST(UnderXvfb, RunsOnAnXServer) {
    if (std::getenv(kInnerFlag) != nullptr) GTEST_SKIP() << "this is the inner run";
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::array<char, 4096> self{};
    ASSERT_GT(readlink("/proc/self/exe", self.data(), self.size() - 1), 0);
    const std::string command = std::string("env -u SDL_VIDEODRIVER ") + kInnerFlag +
                                "=1 xvfb-run -a -s '-screen 0 800x600x24' '" + self.data() +
                                "' --gtest_filter=UnderXvfb.WindowedAndFullScreenShows 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
