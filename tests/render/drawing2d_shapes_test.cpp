// The 2D shapes on the real device, headless: where rectangles, textured
// rectangles, slanted bars and scored bars land, their colours and blending,
// and the device states each leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/image/image.h"
#include "render/drawing_2d.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
using namespace render;
namespace gfx = platform::gfx;
using RS = gfx::RenderState;
using SS = gfx::StageState;

namespace {

class Shapes : public ::testing::Test {
protected:
    void SetUp() override {
        show = openShow(640, 480);
        show->loop().clear(true, true);
    }
    gfx::Device& device() { return *show->loop().gfxDevice(); }
    std::uint32_t rs(RS state) { return device().renderState(state); }
    Pixels pixels() { return readBack(*show); }
    std::unique_ptr<Warpper> show;
};

// What every shape leaves: depth on, no blending, lighting as lightsOn set it,
// identity transforms on the device.
void expectRestored(gfx::Device& device, bool lighting) {
    EXPECT_EQ(device.renderState(RS::ZEnable), gfx::zbuffer::True);
    EXPECT_EQ(device.renderState(RS::ZWriteEnable), 1u);
    EXPECT_EQ(device.renderState(RS::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.renderState(RS::Lighting), lighting ? 1u : 0u);
    EXPECT_EQ(device.renderState(RS::SrcBlend), gfx::blend::SrcAlpha);
    EXPECT_EQ(device.renderState(RS::DestBlend), gfx::blend::InvSrcAlpha);
    EXPECT_EQ(device.transform(gfx::TransformType::View), gfx::Matrix::identity());
    EXPECT_EQ(device.transform(gfx::TransformType::Projection), gfx::Matrix::identity());
    EXPECT_EQ(device.transform(gfx::TransformType::World), gfx::Matrix::identity());
}

// Writes a w × h RGBA PNG whose left half is one colour and right half another (0xAARRGGBB).
void writeHalvesPng(const std::string& path, int w, int h, std::uint32_t left, std::uint32_t right) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = x < w / 2 ? left : right;
            std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(c >> 16), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c), p[3] = std::uint8_t(c >> 24);
        }
    ASSERT_TRUE(platform::image::writePng(path, rgba.data(), w, h, std::size_t(w) * 4));
}

}  // namespace

TEST_F(Shapes, AFullRectangleCoversTheViewportAndLeavesDepthOn) {
    drawRectangle(shapesOn(*show), 0, 0, 1, 1, 1, 1, 1, 1);
    drawRectangle(shapesOn(*show), 0, 0, 1, 1, 0, 0, 0, 1);
    const Pixels p = pixels();
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(p.rgb(x, y), 0u) << x << "," << y;
    expectRestored(device(), false);
    EXPECT_EQ(device().vertexShader(), kPlainVertexFormat);
    EXPECT_EQ(device().textureStageState(0, SS::ColorOp), gfx::top::SelectArg2);
    EXPECT_EQ(device().textureStageState(0, SS::AlphaOp), gfx::top::SelectArg2);
}

TEST_F(Shapes, ARectangleFillsThePixelsOfItsFractions) {
    drawRectangle(shapesOn(*show), 0.25f, 0.25f, 0.75f, 0.5f, 0.2f, 0.4f, 0.6f, 1);
    const Pixels p = pixels();
    const std::uint32_t color = 0x336699;
    struct Probe {
        int x, y;
        bool inside;
    } probes[] = {{160, 120, true},  {479, 239, true},  {320, 180, true},  {159, 120, false},
                  {160, 119, false}, {480, 239, false}, {479, 240, false}, {10, 10, false}};
    for (const Probe& probe : probes)
        EXPECT_EQ(p.rgb(probe.x, probe.y), probe.inside ? color : 0u) << probe.x << "," << probe.y;
}

TEST_F(Shapes, PositionsAreFractionsOfTheCurrentViewport) {
    show->loop().setViewAspect(2.6666667f);  // letterbox: rows 120 to 359
    drawRectangle(shapesOn(*show), 0, 0, 1, 1, 1, 1, 1, 1);
    const Pixels p = pixels();
    EXPECT_EQ(p.rgb(0, 120), 0xFFFFFFu);
    EXPECT_EQ(p.rgb(639, 359), 0xFFFFFFu);
    EXPECT_EQ(p.rgb(320, 119), 0u);
    EXPECT_EQ(p.rgb(320, 360), 0u);
}

TEST_F(Shapes, ColoursAreClampedAndBlendedBelowNinetyFivePercent) {
    struct Case {
        float r, g, b, a;
        std::uint32_t expected;  // over white
        int tolerance;
    } cases[] = {
        {1.5f, -0.2f, 0.5f, 1.0f, 0xFF007F, 0},
        {0, 0, 0, 0.95f, 0x000000, 0},   // not blended: drawn as it is
        {0, 0, 0, 2.0f, 0x000000, 0},
        {0, 0, 0, 0.949f, 0x0D0D0D, 2},  // blended: 5.1% of the white stays
        {0, 0, 0, 0.5f, 0x808080, 2},
        {0, 0, 0, -1.0f, 0xFFFFFF, 0},   // alpha 0: the white stays
    };
    for (const Case& c : cases) {
        drawRectangle(shapesOn(*show), 0, 0, 1, 1, 1, 1, 1, 1);
        drawRectangle(shapesOn(*show), 0.25f, 0.25f, 0.75f, 0.75f, c.r, c.g, c.b, c.a);
        const std::uint32_t got = pixels().rgb(320, 240);
        EXPECT_TRUE(near(got, c.expected, c.tolerance)) << c.a << ": " << std::hex << got;
        EXPECT_EQ(rs(RS::AlphaBlendEnable), 0u);
    }
}

