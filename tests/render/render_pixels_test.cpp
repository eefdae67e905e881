// Pixels read back from the real device: the letterbox bands, the three blend
// modes, textured meshes and the culling the player keeps.
#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "platform/image/image.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
using render::Warpper;

namespace {

class Pixels_ : public ::testing::Test {
protected:
    // Opens a show ready for fillViewport. The texture is unset last, which also turns blending
    // off and depth writing on, so a quad's own colour reaches the screen.
    void open(int w, int h, float aspect = 1.3333334f) {
        show.reset();  // one device at a time: the old one's context goes first
        show = openShow(w, h, headlessOptions(), aspect);
        useClipSpace(*show);
        show->parts().states().setTexture(-1);
    }
    // A quad over the whole current viewport.
    void fillViewport(std::uint32_t argb, bool withTexCoords = false) {
        auto mesh = show->parts().resources().createMesh();
        // All these quads lie at depth 0.5. The show's depth test is less-or-equal, so a later
        // quad still passes over an earlier one.
        fillQuad(*mesh, -1, -1, 1, 1, argb, withTexCoords);
        mesh->render();
    }
    std::unique_ptr<Warpper> show;
};

using RenderPixels = Pixels_;

}  // namespace

TEST_F(RenderPixels, WideAspectsDrawBetweenBlackBands) {
    struct Case {
        float aspect;
        int top, bottom;  // first and last row of the picture
    };
    // The picture keeps the full width and its height follows the aspect: 160 / 2.6666667 = 60
    // rows, centred by 30 above and 30 below, so rows 30 to 89. For 16:9 it is 90 rows with bands
    // of 15.
    const Case cases[] = {{2.6666667f, 30, 89}, {16.0f / 9.0f, 15, 104}, {1.3333334f, 0, 119}};
    for (const Case& c : cases) {
        open(160, 120);
        show->loop().setViewAspect(c.aspect);
        // White over everything first, so the clear is seen to blacken the bands too.
        show->loop().setViewport(0, 0, 1, 1);
        fillViewport(0xFFFFFFFF);
        // Clearing also puts the default letterboxed viewport back, so the next fill covers the
        // picture and not the bands.
        show->loop().clear(true, true);
        fillViewport(0xFF3070F0);
        const rendertest::Pixels p = readBack(*show);
        for (int y = 0; y < 120; ++y) {
            const std::uint32_t expected = y >= c.top && y <= c.bottom ? 0x3070F0u : 0u;
            // The outermost columns are read, which shows as well that the picture reaches both
            // sides.
            ASSERT_EQ(p.rgb(0, y), expected) << c.aspect << " row " << y;
            ASSERT_EQ(p.rgb(159, y), expected) << c.aspect << " row " << y;
        }
    }
}

TEST_F(RenderPixels, BlendModesMixWithWhatIsThere) {
    struct Case {
        int mode;
        std::uint32_t source;  // ARGB
        std::uint32_t expected;
    };
    // Background 0x404040 (0.251 each).
    const Case cases[] = {
        {1, 0xFF306090, 0x70A0D0},  // source + destination
        {2, 0x80FF0000, 0xA02020},  // source × alpha + destination × (1 − alpha)
        {0, 0xFF808080, 0x808080},  // source × (1 − source) + destination: 0.25 + 0.25
    };
    // In bytes, mode 2 gives red 0xFF × 0.5 + 0x40 × 0.5 = 0x80 + 0x20 = 0xA0 and green 0x20. Mode
    // 0 gives 0x80 × 0.5 + 0x40 = 0x80. Rounding may differ by a step, hence near.
    for (const Case& c : cases) {
        open(64, 48);
        show->loop().clear(true, true);
        // Laid down before a blend mode is set, so the destination is the plain background colour.
        fillViewport(0xFF404040);
        show->parts().states().setTexture(-1);
        // Must follow setTexture(-1), which turns blending off again.
        show->parts().states().setBlendMode(c.mode);
        fillViewport(c.source);
        const std::uint32_t got = readBack(*show).rgb(32, 24);
        EXPECT_TRUE(near(got, c.expected)) << "mode " << c.mode << ": " << std::hex << got;
    }
}

TEST_F(RenderPixels, ATextureIsModulatedByTheVertexColour) {
    TempFolder dir;
    writeSolidPng(dir.file("green.png"), 8, 8, 0xFF00FF00);
    open(64, 48);
    show->loop().clear(true, true);
    show->parts().resources().addTexture(dir.file("green.png").c_str());
    show->parts().states().setTexture(show->parts().resources().findTexture(dir.file("green.png").c_str()));
    fillViewport(0xFFFF8080, true);
    // Channel by channel, the texture's (00, FF, 00) times the vertex colour's (FF, 80, 80) is
    // (00, 80, 00).
    EXPECT_TRUE(near(readBack(*show).rgb(32, 24), 0x008000)) << std::hex << readBack(*show).rgb(32, 24);
}

TEST_F(RenderPixels, ATextureWithAlphaIsBlended) {
    TempFolder dir;
    writeSolidPng(dir.file("veil.png"), 8, 8, 0x80FFFFFF);
    open(64, 48);
    show->loop().clear(true, true);
    fillViewport(0xFF000000);
    show->parts().resources().addTexture(dir.file("veil.png").c_str());
    // Index 0 is the first texture of a fresh show. No blend mode is set below: setTexture itself
    // enables blending for a texture with alpha, and white at alpha 0x80 over black gives 0x80.
    ASSERT_TRUE(show->parts().resources().textureHasAlpha(0));
    show->parts().states().setTexture(0);
    fillViewport(0xFFFFFFFF, true);
    EXPECT_TRUE(near(readBack(*show).rgb(32, 24), 0x808080)) << std::hex << readBack(*show).rgb(32, 24);
}

TEST_F(RenderPixels, ClockwiseTrianglesAreCulledUnlessTwoSided) {
    open(64, 48);
    auto mesh = show->parts().resources().createMesh();
    const float xs[4] = {-1, 1, 1, -1}, ys[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) mesh->setPosition(i, xs[i], ys[i], 0.5f);
    // From top-left to top-right to bottom-right, the reverse of the winding fillQuad uses.
    const std::uint16_t clockwise[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) mesh->setIndex(i, clockwise[i]);
    show->loop().clear(true, true);
    mesh->render();
    EXPECT_EQ(readBack(*show).rgb(32, 24), 0u);
    show->parts().states().setTwoSided(true);
    // The same mesh is drawn again without a clear, since the culled draw left nothing behind. No
    // colour was set on it, so the white expected here also relies on vertices starting out white.
    mesh->render();
    EXPECT_EQ(readBack(*show).rgb(32, 24), 0xFFFFFFu);
}

TEST_F(RenderPixels, ForcedWireframeDrawsOnlyEdges) {
    open(64, 48);
    show->loop().clear(true, true);
    show->parts().states().forceWire(true);
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF);
    mesh->render();
    const rendertest::Pixels p = readBack(*show);
    // The quad covers columns 16 to 48 and rows 12 to 36. Its diagonal runs from the top-left to
    // the bottom-right corner and crosses column 40 at row 30, ten rows below this pixel.
    EXPECT_EQ(p.rgb(40, 20), 0u);  // inside the quad, off its diagonal
    int lit = 0;
    for (int x = 0; x < 64; ++x) lit += p.rgb(x, 12) != 0;  // the top edge's row
    // The edge is about 32 pixels long, so 20 leaves slack. A solid quad would pass this check
    // too; the dark pixel above is what tells them apart.
    EXPECT_GT(lit, 20);
}
