// A real graphics device for the tests: SDL's offscreen video driver, a small
// hidden window, and the device on it; pixels come back from the back buffer.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_check.h"
#include "platform/gfx/graphics_system.h"
#include "platform/gfx/index_buffer.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/vertex_buffer.h"

namespace gfxtest {

using namespace platform::gfx;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Each channel within `tolerance` of the expected one.
inline ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline std::uint32_t argb(int a, int r, int g, int b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

// SDL's offscreen or dummy video driver: no window is shown, present only flushes.
inline bool onAHeadlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

struct TestDeviceOptions {
    std::uint32_t width = 64, height = 64;
    bool depth = true;
    Format depthFormat = Format::D24X8;
    MultisampleType samples = 0;
    Format backBufferFormat = Format::X8R8G8B8;
};

// A 32 x 32 back buffer without depth, for the tests that make their own device.
inline PresentParams smallBackBuffer() {
    PresentParams p;
    p.backBufferWidth = 32;
    p.backBufferHeight = 32;
    p.backBufferFormat = Format::X8R8G8B8;
    return p;
}

class TestDevice {
public:
    explicit TestDevice(const TestDeviceOptions& options = {}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        system = GraphicsSystem::create();
        if (!system) return;
        window = SDL_CreateWindow("gfx test", 0, 0, int(options.width), int(options.height),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return;
        params.backBufferWidth = options.width;
        params.backBufferHeight = options.height;
        params.backBufferFormat = options.backBufferFormat;
        params.enableAutoDepthStencil = options.depth;
        params.autoDepthStencilFormat = options.depthFormat;
        params.multiSampleType = options.samples;
        system->createDevice(0, DeviceType::Hardware, window, behavior::HardwareVertexProcessing, params, device);
    }
    ~TestDevice() {
        device.reset();
        if (window) SDL_DestroyWindow(window);
    }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    bool ok() const { return device != nullptr; }
    Device& operator*() { return *device; }
    Device* operator->() { return device.get(); }

    void read() {
        SurfaceDesc desc;
        ASSERT_EQ(device->backBufferDesc(desc), result::Ok);
        width = desc.width;
        height = desc.height;
        pixels.resize(std::size_t(width) * height * 4);
        ASSERT_EQ(device->readBackBuffer(pixels.data(), std::uint32_t(pixels.size())), result::Ok);
    }
    // From the last read(); (0, 0) is the top-left pixel.
    Rgba at(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = pixels.data() + (std::size_t(y) * width + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    Rgba readAt(std::uint32_t x, std::uint32_t y) {
        read();
        return at(x, y);
    }

    PresentParams params;  // the device was created with
    std::unique_ptr<GraphicsSystem> system;
    SDL_Window* window = nullptr;
    std::unique_ptr<Device> device;
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
};

// Lighting off (vertex colours as they are) and culling off, so each test
// states only what it is about.
inline void startPlain(Device& d) {
    d.setRenderState(RenderState::Lighting, 0);
    d.setRenderState(RenderState::CullMode, cull::None);
}

// A fixture with a 64 × 64 device, started plain and cleared to black.
class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dev.ok()) << "no graphics device on the offscreen driver";
        startPlain(*dev);
        dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1.0f, 0);
    }

    TestDevice dev;
};

inline Matrix translation(float x, float y, float z) {
    Matrix m = Matrix::identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

inline Matrix scaling(float s) {
    Matrix m = Matrix::identity();
    m[0] = m[5] = m[10] = s;
    return m;
}

// The lit scene: lighting on, a dark grey global ambient, a material with every
// term the lighting formula takes, and a near point light that fades with distance.
inline constexpr int kLitSceneAmbient = 32;  // of each channel of the global ambient

inline Material litSceneMaterial() {
    Material m;
    m.diffuse = {0.9f, 0.7f, 0.5f, 1};
    m.ambient = {0.3f, 0.4f, 0.5f, 1};
    m.emissive = {0.05f, 0, 0.1f, 1};
    return m;
}

inline void lightScene(Device& d) {
    d.setRenderState(RenderState::Lighting, 1);
    d.setRenderState(RenderState::Ambient, argb(255, kLitSceneAmbient, kLitSceneAmbient, kLitSceneAmbient));
    d.setMaterial(litSceneMaterial());
}

// A white directional light travelling into the screen, set as light 0 and on.
inline void shineWhiteHeadOn(Device& d) {
    Light l;
    l.type = LightType::Directional;
    l.diffuse = {1, 1, 1, 1};
    l.direction = {0, 0, 1};
    d.setLight(0, l);
    d.lightEnable(0, true);
}

inline Light nearPointLight() {
    Light l;
    l.type = LightType::Point;
    l.diffuse = {1, 0.8f, 0.6f, 1};
    l.ambient = {0.1f, 0.2f, 0.1f, 1};
    l.position = {0.3f, -0.2f, -0.6f};
    l.range = 100;
    l.attenuation0 = 0.5f;
    l.attenuation1 = 0.8f;
    l.attenuation2 = 0.3f;
    return l;
}

// Vertex layouts the tests draw with.
struct ScreenVertex {  // XyzRhw | Diffuse
    float x, y, z, rhw;
    std::uint32_t color;
    static constexpr std::uint32_t kFvf = fvf::XyzRhw | fvf::Diffuse;
};
struct ColorVertex {  // Xyz | Diffuse
    float x, y, z;
    std::uint32_t color;
    static constexpr std::uint32_t kFvf = fvf::Xyz | fvf::Diffuse;
};
struct ColorTexVertex {  // Xyz | Diffuse | Tex1
    float x, y, z;
    std::uint32_t color;
    float u, v;
    static constexpr std::uint32_t kFvf = fvf::Xyz | fvf::Diffuse | fvf::Tex1;
};
struct NormalVertex {  // Xyz | Normal
    float x, y, z, nx, ny, nz;
    static constexpr std::uint32_t kFvf = fvf::Xyz | fvf::Normal;
};

// A quad of clip-space corners (x0, y0) top-left to (x1, y1) bottom-right as a fan.
template <typename V>
void drawFan(Device& d, const V* v, std::uint32_t count) {
    d.setVertexShader(V::kFvf);
    ASSERT_EQ(d.drawPrimitiveUP(PrimitiveType::TriangleFan, count - 2, v, sizeof(V)), result::Ok);
}

inline void fillScreen(Device& d, std::uint32_t color, float z = 0.5f) {
    const ColorVertex quad[4] = {{-1, 1, z, color}, {1, 1, z, color}, {1, -1, z, color}, {-1, -1, z, color}};
    drawFan(d, quad, 4);
}

// A texture whose level 0 holds the given A8R8G8B8 texels, rows top first.
inline std::unique_ptr<Texture> makeTexture(Device& d, std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& texels,
                                            std::uint32_t levels = 1) {
    auto t = d.createTexture(w, h, levels, 0, Format::A8R8G8B8, Pool::Managed);
    EXPECT_NE(t, nullptr);
    if (t) {
        EXPECT_EQ(t->uploadLevel(0, texels.data(), w * 4), result::Ok);
    }
    return t;
}

}  // namespace gfxtest