TEST_F(Shapes, TheDeviceTransformsBecomeTheIdentityButTheCopiesStay) {
    anim::Matrix4 camera = anim::identity();
    camera.m[14] = -10;
    show->parts().transforms().setViewFromCamera(camera, 1, 100, 1.0f);
    anim::Matrix4 world = anim::identity();
    world.m[12] = 3;
    show->parts().transforms().setWorld(world);
    const anim::Matrix4 view = show->parts().transforms().view(), projection = show->parts().transforms().projection();
    drawRectangle(shapesOn(*show), 0, 0, 0.5f, 0.5f, 1, 0, 0, 1);
    expectRestored(device(), false);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(show->parts().transforms().world().m[i], world.m[i]);
        EXPECT_EQ(show->parts().transforms().view().m[i], view.m[i]);
        EXPECT_EQ(show->parts().transforms().projection().m[i], projection.m[i]);
    }
}

TEST_F(Shapes, LightingIsLeftAsTheScriptSetIt) {
    EXPECT_EQ(rs(RS::Lighting), 1u);  // the device's own default after creation
    drawRectangle(shapesOn(*show), 0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(rs(RS::Lighting), 0u);
    show->parts().lights().lightsOn(true);
    drawSlantedBar(shapesOn(*show), 0, 0, 1, 0.1f, 1, 1, 1, 1);
    EXPECT_EQ(rs(RS::Lighting), 1u);
    drawTRectangle(shapesOn(*show), 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(rs(RS::Lighting), 1u);
}

TEST_F(Shapes, AForcedWireframeStillFillsTheShapeAndComesBackAfterIt) {
    show->parts().states().forceWire(true);
    drawRectangle(shapesOn(*show), 0.25f, 0.25f, 0.75f, 0.75f, 0, 1, 0, 1);
    EXPECT_EQ(pixels().rgb(320, 240), 0x00FF00u);
    EXPECT_EQ(rs(RS::FillMode), gfx::fill::Wireframe);
    drawTRectangle(shapesOn(*show), 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(rs(RS::FillMode), gfx::fill::Wireframe);

    // The next mesh is drawn as lines: the middle of a quad stays as it was.
    show->loop().clear(true, true);
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -0.5f, -0.5f, 0.5f, 0.5f, 0xFFFF0000);
    mesh->commit();
    useClipSpace(*show);
    show->parts().states().setTexture(-1);
    show->parts().states().setWireframe(false);  // a material asking for solid: forced wireframe wins
    mesh->render();
    const Pixels p = pixels();
    EXPECT_EQ(p.rgb(250, 300), 0u);         // inside a triangle, away from every edge
    EXPECT_EQ(p.rgb(320, 120), 0xFF0000u);  // on the top edge
}

TEST_F(Shapes, TheTexturedRectangleMapsItsCornersAndModulates) {
    TempFolder dir;
    writeHalvesPng(dir.file("halves.png"), 64, 64, 0xFFFF0000, 0xFF0000FF);
    show->parts().resources().addTexture(dir.file("halves.png").c_str());
    show->parts().states().setTexture(show->parts().resources().findTexture(dir.file("halves.png").c_str()));
    show->parts().lights().lightsOn(false);
    struct Case {
        float tu1, tu2;
        float r, g, b, a;
        std::uint32_t left, right;
    } cases[] = {
        {0, 1, 1, 1, 1, 1, 0xFF0000, 0x0000FF},
        {1, 0, 1, 1, 1, 1, 0x0000FF, 0xFF0000},       // the corners swap the halves
        {0, 1, 1, 1, 1, 0.5f, 0x800000, 0x000080},    // always blended, by the vertex alpha
        {0, 1, 0.5f, 1, 1, 1, 0x800000, 0x0000FF},    // texture times vertex colour
    };
    for (const Case& c : cases) {
        show->loop().clear(true, true);
        drawTRectangle(shapesOn(*show), 0, 0, c.tu1, 0, 1, 1, c.tu2, 1, c.r, c.g, c.b, c.a);
        const Pixels p = pixels();
        EXPECT_TRUE(near(p.rgb(100, 240), c.left, 2)) << std::hex << p.rgb(100, 240);
        EXPECT_TRUE(near(p.rgb(540, 240), c.right, 2)) << std::hex << p.rgb(540, 240);
    }
    expectRestored(device(), false);
    EXPECT_EQ(device().vertexShader(), kTexturedVertexFormat);
    EXPECT_EQ(device().textureStageState(0, SS::ColorOp), gfx::top::Modulate);
    EXPECT_EQ(device().textureStageState(0, SS::AlphaOp), gfx::top::Modulate);
}

TEST_F(Shapes, ATexturedRectangleBeforeAnyLightingChoiceIsDrawnLit) {
    // Right after creation the device's lighting is on and lightsOn was never
    // called: the textured rectangle does not switch it off, and a vertex without
    // a normal under black ambient light comes out black.
    TempFolder dir;
    writeSolidPng(dir.file("white.png"), 8, 8, 0xFFFFFFFF);
    show->parts().resources().addTexture(dir.file("white.png").c_str());
    show->parts().states().setTexture(0);
    drawTRectangle(shapesOn(*show), 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixels().rgb(320, 240), 0u);
    drawRectangle(shapesOn(*show), 0, 0, 0.1f, 0.1f, 0, 0, 0, 1);  // a plain shape switches lighting off
    drawTRectangle(shapesOn(*show), 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixels().rgb(320, 240), 0xFFFFFFu);
}

TEST_F(Shapes, TheSlantedBarLeansRightAsItGoesDown) {
    // Clip y 0.1 to -0.1, so D = 0.3: the top edge runs over x 160 to 384, the
    // bottom edge over 256 to 480, rows 216 to 263.
    drawSlantedBar(shapesOn(*show), 0.25f, 0.45f, 0.75f, 0.55f, 1, 1, 1, 1);
    const Pixels p = pixels();
    auto lit = [&](int x, int y) { return p.rgb(x, y) == 0xFFFFFFu; };
    EXPECT_TRUE(lit(165, 217));
    EXPECT_TRUE(lit(378, 217));
    EXPECT_FALSE(lit(155, 217));
    EXPECT_FALSE(lit(392, 217));
    EXPECT_FALSE(lit(250, 262));
    EXPECT_TRUE(lit(262, 262));
    EXPECT_TRUE(lit(470, 262));
    EXPECT_FALSE(lit(485, 262));
    EXPECT_TRUE(lit(320, 240));
    EXPECT_FALSE(lit(320, 214));
    EXPECT_FALSE(lit(320, 265));
    expectRestored(device(), false);
}

TEST(BarScore, WeightsOfTheTakenLettersAndAFractionOfTheNext) {
    struct Case {
        std::int32_t count;
        float fraction;
        const char* pattern;
        float score;
    } cases[] = {
        {2, 0.5f, "abca", 16},   // 10 + 5, then half of 2
        {2, 0.5f, "ABCA", 16},   // either letter case
        {10, 0.5f, "abca", 27},  // the whole pattern, nothing after it
        {-1, 0.9f, "abca", 27},  // a negative count takes everything
        {0, 0.5f, "abca", 5},    // none taken: half of the first
        {3, 1.0f, "xbzq", 5},    // other characters weigh nothing
        {1, 0.25f, "a", 10},
        {4, 0.5f, "", 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(barScore(c.count, c.fraction, c.pattern), c.score) << c.pattern << " " << c.count;
}

TEST(BarScore, TheFillIsTheScoreOverSeventeenPerLetter) {
    EXPECT_FLOAT_EQ(*barFill(16, 1, "abca"), 16.0f / 68.0f);
    EXPECT_FLOAT_EQ(*barFill(40, 1.7f, "aaaa"), 1.0f);  // a pattern of A's is full from scale 1.7
    EXPECT_FLOAT_EQ(*barFill(40, 3, "aaaa"), 1.0f);     // never beyond the bar
    EXPECT_FLOAT_EQ(*barFill(40, -1, "aaaa"), -40.0f / 68.0f);  // no lower limit
    EXPECT_FALSE(barFill(0, 1, "").has_value());
}

TEST_F(Shapes, TheBarDrawsItsBackgroundAndTheFilledPartFromTheLeft) {
    // "aaaa", all taken: score 40, fill 0.85 × 40 / 68 = 0.5.
    const float score = drawBar(shapesOn(*show), 0.1f, 0.45f, 0.9f, 0.55f, 1, 0, 0, 1, -1, 0, "aaaa", 0.85f);
    EXPECT_FLOAT_EQ(score, 40);
    const Pixels p = pixels();
    const std::uint32_t background = 0x20809A;  // 0.129, 0.505, 0.607 truncated to bytes
    EXPECT_EQ(p.rgb(200, 240), 0xFF0000u);
    EXPECT_EQ(p.rgb(380, 240), background);
    EXPECT_EQ(p.rgb(500, 240), background);
    EXPECT_EQ(p.rgb(320, 100), 0u);
    expectRestored(device(), false);
}

TEST_F(Shapes, ABarWithAnEmptyPatternDrawsOnlyItsBackground) {
    const float score = drawBar(shapesOn(*show), 0.1f, 0.45f, 0.9f, 0.55f, 1, 0, 0, 1, 3, 0.5f, "", 1);
    EXPECT_EQ(score, 0.0f);
    const Pixels p = pixels();
    EXPECT_EQ(p.rgb(200, 240), 0x20809Au);
    EXPECT_EQ(p.rgb(380, 240), 0x20809Au);
}
