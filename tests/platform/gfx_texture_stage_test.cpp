// The texture stages: each colour operation on a texel and the diffuse colour,
// the alpha operations, the stage that ends the blending, and stage 1 reading
// its coordinates from the camera-space normal.
#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

// Draws flat quads through the texture stages and compares the centre pixel with values worked out
// by hand. The fixture binds a one-texel texture to stage 0, stage0 picks the colour operation and
// its arguments, and drawQuad supplies the diffuse colour, so each result depends on two known
// colours. Alpha is made visible by blending white onto black. The last test adds stage 1, which
// takes stage 0's result as its current colour. Stage states stay set between draws, so each case
// sets again the ones it varies.
constexpr std::uint32_t kDiffuse = 0x80643214u;  // A 128, R 100, G 50, B 20
constexpr std::uint32_t kTexel = 0x403264FAu;    // A 64, R 50, G 100, B 250

class GfxStages : public GfxTest {
protected:
    // The base SetUp has to run first, because the texture is made on its device. The stage is
    // handed a raw pointer while the fixture keeps ownership, so the texture stays alive through
    // the test body.
    void SetUp() override {
        GfxTest::SetUp();
        texture = makeTexture(*dev, 1, 1, {kTexel});
        ASSERT_NE(texture, nullptr);
        dev->setTexture(0, texture.get());
    }

    // All corners share one diffuse colour and the fixture's texture has a single texel, so
    // neither interpolation nor coordinates affect the pixel read.
    void drawQuad(std::uint32_t diffuse = kDiffuse) {
        const ColorTexVertex quad[4] = {{-1, 1, 0.5f, diffuse, 0, 0}, {1, 1, 0.5f, diffuse, 1, 0},
                                        {1, -1, 0.5f, diffuse, 1, 1}, {-1, -1, 0.5f, diffuse, 0, 1}};
        drawFan(*dev, quad, 4);
    }

    // Sets the colour side only; the alpha operation and its arguments stay as they were.
    void stage0(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
        dev->setTextureStageState(0, StageState::ColorOp, op);
        dev->setTextureStageState(0, StageState::ColorArg1, arg1);
        dev->setTextureStageState(0, StageState::ColorArg2, arg2);
    }

    std::unique_ptr<Texture> texture;
};

}  // namespace

TEST_F(GfxStages, ColourOperations) {
    struct Case {
        const char* name;
        std::uint32_t op, arg1, arg2;
        Rgba expected;
    };
    // Modulate multiplies as fractions of 255: 50 × 100 / 255 is 19.6, so about 20, and the other
    // two channels come to the same. Add clamps at the top, with blue 250 + 20 giving 255, and
    // subtract takes arg 2 from arg 1 and clamps at 0, with red 50 - 100 giving 0.
    const Case cases[] = {
        {"modulate", top::Modulate, ta::Texture, ta::Diffuse, {20, 20, 20, 255}},
        {"select arg 1", top::SelectArg1, ta::Texture, ta::Diffuse, {50, 100, 250, 255}},
        {"select arg 2", top::SelectArg2, ta::Texture, ta::Diffuse, {100, 50, 20, 255}},
        {"add", top::Add, ta::Texture, ta::Diffuse, {150, 150, 255, 255}},
        {"subtract", top::Subtract, ta::Texture, ta::Diffuse, {0, 50, 230, 255}},
        {"subtract the other way", top::Subtract, ta::Diffuse, ta::Texture, {50, 0, 0, 255}},
        {"current is the diffuse colour on stage 0", top::SelectArg1, ta::Current, ta::Texture, {100, 50, 20, 255}},
        {"disable gives the diffuse colour", top::Disable, ta::Texture, ta::Diffuse, {100, 50, 20, 255}},
    };
    for (const Case& c : cases) {
        stage0(c.op, c.arg1, c.arg2);
        drawQuad();
        EXPECT_TRUE(near(dev.readAt(32, 32), c.expected, 1)) << c.name;
    }
}

TEST_F(GfxStages, AStageReadingAMissingTextureEndsTheBlending) {
    stage0(top::Modulate, ta::Texture, ta::Diffuse);
    dev->setTexture(0, nullptr);
    drawQuad();
    // With the texture bound the result would be 20 in each channel, and a missing texture read as
    // black would give 0. The plain diffuse colour shows that the stage was passed over.
    EXPECT_TRUE(near(dev.readAt(32, 32), Rgba{100, 50, 20, 255}, 1));
    // An operation that reads only the diffuse colour still runs without a texture.
    stage0(top::Add, ta::Diffuse, ta::Diffuse);
    drawQuad();
    // The diffuse colour added to itself: 100, 50 and 20 doubled, with nothing clamped.
    EXPECT_TRUE(near(dev.readAt(32, 32), Rgba{200, 100, 40, 255}, 1));
}

