// Presenting into a real window, on an X server of its own: ctest runs this test
// under xvfb-run (the entry UnderXvfb.GfxPresentsIntoAWindow). The back buffer is
// scaled into the window with its aspect kept, between black bars.
#include <cstdlib>

#include "gfx_fixture.h"
// After the device's headers: X11's macros (None, True, False) would change their names.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace gfxtest;

namespace {

constexpr const char* kInnerFlag = "VK_GFX_UNDER_XVFB";

// The window's picture as the X server shows it; (0, 0) is the top-left.
struct Shown {
    std::vector<std::uint32_t> rgb;
    int width = 0;
    Rgba at(int x, int y) const {
        const std::uint32_t c = rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        return Rgba{int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), 255};
    }
};

Shown shownIn(SDL_Window* window) {
    Shown shown;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return shown;
    Display* display = info.info.x11.display;
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return shown;
    shown.width = attributes.width;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) shown.rgb.push_back(std::uint32_t(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return shown;
}

}  // namespace

TEST(GfxUnderXvfb, PresentsIntoAWindow) {
    if (std::getenv(kInnerFlag) == nullptr) GTEST_SKIP() << "runs under xvfb-run, as its own ctest entry";
    auto system = GraphicsSystem::create();
    ASSERT_NE(system, nullptr);
    ASSERT_FALSE(onAHeadlessDriver());
    // A wide window and a square back buffer: bars left and right.
    constexpr int kWidth = 128, kHeight = 64;
    SDL_Window* window = SDL_CreateWindow("gfx present", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr);
    const PresentParams p = smallBackBuffer();
    std::unique_ptr<Device> device;
    ASSERT_EQ(system->createDevice(0, DeviceType::Hardware, window, behavior::HardwareVertexProcessing, p, device),
              result::Ok);
    // Both of the window's buffers white first, behind the device's back: the
    // bars must be painted, not left as they were.
    for (int buffer = 0; buffer < 2; ++buffer) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    device->forgetGlState();
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(device->clear(0, nullptr, clearflag::Target, argb(255, 255, 0, 0), 1, 0), result::Ok);
        ASSERT_EQ(device->present(), result::Ok);
    }
    const Shown shown = shownIn(window);
    ASSERT_EQ(shown.rgb.size(), std::size_t(kWidth) * kHeight);
    EXPECT_EQ(shown.at(64, 32), (Rgba{255, 0, 0, 255}));  // the picture, 64 × 64 in the middle
    EXPECT_EQ(shown.at(33, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(shown.at(30, 32), (Rgba{0, 0, 0, 255}));  // the bars
    EXPECT_EQ(shown.at(98, 32), (Rgba{0, 0, 0, 255}));
    device.reset();
    SDL_DestroyWindow(window);
}
