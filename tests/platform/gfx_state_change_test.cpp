// One device state changed between two draws draws what the same state set
// before any draw does. The device uploads only what it marked changed since
// the last draw, so a change it forgets to mark leaves the earlier value in
// the shader; a fresh device, which uploads everything at its first draw, is
// the reference. Where a case knows the colour the change must show, that is
// checked too, which also catches a change that arrives with a wrong value.
// There is a case for each state the render layer sets that changes a picture.
#include <functional>
#include <optional>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

constexpr std::uint32_t kRed = 0xFF0000;

// Textures each fresh device gets: black and white side by side, and plain green.
struct Textures {
    std::unique_ptr<Texture> stripes, green;
};
using Step = std::function<void(Device&, const Textures&)>;

// A quad over the whole target, red with alpha 0x80.
void drawHalfAlphaQuad(Device& d, const Textures&) { fillScreen(d, 0x80000000u | kRed); }

void drawRedQuad(Device& d, const Textures&) { fillScreen(d, 0xFF000000u | kRed); }

void drawBrownQuad(Device& d, const Textures&) { fillScreen(d, argb(255, 100, 50, 20)); }

// A near red quad, then a farther green one.
void drawNearThenFar(Device& d, const Textures&) {
    fillScreen(d, 0xFF000000u | kRed, 0.3f);
    fillScreen(d, 0xFF00FF00u, 0.6f);
}

// An opaque blue quad, then a red one of alpha 0x80 over it.
void drawHalfRedOverBlue(Device& d, const Textures& t) {
    fillScreen(d, 0xFF0000FFu);
    drawHalfAlphaQuad(d, t);
}

// A lit triangle over most of the target, its normals facing the viewer.
void drawLitTriangle(Device& d, const Textures&) {
    const NormalVertex v[3] = {{-0.9f, 0.9f, 0.5f, 0, 0, -1}, {0.9f, 0.9f, 0.5f, 0.4f, 0, -1},
                               {-0.9f, -0.9f, 0.5f, 0, 0.5f, -1}};
    d.setVertexShader(NormalVertex::kFvf);
    ASSERT_EQ(d.drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), result::Ok);
}

// A dark grey quad whose normals turn from x 0 on the left to x 1 on the right,
// its coordinates u 0.25 throughout.
void drawNormalQuad(Device& d, const Textures&) {
    struct V {
        float x, y, z, nx, ny, nz;
        std::uint32_t c;
        float u, v;
    };
    const std::uint32_t c = 0xFF202020u;
    const V quad[4] = {{-1, 1, 0.5f, 0, 0, -1, c, 0.25f, 0.5f}, {1, 1, 0.5f, 1, 0, -1, c, 0.25f, 0.5f},
                       {1, -1, 0.5f, 1, 0, -1, c, 0.25f, 0.5f}, {-1, -1, 0.5f, 0, 0, -1, c, 0.25f, 0.5f}};
    d.setVertexShader(fvf::Xyz | fvf::Normal | fvf::Diffuse | fvf::Tex1);
    ASSERT_EQ(d.drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad, sizeof quad[0]), result::Ok);
}

void drawTexturedQuad(Device& d, const Textures&) {
    const std::uint32_t c = 0xFF202020u;
    const ColorTexVertex quad[4] = {{-1, 1, 0.5f, c, 0, 0}, {1, 1, 0.5f, c, 1, 0}, {1, -1, 0.5f, c, 1, 1}, {-1, -1, 0.5f, c, 0, 1}};
    drawFan(d, quad, 4);
}

void lightSceneWithNearLight(Device& d, const Textures&) {
    lightScene(d);
    d.setLight(0, nearPointLight());
    d.lightEnable(0, true);
}

void blendOver(Device& d, const Textures&) {
    d.setRenderState(RenderState::AlphaBlendEnable, 1);
    d.setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    d.setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
}

// Stage 0 shows the diffuse colour alone: it needs no texture.
void stageOfTheDiffuseColour(Device& d, const Textures&) {
    d.setTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    d.setTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    d.setTextureStageState(0, StageState::ColorArg2, ta::Diffuse);
    d.setTextureStageState(0, StageState::AlphaOp, top::SelectArg1);
    d.setTextureStageState(0, StageState::AlphaArg1, ta::Diffuse);
    d.setTextureStageState(0, StageState::AlphaArg2, ta::Diffuse);
}