TEST_F(GfxStages, AlphaOperations) {
    // Colour comes from the diffuse argument throughout, so the texture can affect the picture
    // only through alpha.
    stage0(top::SelectArg2, ta::Texture, ta::Diffuse);
    struct Case {
        const char* name;
        std::uint32_t op, arg1, arg2;
        int alpha;
    };
    // The modulated case is 64 × 128 / 255, about 32.
    const Case cases[] = {
        {"texture alpha", top::SelectArg1, ta::Texture, ta::Diffuse, 64},
        {"diffuse alpha", top::SelectArg2, ta::Texture, ta::Diffuse, 128},
        {"modulated", top::Modulate, ta::Texture, ta::Diffuse, 32},
        {"disable keeps the alpha as it is (the diffuse alpha on stage 0)", top::Disable, ta::Texture, ta::Diffuse, 128},
    };
    for (const Case& c : cases) {
        dev->setTextureStageState(0, StageState::AlphaOp, c.op);
        dev->setTextureStageState(0, StageState::AlphaArg1, c.arg1);
        dev->setTextureStageState(0, StageState::AlphaArg2, c.arg2);
        // The colour is the white diffuse colour, so the blended red channel is the alpha.
        dev->clear(0, nullptr, clearflag::Target, 0xFF000000u, 1, 0);
        // Source alpha over the freshly cleared black gives 255 × alpha / 255 plus nothing.
        // Without the clear in each pass, the previous case's red would add to the result.
        dev->setRenderState(RenderState::AlphaBlendEnable, 1);
        dev->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        dev->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        drawQuad(0x80FFFFFFu);
        EXPECT_NEAR(dev.readAt(32, 32).r, c.alpha, 1) << c.name;
    }
}

TEST_F(GfxStages, StageOneAddsATextureAddressedByTheCameraSpaceNormal) {
    // Texels, top row first: red, green / blue, white.
    auto map = makeTexture(*dev, 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    // Stage 0 passes on the diffuse colour 10, 20, 30 unchanged, and stage 1 reads it as its
    // current colour.
    stage0(top::SelectArg2, ta::Texture, ta::Diffuse);
    dev->setTexture(1, map.get());
    dev->setTextureStageState(1, StageState::TexCoordIndex, tci::CameraSpaceNormal);
    dev->setTextureStageState(1, StageState::TextureTransformFlags, ttff::Count2);
    dev->setTextureStageState(1, StageState::ColorArg1, ta::Texture);
    dev->setTextureStageState(1, StageState::ColorArg2, ta::Current);
    dev->setTextureStageState(1, StageState::ColorOp, top::Add);
    // The member order has to match the vertex format set below: position, normal, diffuse. There
    // are no texture coordinates, so stage 1 has to generate them.
    struct V {
        float x, y, z, nx, ny, nz;
        std::uint32_t c;
    };
    struct Case {
        float nx, ny, nz;
        Rgba expected;
    };
    // Small channel values keep the sum readable: a texel channel of 255 clamps to 255, and one of
    // 0 leaves 10, 20 or 30. The normal (0.25, 0.75) picks column 0, row 1, which is blue, giving
    // 10, 20, 255. An x of 1.75 wraps to 0.75, and -0.25 does too.
    const std::uint32_t c = argb(255, 10, 20, 30);
    // (0.45, 0.1) is texel (0, 0); normalised, the normal would reach column 1.
    const Case cases[] = {{0.45f, 0.1f, -0.1f, {255, 20, 30, 255}},
                          {0.25f, 0.75f, -0.5f, {10, 20, 255, 255}},
                          {1.75f, 0.25f, -0.5f, {10, 255, 30, 255}},   // wrapped
                          {-0.25f, -0.25f, -0.5f, {255, 255, 255, 255}}};  // wrapped from below zero
    dev->setVertexShader(fvf::Xyz | fvf::Normal | fvf::Diffuse);
    for (const Case& k : cases) {
        const V quad[4] = {{-1, 1, 0.5f, k.nx, k.ny, k.nz, c}, {1, 1, 0.5f, k.nx, k.ny, k.nz, c},
                           {1, -1, 0.5f, k.nx, k.ny, k.nz, c}, {-1, -1, 0.5f, k.nx, k.ny, k.nz, c}};
        ASSERT_EQ(dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad, sizeof quad[0]), result::Ok);
        // The exact match needs the nearest texel alone, since (0.45, 0.1) is off a texel centre
        // and linear filtering would mix in neighbours.
        EXPECT_EQ(dev.readAt(32, 32), k.expected) << k.nx << "," << k.ny;
    }
    // Stage 1 switched off again: stage 0 alone.
    dev->setTextureStageState(1, StageState::ColorOp, top::Disable);
    // This normal picked the blue texel above, so blue would read 255 if stage 1 were still
    // adding; 30 shows that it is off.
    const V quad[4] = {{-1, 1, 0.5f, 0.25f, 0.75f, -1, c}, {1, 1, 0.5f, 0.25f, 0.75f, -1, c},
                       {1, -1, 0.5f, 0.25f, 0.75f, -1, c}, {-1, -1, 0.5f, 0.25f, 0.75f, -1, c}};
    dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad, sizeof quad[0]);
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{10, 20, 30, 255}));
}
