// The graphics system's records and checks, as device selection reads them, and
// devices made with the different back-buffer choices.
#include <algorithm>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

// Asks a GraphicsSystem for its modes, capabilities, format checks and sample counts, then makes
// devices and compares the pixels they produce. The GfxSystem tests get a fresh system from SetUp,
// and one of them goes on to createDevice with a window of its own. The GfxDevices tests do
// without that fixture: each builds a TestDevice, draws or clears, and reads the back buffer.
// Where a test also makes raw GL calls, the device has to be told before it is used again.
class GfxSystem : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already named in the environment. The variable is set before
        // create so that it is in place when the system is built.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SystemOptions options;
        // The mode test looks for 320 × 200 and relies on these two values.
        options.extraModeWidth = 320;
        options.extraModeHeight = 200;
        system = GraphicsSystem::create(options);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the system
        // and adapter 0 without checking again.
        ASSERT_NE(system, nullptr);
        ASSERT_GE(system->adapterCount(), 1u);
    }
    // Scans adapter 0 from index 0 and stops at the first exact match. Each index below the count
    // has to enumerate, so a failing one fails the calling test even if the mode is found later.
    bool hasMode(std::uint32_t w, std::uint32_t h, Format f) {
        for (std::uint32_t i = 0; i < system->adapterModeCount(0); ++i) {
            DisplayMode m;
            EXPECT_EQ(system->enumAdapterModes(0, i, m), result::Ok);
            if (m.width == w && m.height == h && m.format == f) return true;
        }
        return false;
    }
    std::unique_ptr<GraphicsSystem> system;
};

}  // namespace

TEST_F(GfxSystem, ModesOfBothFormatsFrom640x480UpAndTheExtraSize) {
    DisplayMode desktop;
    ASSERT_EQ(system->adapterDisplayMode(0, desktop), result::Ok);
    EXPECT_GT(desktop.width, 0u);
    EXPECT_TRUE(desktop.format == Format::X8R8G8B8 || desktop.format == Format::R5G6B5);
    // Both formats must be listed, whichever of them the desktop uses.
    for (Format f : {Format::X8R8G8B8, Format::R5G6B5}) {
        EXPECT_TRUE(hasMode(640, 480, f));
        EXPECT_TRUE(hasMode(1024, 768, f));
        EXPECT_TRUE(hasMode(320, 200, f));
    }
    EXPECT_FALSE(hasMode(640, 480, Format::A8R8G8B8));
    DisplayMode m;
    // Indices start at 0, so the count itself is the first one out of range; the next check does
    // the same with the adapter count.
    EXPECT_EQ(system->enumAdapterModes(0, system->adapterModeCount(0), m), result::InvalidCall);
    EXPECT_EQ(system->adapterDisplayMode(system->adapterCount(), m), result::InvalidCall);
}

TEST_F(GfxSystem, TheHardwareDeviceQualifiesAndTheReferenceNever) {
    DeviceCaps caps;
    ASSERT_EQ(system->deviceCaps(0, DeviceType::Hardware, caps), result::Ok);
    EXPECT_EQ(caps.deviceType, DeviceType::Hardware);
    EXPECT_EQ(caps.adapterOrdinal, 0u);
    EXPECT_TRUE(caps.devCaps & devcaps::HwTransformAndLight);
    EXPECT_TRUE(caps.caps2 & caps2::CanRenderWindowed);
    EXPECT_GE(caps.maxTextureWidth, 1024u);
    for (Format f : {Format::X8R8G8B8, Format::R5G6B5}) {
        EXPECT_EQ(system->checkDeviceType(0, DeviceType::Hardware, f, f, false), result::Ok);
        EXPECT_EQ(system->checkDeviceType(0, DeviceType::Reference, f, f, false), result::NotAvailable);
    }
    // Matching formats are not enough: one with an alpha channel is refused here. The check after
    // it refuses a mixed pair whose formats both pass when paired with themselves.
    EXPECT_EQ(system->checkDeviceType(0, DeviceType::Hardware, Format::A8R8G8B8, Format::A8R8G8B8, false),
              result::NotAvailable);
    EXPECT_EQ(system->checkDeviceType(0, DeviceType::Hardware, Format::X8R8G8B8, Format::R5G6B5, false),
              result::NotAvailable);
}