// Stage 0 shows the stripes, point-filtered.
void stageOfTheStripes(Device& d, const Textures& t) {
    d.setTexture(0, t.stripes.get());
    d.setTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    d.setTextureStageState(0, StageState::ColorArg1, ta::Texture);
    d.setTextureStageState(0, StageState::MagFilter, texf::Point);
    d.setTextureStageState(0, StageState::MinFilter, texf::Point);
}

// Stage 1 as reflections set it, adding the stripes looked up by the normal,
// point-filtered, with stage 0 passing the diffuse colour.
void reflectionOfTheStripes(Device& d, const Textures& t) {
    stageOfTheDiffuseColour(d, t);
    d.setTexture(1, t.stripes.get());
    d.setTextureStageState(1, StageState::TexCoordIndex, tci::CameraSpaceNormal);
    d.setTextureStageState(1, StageState::ColorArg1, ta::Texture);
    d.setTextureStageState(1, StageState::ColorArg2, ta::Current);
    d.setTextureStageState(1, StageState::ColorOp, top::Add);
    d.setTextureStageState(1, StageState::MagFilter, texf::Point);
    d.setTextureStageState(1, StageState::MinFilter, texf::Point);
}

struct StateChange {
    const char* name;
    Step base;    // the state both draws start from
    Step change;  // the one state changed before the second draw
    Step draw;
    std::optional<std::uint32_t> centre;  // 0xRRGGBB the centre pixel shows after the change, where known
};

void PrintTo(const StateChange& c, std::ostream* os) { *os << c.name; }

void nothing(Device&, const Textures&) {}

const StateChange kChanges[] = {
    {"BlendingSwitchedOn",
     [](Device& d, const Textures&) {
         d.setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
         d.setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
     },
     [](Device& d, const Textures&) { d.setRenderState(RenderState::AlphaBlendEnable, 1); }, drawHalfAlphaQuad,
     0x800000},
    {"SourceBlendAlone", blendOver,
     [](Device& d, const Textures&) { d.setRenderState(RenderState::SrcBlend, blend::One); }, drawHalfAlphaQuad, kRed},
    {"DestinationBlendAlone", blendOver,
     [](Device& d, const Textures&) { d.setRenderState(RenderState::DestBlend, blend::One); }, drawHalfRedOverBlue,
     0x8000FF},
    {"CullModeAlone", nothing,
     [](Device& d, const Textures&) { d.setRenderState(RenderState::CullMode, cull::Clockwise); }, drawRedQuad,
     0x000000},
    {"FillModeAlone", nothing,
     [](Device& d, const Textures&) { d.setRenderState(RenderState::FillMode, fill::Wireframe); }, drawRedQuad,
     std::nullopt},
    {"DepthTestSwitchedOn", [](Device& d, const Textures&) { d.setRenderState(RenderState::ZEnable, zbuffer::False); },
     [](Device& d, const Textures&) { d.setRenderState(RenderState::ZEnable, zbuffer::True); }, drawNearThenFar, kRed},
    {"DepthWritesSwitchedOff", [](Device& d, const Textures&) { d.setRenderState(RenderState::ZEnable, zbuffer::True); },
     [](Device& d, const Textures&) { d.setRenderState(RenderState::ZWriteEnable, 0); }, drawNearThenFar, 0x00FF00},
    {"ViewportAlone", nothing,
     [](Device& d, const Textures&) { ASSERT_EQ(d.setViewport(Viewport{0, 0, 16, 16, 0, 1}), result::Ok); },
     drawRedQuad, 0x000000},
    {"WorldAlone", nothing,
     [](Device& d, const Textures&) { d.setTransform(TransformType::World, translation(1.5f, 0, 0)); }, drawRedQuad,
     0x000000},
    {"ProjectionAlone", nothing,
     [](Device& d, const Textures&) { d.setTransform(TransformType::Projection, scaling(0.25f)); }, drawRedQuad, kRed},
    {"LightingSwitchedOff", lightSceneWithNearLight,
     [](Device& d, const Textures&) { d.setRenderState(RenderState::Lighting, 0); }, drawLitTriangle, std::nullopt},
    // Lights live in view space: a new view moves them, though no light changed.
    {"ViewMovesTheLights", lightSceneWithNearLight,
     [](Device& d, const Textures&) { d.setTransform(TransformType::View, translation(0.3f, 0.2f, 0.4f)); },
     drawLitTriangle, std::nullopt},
    {"LightChangedWhileOn", lightSceneWithNearLight,
     [](Device& d, const Textures&) {
         Light l = nearPointLight();
         l.diffuse = {0.2f, 0.9f, 0.3f, 1};
         d.setLight(0, l);
     },
     drawLitTriangle, std::nullopt},
    {"LightSwitchedOff", lightSceneWithNearLight, [](Device& d, const Textures&) { d.lightEnable(0, false); },
     drawLitTriangle, std::nullopt},
    {"GlobalAmbientAlone", lightSceneWithNearLight,
     [](Device& d, const Textures&) { d.setRenderState(RenderState::Ambient, argb(255, 160, 40, 200)); },
     drawLitTriangle, std::nullopt},
    {"MaterialAlone", lightSceneWithNearLight,
     [](Device& d, const Textures&) {
         Material m;
         m.diffuse = {0.1f, 0.9f, 0.9f, 1};
         m.emissive = {0.3f, 0, 0, 1};
         d.setMaterial(m);
     },
     drawLitTriangle, std::nullopt},
    {"ColourOperationAlone", stageOfTheDiffuseColour,
     [](Device& d, const Textures&) { d.setTextureStageState(0, StageState::ColorOp, top::Add); }, drawBrownQuad,
     0xC86428},
    {"AlphaOperationAlone",
     [](Device& d, const Textures& t) {
         stageOfTheDiffuseColour(d, t);
         blendOver(d, t);
     },
     [](Device& d, const Textures&) { d.setTextureStageState(0, StageState::AlphaOp, top::Add); }, drawHalfAlphaQuad,
     kRed},
    {"TextureAlone", stageOfTheStripes, [](Device& d, const Textures& t) { d.setTexture(0, t.green.get()); },
     drawTexturedQuad, 0x00FF00},
    {"MagnificationFilterAlone", stageOfTheStripes,
     [](Device& d, const Textures&) { d.setTextureStageState(0, StageState::MagFilter, texf::Linear); },
     drawTexturedQuad, std::nullopt},
    {"TexCoordSourceAlone", stageOfTheStripes,
     [](Device& d, const Textures&) {
         d.setTextureStageState(0, StageState::TexCoordIndex, tci::CameraSpaceNormal);
     },
     drawNormalQuad, std::nullopt},
    {"SecondStageSwitchedOn",
     [](Device& d, const Textures& t) {
         reflectionOfTheStripes(d, t);
         d.setTextureStageState(1, StageState::ColorOp, top::Disable);
     },
     [](Device& d, const Textures&) { d.setTextureStageState(1, StageState::ColorOp, top::Add); }, drawNormalQuad,
     std::nullopt},
    {"SecondStageFilterAlone", reflectionOfTheStripes,
     [](Device& d, const Textures&) { d.setTextureStageState(1, StageState::MagFilter, texf::Linear); },
     drawNormalQuad, std::nullopt},
};

