// Rasterisation conventions: where clip space lands, which winding each cull
// mode removes, pre-transformed vertices at exact pixels, wireframe, and depth.
#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

// All four channels are 255, so a test can check red alone to tell a drawn pixel from the black
// background.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A triangle around the centre, clockwise on the screen (y runs down) or not.
void drawTriangle(Device& d, bool clockwise) {
    // On the 64 by 64 target these corners land at (16, 16), (48, 16) and (32, 48), because clip y
    // runs up and pixel y runs down. Swapping the last two corners turns the winding round but
    // covers the same pixels, so pixel (32, 32) is inside either way.
    ColorVertex v[3] = {{-0.5f, 0.5f, 0.5f, kWhite}, {0.5f, 0.5f, 0.5f, kWhite}, {0.0f, -0.5f, 0.5f, kWhite}};
    // Top-left, top-right, bottom: clockwise as seen on the screen.
    if (!clockwise) std::swap(v[1], v[2]);
    d.setVertexShader(ColorVertex::kFvf);
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_EQ(d.drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), result::Ok);
}

}  // namespace

// Half a clip unit is a quarter of the 64-pixel target, so the triangle reaches 16 pixels from the
// corner. Red at (1, 62) would mean y is upside down, and red at (62, 62) that both axes are
// reversed.
TEST_F(GfxTest, ClipSpaceMapsMinusOneToTheLeftAndPlusOneToTheTop) {
    // A small triangle in the top-left corner of clip space.
    const ColorVertex v[3] = {{-1, 1, 0.5f, argb(255, 255, 0, 0)}, {-0.5f, 1, 0.5f, argb(255, 255, 0, 0)},
                              {-1, 0.5f, 0.5f, argb(255, 255, 0, 0)}};
    dev->setVertexShader(ColorVertex::kFvf);
    ASSERT_EQ(dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), result::Ok);
    dev.read();
    EXPECT_EQ(dev.at(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(dev.at(62, 62), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(dev.at(1, 62), (Rgba{0, 0, 0, 255}));
}

TEST_F(GfxTest, EachCullModeRemovesItsWinding) {
    struct Case {
        std::uint32_t mode;
        bool clockwise;
        bool drawn;
    };
    // Each mode is tried with both windings, so a mode that removed everything or nothing would
    // fail one of its two rows. The None rows show that both windings are visible when nothing is
    // culled.
    const Case cases[] = {
        {cull::None, true, true},          {cull::None, false, true},
        {cull::Clockwise, true, false},    {cull::Clockwise, false, true},
        {cull::CounterClockwise, true, true}, {cull::CounterClockwise, false, false},
    };
    for (const Case& c : cases) {
        // Without this clear, white left by an earlier case would count as drawn in a case that
        // expects the triangle to be culled.
        dev->clear(0, nullptr, clearflag::Target, 0xFF000000u, 1, 0);
        dev->setRenderState(RenderState::CullMode, c.mode);
        drawTriangle(*dev, c.clockwise);
        const Rgba centre = dev.readAt(32, 32);
        // Comparing two booleans lets one check serve both the drawn and the culled cases.
        EXPECT_EQ(centre.r == 255, c.drawn) << "cull " << c.mode << (c.clockwise ? " clockwise" : " counter-clockwise");
    }
}

TEST_F(GfxTest, PreTransformedVerticesFillExactlyThePixelsTheyCover) {
    // Corners at pixel coordinates: pixel centres are at integers, so a quad from
    // (10, 5) to (20, 15) fills columns 10..19 and rows 5..14; so does the same
    // quad moved up and left by half a pixel, as text draws it.
    for (float shift : {0.0f, -0.5f}) {
        // The green of the first shift must go, or it would satisfy the inside checks of the
        // second.
        dev->clear(0, nullptr, clearflag::Target, 0xFF000000u, 1, 0);
        const std::uint32_t c = argb(255, 0, 255, 0);
        // With shift 0 the edges run exactly through pixel centres: column 10 is kept and column
        // 20 is not. With shift -0.5 the quad spans 9.5 to 19.5, and centres 10 to 19 lie strictly
        // inside. Both must give the same ten columns.
        const ScreenVertex quad[4] = {{10 + shift, 5 + shift, 0.5f, 1, c}, {20 + shift, 5 + shift, 0.5f, 1, c},
                                      {20 + shift, 15 + shift, 0.5f, 1, c}, {10 + shift, 15 + shift, 0.5f, 1, c}};
        drawFan(*dev, quad, 4);
        dev.read();
        // Two opposite corner pixels must be filled, and one pixel just past each of the four
        // sides must not, so an offset of a whole pixel in any direction fails.
        EXPECT_EQ(dev.at(10, 5).g, 255) << shift;
        EXPECT_EQ(dev.at(19, 14).g, 255) << shift;
        EXPECT_EQ(dev.at(9, 5).g, 0) << shift;
        EXPECT_EQ(dev.at(20, 5).g, 0) << shift;
        EXPECT_EQ(dev.at(10, 4).g, 0) << shift;
        EXPECT_EQ(dev.at(10, 15).g, 0) << shift;
    }
}

TEST_F(GfxTest, PreTransformedVerticesIgnoreTransformsAndLightingAndStayAbsoluteInAViewport) {
    Matrix scale = Matrix::identity();
    // Elements 0 and 5 scale x and y. If either transform were applied, the quad would shrink and
    // miss the pixels checked below.
    scale[0] = scale[5] = 0.1f;
    dev->setTransform(TransformType::World, scale);
    dev->setTransform(TransformType::Projection, scale);
    dev->setRenderState(RenderState::Lighting, 1);
    // If positions counted from the viewport's corner, the quad would start at (36, 36) instead of
    // (20, 20). It lies wholly inside the viewport, so clipping plays no part here.
    ASSERT_EQ(dev->setViewport(Viewport{16, 16, 32, 32, 0, 1}), result::Ok);
    const std::uint32_t c = argb(255, 0, 0, 255);
    const ScreenVertex quad[4] = {{20, 20, 0.5f, 1, c}, {30, 20, 0.5f, 1, c}, {30, 30, 0.5f, 1, c}, {20, 30, 0.5f, 1, c}};
    drawFan(*dev, quad, 4);
    dev.read();
    EXPECT_EQ(dev.at(20, 20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(dev.at(29, 29), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(dev.at(19, 20).b, 0);
    EXPECT_EQ(dev.at(30, 29).b, 0);
}

TEST_F(GfxTest, PreTransformedVerticesAreClippedToTheViewport) {
    // The viewport covers pixels 16 to 47 each way, since 16 + 32 = 48 is the first one outside.
    // The quad covers the whole target, so any edge seen comes from the viewport.
    ASSERT_EQ(dev->setViewport(Viewport{16, 16, 32, 32, 0, 1}), result::Ok);
    const std::uint32_t c = argb(255, 255, 255, 0);
    const ScreenVertex quad[4] = {{0, 0, 0.5f, 1, c}, {64, 0, 0.5f, 1, c}, {64, 64, 0.5f, 1, c}, {0, 64, 0.5f, 1, c}};
    drawFan(*dev, quad, 4);
    dev.read();
    EXPECT_EQ(dev.at(16, 16).r, 255);
    EXPECT_EQ(dev.at(47, 47).r, 255);
    EXPECT_EQ(dev.at(15, 20).r, 0);
    EXPECT_EQ(dev.at(48, 20).r, 0);
}

TEST_F(GfxTest, WireframeDrawsEdgesAndLeavesTheInsideEmpty) {
    dev->setRenderState(RenderState::FillMode, fill::Wireframe);
    const std::uint32_t c = kWhite;
    const ScreenVertex quad[4] = {{8, 8, 0.5f, 1, c}, {56, 8, 0.5f, 1, c}, {56, 56, 0.5f, 1, c}, {8, 56, 0.5f, 1, c}};
    drawFan(*dev, quad, 4);
    dev.read();
    int edge = 0;
    // The loop skips the corners and takes 44 samples; at least 41 must be white, which leaves
    // room for a few gaps in the line.
    for (int x = 10; x < 54; ++x) edge += dev.at(x, 8).r == 255;  // the top edge
    EXPECT_GT(edge, 40);
    EXPECT_EQ(dev.at(20, 40).r, 0);  // inside, away from the diagonal
    EXPECT_EQ(dev.at(40, 20).r, 0);
    int diagonal = 0;
    // The fan's two triangles share the edge from (8, 8) to (56, 56), and wireframe shows it too.
    // A line may be rasterised one pixel to the side, so a neighbour also counts; at least 36 of
    // the 40 steps must hit.
    for (int i = 12; i < 52; ++i) diagonal += dev.at(i, i).r == 255 || dev.at(i + 1, i).r == 255 || dev.at(i, i + 1).r == 255;
    EXPECT_GT(diagonal, 35);
    // The same quad drawn solid fills a pixel that was empty before, so the fill mode alone kept
    // it empty.
    dev->setRenderState(RenderState::FillMode, fill::Solid);
    drawFan(*dev, quad, 4);
    EXPECT_EQ(dev.readAt(20, 40).r, 255);
}

TEST_F(GfxTest, DepthTestLessEqualKeepsTheNearerAndLetsEqualThrough) {
    dev->setRenderState(RenderState::ZEnable, zbuffer::True);
    dev->setRenderState(RenderState::ZWriteEnable, 1);
    // This quad leaves 0.4 in the depth buffer. Then 0.6 fails the less-or-equal comparison, while
    // a second 0.4 passes it; a strict less-than would keep the green.
    fillScreen(*dev, argb(255, 0, 255, 0), 0.4f);
    fillScreen(*dev, argb(255, 255, 0, 0), 0.6f);  // farther: hidden
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 255, 0, 255}));
    fillScreen(*dev, argb(255, 0, 0, 255), 0.4f);  // equal: drawn
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 0, 255, 255}));
}