TEST_F(GfxSystem, DepthFormatChecksInTheOrderDeviceSelectionTriesThem) {
    struct Case {
        Format depth;
        bool available;
    };
    const Case cases[] = {{Format::D16, true},    {Format::D15S1, false}, {Format::D24X8, true},
                          {Format::D24S8, true},  {Format::D24X4S4, false}, {Format::D32, true}};
    for (const Case& c : cases) {
        const Result format = system->checkDeviceFormat(0, DeviceType::Hardware, Format::X8R8G8B8, usage::DepthStencil,
                                                        ResourceType::Surface, c.depth);
        const Result match = system->checkDepthStencilMatch(0, DeviceType::Hardware, Format::X8R8G8B8,
                                                            Format::X8R8G8B8, c.depth);
        // Only Ok or not Ok is compared, so a refused format may come back with any other result.
        // The reference type below must answer NotAvailable exactly, even for depths the hardware
        // accepts.
        EXPECT_EQ(format == result::Ok, c.available) << static_cast<int>(c.depth);
        EXPECT_EQ(match == result::Ok, c.available) << static_cast<int>(c.depth);
        EXPECT_EQ(system->checkDeviceFormat(0, DeviceType::Reference, Format::X8R8G8B8, usage::DepthStencil,
                                            ResourceType::Surface, c.depth),
                  result::NotAvailable);
    }
    // A depth format asked for without the depth-stencil usage is not one.
    EXPECT_EQ(system->checkDeviceFormat(0, DeviceType::Hardware, Format::X8R8G8B8, 0, ResourceType::Surface,
                                        Format::D16),
              result::NotAvailable);
}

TEST_F(GfxSystem, MultisampleTypesUpToTheGlLimit) {
    const std::uint32_t max = system->maxSamples();
    EXPECT_EQ(system->checkDeviceMultiSampleType(0, DeviceType::Hardware, Format::X8R8G8B8, true, 0), result::Ok);
    // With a limit of 8, for example, 2 to 8 must pass, odd counts included, and 9 to 16 must be
    // refused. Zero passes above and 1 is refused below, whatever the limit.
    for (std::uint32_t samples = 2; samples <= 16; ++samples) {
        const Result r = system->checkDeviceMultiSampleType(0, DeviceType::Hardware, Format::X8R8G8B8, true, samples);
        EXPECT_EQ(r == result::Ok, samples <= max) << samples;
        EXPECT_EQ(system->checkDeviceMultiSampleType(0, DeviceType::Reference, Format::X8R8G8B8, true, samples),
                  result::NotAvailable);
    }
    EXPECT_EQ(system->checkDeviceMultiSampleType(0, DeviceType::Hardware, Format::X8R8G8B8, true, 1),
              result::NotAvailable);
}

TEST_F(GfxSystem, NoDeviceOnTheReferenceTypeOrWithoutAWindow) {
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    PresentParams p = smallBackBuffer();
    std::unique_ptr<Device> device;
    // The same window and parameters are used for the null-window call below, so each refusal is
    // tied to the one argument that is wrong.
    EXPECT_EQ(system->createDevice(0, DeviceType::Reference, window, 0, p, device), result::NotAvailable);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(system->createDevice(0, DeviceType::Hardware, nullptr, 0, p, device), result::InvalidCall);
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = Format::D15S1;
    EXPECT_EQ(system->createDevice(0, DeviceType::Hardware, window, 0, p, device), result::InvalidCall);
    p.autoDepthStencilFormat = Format::D16;
    ASSERT_EQ(system->createDevice(0, DeviceType::Hardware, window, behavior::HardwareVertexProcessing, p, device),
              result::Ok);
    EXPECT_EQ(device->behaviorFlags(), behavior::HardwareVertexProcessing);
    EXPECT_EQ(device->present(), result::Ok);
    // The device was made on this window, so it is released before the window is destroyed.
    device.reset();
    SDL_DestroyWindow(window);
}