class GfxStateChange : public ::testing::TestWithParam<StateChange> {
protected:
    // A fresh device started plain, with its textures, then the steps in order.
    static void render(const std::vector<Step>& steps) {
        TestDevice dev;
        ASSERT_TRUE(dev.ok()) << "no graphics device on the offscreen driver";
        startPlain(*dev);
        const Textures textures{makeTexture(*dev, 2, 1, {0xFF000000u, 0xFFFFFFFFu}), makeTexture(*dev, 1, 1, {0xFF00FF00u})};
        for (const auto& step : steps) step(*dev, textures);
    }
};

// Clears the whole back buffer (a clear covers only the viewport), then draws a
// triangle without area, which brings GL up to date with every state so far: the
// clear's own GL changes are settled before the change under test.
void cleared(Device& d, const Textures&) {
    const Viewport viewport = d.viewport();
    d.setViewport(Viewport{0, 0, 64, 64, 0, 1});
    d.clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1.0f, 0);
    d.setViewport(viewport);
    const ColorVertex point[3] = {{0, 0, 0.5f, 0}, {0, 0, 0.5f, 0}, {0, 0, 0.5f, 0}};
    d.setVertexShader(ColorVertex::kFvf);
    ASSERT_EQ(d.drawPrimitiveUP(PrimitiveType::TriangleList, 1, point, sizeof point[0]), result::Ok);
}

// Draws and reads the pixels back.
Step drawn(Step draw, std::vector<std::uint8_t>* pixels) {
    return [draw, pixels](Device& d, const Textures& t) {
        draw(d, t);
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
    render({c.base, cleared, drawn(c.draw, &before), cleared, c.change, drawn(c.draw, &after)});
    render({c.base, c.change, cleared, drawn(c.draw, &reference)});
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
