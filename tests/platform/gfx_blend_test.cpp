// Alpha blending of a drawn colour with the back buffer, in the factor pairs the
// player uses and the device's default one.
#include "gfx_fixture.h"

using namespace gfxtest;

TEST_F(GfxTest, BlendFactorPairs) {
    struct Case {
        const char* name;
        std::uint32_t src, dst;
        std::uint32_t background, color;
        Rgba expected;
    };
    // Sums are capped at 255: 200 + 100 gives 255 in the saturating row. The expected alpha is 255
    // throughout, even where the drawn colour has alpha 10, so the factors must not show in the
    // alpha read back.
    const Case cases[] = {
        // 255·128/255 and 200·127/255
        {"source alpha over", blend::SrcAlpha, blend::InvSrcAlpha, argb(255, 0, 0, 200), argb(128, 255, 0, 0), {128, 0, 100, 255}},
        {"one plus one", blend::One, blend::One, argb(255, 100, 50, 0), argb(255, 100, 100, 100), {200, 150, 100, 255}},
        {"sums saturate", blend::One, blend::One, argb(255, 200, 50, 0), argb(255, 100, 100, 100), {255, 150, 100, 255}},
        // src·(1 − src) + dst: 128·127/255 + 10
        {"inverse source colour plus one", blend::InvSrcColor, blend::One, argb(255, 10, 10, 10), argb(255, 128, 0, 255), {74, 10, 10, 255}},
        {"one and zero, the device's default pair, replace", blend::One, blend::Zero, argb(255, 0, 0, 200), argb(10, 255, 0, 0), {255, 0, 0, 255}},
    };
    dev->setRenderState(RenderState::AlphaBlendEnable, 1);
    for (const Case& c : cases) {
        // Each case starts from its own background; otherwise it would blend with the colour left
        // by the case before.
        dev->clear(0, nullptr, clearflag::Target, c.background, 1, 0);
        dev->setRenderState(RenderState::SrcBlend, c.src);
        dev->setRenderState(RenderState::DestBlend, c.dst);
        fillScreen(*dev, c.color);
        // The tolerance of 1 absorbs rounding: 128·127/255 + 10 is 73.75, which may be read back
        // as 73 or 74.
        EXPECT_TRUE(near(dev.readAt(32, 32), c.expected, 1)) << c.name;
    }
}

// Blending is not switched on here, so the test relies on the device starting with it off. One
// plus one would keep the background's blue at 200; the expected blue of 0 shows that the factors
// were ignored.
TEST_F(GfxTest, BlendingOffReplacesWhateverTheFactors) {
    dev->clear(0, nullptr, clearflag::Target, argb(255, 0, 0, 200), 1, 0);
    dev->setRenderState(RenderState::SrcBlend, blend::One);
    dev->setRenderState(RenderState::DestBlend, blend::One);
    fillScreen(*dev, argb(10, 255, 0, 0));
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{255, 0, 0, 255}));
}

TEST_F(GfxTest, BlendSubtractModeOfMaterials) {
    // Stage 0 subtracts the diffuse colour from the texel, then the result is
    // blended as src·(1 − src) + dst.
    auto t = makeTexture(*dev, 1, 1, {argb(255, 200, 100, 0)});
    dev->setTexture(0, t.get());
    dev->setTextureStageState(0, StageState::ColorOp, top::Subtract);
    // The order of the arguments matters, as the second is taken from the first. Swapped, red
    // would be 72 − 200, which is cut to 0, and the background's 20 would remain.
    dev->setTextureStageState(0, StageState::ColorArg1, ta::Texture);
    dev->setTextureStageState(0, StageState::ColorArg2, ta::Diffuse);
    dev->setRenderState(RenderState::AlphaBlendEnable, 1);
    dev->setRenderState(RenderState::SrcBlend, blend::InvSrcColor);
    dev->setRenderState(RenderState::DestBlend, blend::One);
    dev->clear(0, nullptr, clearflag::Target, argb(255, 20, 20, 20), 1, 0);
    // Chosen so that the stage gives 200 − 72 = 128 in red and 100 − 100 = 0 in green. All four
    // corners carry it, so the colour is the same across the quad.
    const std::uint32_t d = argb(255, 72, 100, 0);
    const ColorTexVertex quad[4] = {{-1, 1, 0.5f, d, 0, 0}, {1, 1, 0.5f, d, 1, 0}, {1, -1, 0.5f, d, 1, 1}, {-1, -1, 0.5f, d, 0, 1}};
    drawFan(*dev, quad, 4);
    // 128·127/255 + 20 = 84; 0 + 20; 0 + 20
    EXPECT_TRUE(near(dev.readAt(32, 32), Rgba{84, 20, 20, 255}, 1));
}