TEST(GfxDevices, AMultisampledBackBufferResolvesForReadBack) {
    TestDeviceOptions options;
    options.samples = 4;
    TestDevice dev(options);
    ASSERT_TRUE(dev.ok());
    if (dev.system->maxSamples() < 4) GTEST_SKIP() << "GL offers fewer than 4 samples";
    dev->setRenderState(RenderState::Lighting, 0);
    // With culling off, the winding of the triangle cannot decide whether it is drawn.
    dev->setRenderState(RenderState::CullMode, cull::None);
    dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1, 0);
    const ColorVertex v[3] = {{-1, 1, 0.5f, 0xFFFFFFFFu}, {1, 1, 0.5f, 0xFFFFFFFFu}, {-1, -1, 0.5f, 0xFFFFFFFFu}};
    dev->setVertexShader(ColorVertex::kFvf);
    ASSERT_EQ(dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), result::Ok);
    dev.read();
    // The triangle fills the upper left half of the 64 × 64 image, with its long edge near x + y =
    // 64. Pixel (5, 5) lies well inside and (60, 60) well outside, so neither is touched by edge
    // blending.
    EXPECT_EQ(dev.at(5, 5), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(dev.at(60, 60), (Rgba{0, 0, 0, 255}));
    // Along the diagonal edge pixels are partly covered.
    int partial = 0;
    // Vertices are all white on black, so a red value between 0 and 255 can only come from
    // averaged samples: 2 of 4 covered gives about 128. The bound of 10 is loose because sample
    // positions vary between GL implementations.
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) partial += dev.at(x, y).r > 0 && dev.at(x, y).r < 255;
    EXPECT_GT(partial, 10);
    EXPECT_EQ(dev->present(), result::Ok);
}

TEST(GfxDevices, EachDepthFormatAndA16BitBackBufferDraw) {
    for (Format depth : {Format::D16, Format::D24X8, Format::D24S8, Format::D32}) {
        TestDeviceOptions options;
        options.depthFormat = depth;
        // The 16-bit back buffer is paired with the 16-bit depth format; the other depths keep the
        // default back buffer of the options.
        if (depth == Format::D16) options.backBufferFormat = Format::R5G6B5;
        TestDevice dev(options);
        ASSERT_TRUE(dev.ok()) << static_cast<int>(depth);
        dev->setRenderState(RenderState::Lighting, 0);
        dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1, 0);
        // The nearer green goes first, so the later red at 0.6 must lose the depth comparison.
        // Without a working depth buffer the red would cover it.
        fillScreen(*dev, argb(255, 0, 255, 0), 0.4f);
        fillScreen(*dev, argb(255, 255, 0, 0), 0.6f);
        EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 255, 0, 255})) << static_cast<int>(depth);
    }
}

TEST(GfxDevices, AHeadlessPresentLeavesTheWindowAloneAndTheBackBufferAsItWas) {
    TestDevice dev;
    ASSERT_TRUE(dev.ok());
    ASSERT_TRUE(onAHeadlessDriver());
    // The window's own framebuffer is painted blue behind the device's back.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // glClear obeys the scissor rectangle, so a leftover one could leave pixel (10, 10) unpainted.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The raw calls above changed the framebuffer binding, scissor and clear colour without the
    // device knowing. It has to drop what it remembers before its own clear, or that clear could
    // land in the window.
    dev->forgetGlState();
    dev->clear(0, nullptr, clearflag::Target, argb(255, 1, 2, 3), 1, 0);
    EXPECT_EQ(dev->present(), result::Ok);
    EXPECT_EQ(dev->present(), result::Ok);
    std::uint8_t window[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, window);
    dev->forgetGlState();
    EXPECT_EQ((Rgba{window[0], window[1], window[2], window[3]}), (Rgba{0, 0, 255, 255}));
    // The colour from before both presents must still be there, which also shows that the clear
    // went to the back buffer and not to the blue window.
    EXPECT_EQ(dev.readAt(63, 63), (Rgba{1, 2, 3, 255}));
}