TEST_F(GfxTest, DepthWritesOffLeaveTheDepthAsItWas) {
    dev->setRenderState(RenderState::ZEnable, zbuffer::True);
    dev->setRenderState(RenderState::ZWriteEnable, 0);
    // If this draw stored its 0.3, the red quad at 0.6 would be rejected and the centre would stay
    // green.
    fillScreen(*dev, argb(255, 0, 255, 0), 0.3f);
    dev->setRenderState(RenderState::ZWriteEnable, 1);
    fillScreen(*dev, argb(255, 255, 0, 0), 0.6f);  // the first quad left no depth behind
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{255, 0, 0, 255}));
    dev->setRenderState(RenderState::ZEnable, zbuffer::False);
    // The red quad stored 0.6, so with the test still on this one at 0.9 would be hidden.
    fillScreen(*dev, argb(255, 0, 0, 255), 0.9f);  // no depth test at all
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 0, 255, 255}));
}

TEST_F(GfxTest, PerspectiveGeometryBehindTheCameraOrPastFarIsClipped) {
    // With clip-space z running 0..w, a vertex with z < 0 is clipped away.
    const std::uint32_t c = kWhite;
    // Here w is 1, so the visible range is 0 to 1. OpenGL's default range runs from -w to w, where
    // -0.1 would be visible, so this also catches depth passed on without conversion.
    const ColorVertex behind[4] = {{-1, 1, -0.1f, c}, {1, 1, -0.1f, c}, {1, -1, -0.1f, c}, {-1, -1, -0.1f, c}};
    drawFan(*dev, behind, 4);
    EXPECT_EQ(dev.readAt(32, 32).r, 0);
    const ColorVertex far[4] = {{-1, 1, 1.1f, c}, {1, 1, 1.1f, c}, {1, -1, 1.1f, c}, {-1, -1, 1.1f, c}};
    drawFan(*dev, far, 4);
    EXPECT_EQ(dev.readAt(32, 32).r, 0);
    // Depth 0 lies exactly on the near limit and is kept. It also shows that a quad of this shape
    // and colour does draw, so the two empty results before it come from clipping.
    const ColorVertex near0[4] = {{-1, 1, 0.0f, c}, {1, 1, 0.0f, c}, {1, -1, 0.0f, c}, {-1, -1, 0.0f, c}};
    drawFan(*dev, near0, 4);
    EXPECT_EQ(dev.readAt(32, 32).r, 255);
}
