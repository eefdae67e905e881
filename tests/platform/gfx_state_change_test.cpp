// One device state changed between two draws draws what the same state set
// before any draw does. The device uploads only what it marked changed since
// the last draw, so a change it forgets to mark leaves the earlier value in
// the shader; a fresh device, which uploads everything at its first draw, is
// the reference. Where a case knows the colour the change must show, that is
// checked too, which also catches a change that arrives with a wrong value.
#include <functional>
#include <optional>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

constexpr std::uint32_t kRed = 0xFF0000;

// A quad over the whole target, red with alpha 0x80.
void drawHalfAlphaQuad(Device& d) { fillScreen(d, 0x80000000u | kRed); }

// A lit triangle over most of the target, its normals facing the viewer.
void drawLitTriangle(Device& d) {
    const NormalVertex v[3] = {{-0.9f, 0.9f, 0.5f, 0, 0, -1}, {0.9f, 0.9f, 0.5f, 0.4f, 0, -1},
                               {-0.9f, -0.9f, 0.5f, 0, 0.5f, -1}};
    d.setVertexShader(NormalVertex::kFvf);
    ASSERT_EQ(d.drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), result::Ok);
}

void lightSceneWithNearLight(Device& d) {
    lightScene(d);
    d.setLight(0, nearPointLight());
    d.lightEnable(0, true);
}

struct StateChange {
    const char* name;
    std::function<void(Device&)> base;    // the state both draws start from
    std::function<void(Device&)> change;  // the one state changed before the second draw
    std::function<void(Device&)> draw;
    std::optional<std::uint32_t> centre;  // 0xRRGGBB the centre pixel shows after the change, where known
};

void PrintTo(const StateChange& c, std::ostream* os) { *os << c.name; }

const StateChange kChanges[] = {
    {"BlendingSwitchedOn",
     [](Device& d) {
         d.setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
         d.setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
     },
     [](Device& d) { d.setRenderState(RenderState::AlphaBlendEnable, 1); }, drawHalfAlphaQuad, 0x800000},
    // Lights live in view space: a new view moves them, though no light changed.
    {"ViewMovesTheLights", lightSceneWithNearLight,
     [](Device& d) { d.setTransform(TransformType::View, translation(0.3f, 0.2f, 0.4f)); }, drawLitTriangle,
     std::nullopt},
    {"LightChangedWhileOn", lightSceneWithNearLight,
     [](Device& d) {
         Light l = nearPointLight();
         l.diffuse = {0.2f, 0.9f, 0.3f, 1};
         d.setLight(0, l);
     },
     drawLitTriangle, std::nullopt},
    {"LightSwitchedOff", lightSceneWithNearLight, [](Device& d) { d.lightEnable(0, false); }, drawLitTriangle, std::nullopt},
    {"GlobalAmbientAlone", lightSceneWithNearLight,
     [](Device& d) { d.setRenderState(RenderState::Ambient, argb(255, 160, 40, 200)); }, drawLitTriangle,
     std::nullopt},
    {"MaterialAlone", lightSceneWithNearLight,
     [](Device& d) {
         Material m;
         m.diffuse = {0.1f, 0.9f, 0.9f, 1};
         m.emissive = {0.3f, 0, 0, 1};
         d.setMaterial(m);
     },
     drawLitTriangle, std::nullopt},
};

class GfxStateChange : public ::testing::TestWithParam<StateChange> {
protected:
    // A fresh device started plain, then the steps in order.
    static void render(const std::vector<std::function<void(Device&)>>& steps) {
        TestDevice dev;
        ASSERT_TRUE(dev.ok()) << "no graphics device on the offscreen driver";
        startPlain(*dev);
        for (const auto& step : steps) step(*dev);
    }
};

// Clears, draws and reads the pixels back.
std::function<void(Device&)> drawn(std::function<void(Device&)> draw, std::vector<std::uint8_t>* pixels) {
    return [draw, pixels](Device& d) {
        d.clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1.0f, 0);
        draw(d);
        pixels->resize(std::size_t(64) * 64 * 4);
        ASSERT_EQ(d.readBackBuffer(pixels->data(), std::uint32_t(pixels->size())), result::Ok);
    };
}

std::uint32_t rgbAt(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::uint8_t* p = &pixels[(std::size_t(y) * 64 + x) * 4];
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) count += rgbAt(a, x, y) != rgbAt(b, x, y);
    return count;
}

TEST_P(GfxStateChange, BetweenTwoDrawsEqualsSetBeforeTheFirst) {
    const StateChange& c = GetParam();
    std::vector<std::uint8_t> before, after, reference;
    render({c.base, drawn(c.draw, &before), c.change, drawn(c.draw, &after)});
    render({c.base, c.change, drawn(c.draw, &reference)});
    ASSERT_FALSE(after.empty());
    ASSERT_FALSE(reference.empty());
    EXPECT_GT(differingPixels(before, reference), 0) << "the change shows nothing: the case cannot fail";
    EXPECT_EQ(differingPixels(after, reference), 0) << "the changed state did not reach the second draw";
    if (c.centre) {
        const std::uint32_t want = *c.centre, got = rgbAt(after, 32, 32);
        EXPECT_TRUE(near(Rgba{int(got >> 16), int(got >> 8 & 0xFF), int(got & 0xFF), 255},
                         Rgba{int(want >> 16), int(want >> 8 & 0xFF), int(want & 0xFF), 255}, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(States, GfxStateChange, ::testing::ValuesIn(kChanges),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
