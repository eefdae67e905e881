// Textures: each format a show loads as sampled, a mip chain chosen by size,
// the mip-level states, and writes through a lock.
#include <cmath>
#include <cstring>

#include "gfx_fixture.h"
#include "platform/gfx/texture_format.h"

using namespace gfxtest;

namespace {

class GfxTextures : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        dev->setTextureStageState(0, StageState::ColorOp, top::SelectArg1);
        dev->setTextureStageState(0, StageState::ColorArg1, ta::Texture);
        dev->setTextureStageState(0, StageState::AlphaOp, top::SelectArg1);
        dev->setTextureStageState(0, StageState::AlphaArg1, ta::Texture);
    }

    // A pre-transformed quad of `size` pixels at the top-left showing the whole texture.
    void drawSized(float size) {
        struct V {
            float x, y, z, rhw;
            std::uint32_t c;
            float u, v;
        };
        const std::uint32_t c = 0xFFFFFFFFu;
        const V quad[4] = {{-0.5f, -0.5f, 0.5f, 1, c, 0, 0}, {size - 0.5f, -0.5f, 0.5f, 1, c, 1, 0},
                           {size - 0.5f, size - 0.5f, 0.5f, 1, c, 1, 1}, {-0.5f, size - 0.5f, 0.5f, 1, c, 0, 1}};
        dev->setVertexShader(fvf::XyzRhw | fvf::Diffuse | fvf::Tex1);
        ASSERT_EQ(dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad, sizeof quad[0]), result::Ok);
    }

    // The texel of a 1 × 1 texture as sampled: colour, then alpha (white blended
    // with it onto black).
    std::pair<Rgba, int> sample(Format format, const void* texel) {
        auto t = dev->createTexture(1, 1, 1, 0, format, Pool::Managed);
        EXPECT_NE(t, nullptr);
        if (!t) return {};
        EXPECT_EQ(t->uploadLevel(0, texel, bytesPerPixel(format)), result::Ok);
        dev->setTexture(0, t.get());
        fillScreenTextured();
        const Rgba colour = dev.readAt(32, 32);
        dev->clear(0, nullptr, clearflag::Target, 0xFF000000u, 1, 0);
        dev->setTextureStageState(0, StageState::ColorOp, top::SelectArg2);
        dev->setRenderState(RenderState::AlphaBlendEnable, 1);
        dev->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        dev->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        fillScreenTextured();
        const int alpha = dev.readAt(32, 32).r;
        dev->setRenderState(RenderState::AlphaBlendEnable, 0);
        dev->setTextureStageState(0, StageState::ColorOp, top::SelectArg1);
        dev->setTexture(0, nullptr);
        return {colour, alpha};
    }

    void fillScreenTextured() {
        const std::uint32_t c = 0xFFFFFFFFu;
        const ColorTexVertex quad[4] = {{-1, 1, 0.5f, c, 0, 0}, {1, 1, 0.5f, c, 1, 0}, {1, -1, 0.5f, c, 1, 1}, {-1, -1, 0.5f, c, 0, 1}};
        drawFan(*dev, quad, 4);
    }
};

}  // namespace

TEST_F(GfxTextures, EachFormatSamplesItsTexel) {
    struct Case {
        const char* name;
        Format format;
        std::uint32_t bits;  // the texel, little-endian in its bytes
        Rgba colour;
        int alpha;
    };
    const Case cases[] = {
        {"A8R8G8B8", Format::A8R8G8B8, 0x80112233u, {0x11, 0x22, 0x33, 255}, 0x80},
        {"X8R8G8B8 ignores its fourth byte", Format::X8R8G8B8, 0x00112233u, {0x11, 0x22, 0x33, 255}, 255},
        {"A1R5G5B5", Format::A1R5G5B5, 0x7C00u, {255, 0, 0, 255}, 0},
        {"X1R5G5B5", Format::X1R5G5B5, 0x03E0u, {0, 255, 0, 255}, 255},
        {"A4R4G4B4", Format::A4R4G4B4, 0x8F0Fu, {255, 0, 255, 255}, 0x88},
        {"L8", Format::L8, 0x7Fu, {0x7F, 0x7F, 0x7F, 255}, 255},
        {"A8L8", Format::A8L8, 0x40C0u, {0xC0, 0xC0, 0xC0, 255}, 0x40},
    };
    for (const Case& c : cases) {
        const auto [colour, alpha] = sample(c.format, &c.bits);
        EXPECT_TRUE(near(colour, c.colour, 1)) << c.name;
        EXPECT_NEAR(alpha, c.alpha, 1) << c.name;
    }
}

// Where GL cannot read a format (WebGL), its texels are converted to R, G, B,
// A bytes first; they must be what the device samples from the format itself.
TEST(TexelConversion, EachFormatBecomesTheBytesItSamplesAs) {
    struct Case {
        const char* name;
        Format format;
        std::uint32_t bits;  // the texel, little-endian in its bytes
        std::uint8_t rgba[4];
    };
    const Case cases[] = {
        {"A8R8G8B8", Format::A8R8G8B8, 0x80112233u, {0x11, 0x22, 0x33, 0x80}},
        {"X8R8G8B8 ignores its fourth byte", Format::X8R8G8B8, 0x00112233u, {0x11, 0x22, 0x33, 255}},
        {"A1R5G5B5 without alpha", Format::A1R5G5B5, 0x7C00u, {255, 0, 0, 0}},
        {"A1R5G5B5 with alpha", Format::A1R5G5B5, 0x8010u, {0, 0, 0x84, 255}},
        {"X1R5G5B5", Format::X1R5G5B5, 0x03E0u, {0, 255, 0, 255}},
        {"A4R4G4B4", Format::A4R4G4B4, 0x8F0Fu, {255, 0, 255, 0x88}},
        {"L8", Format::L8, 0x7Fu, {0x7F, 0x7F, 0x7F, 255}},
        {"A8L8", Format::A8L8, 0x40C0u, {0xC0, 0xC0, 0xC0, 0x40}},
    };
    for (const Case& c : cases) {
        const std::uint32_t size = bytesPerPixel(c.format);
        std::uint8_t texels[8] = {};  // two texels alike
        std::memcpy(texels, &c.bits, size);
        std::memcpy(texels + size, &c.bits, size);
        std::uint8_t rgba[8] = {};
        toRgba8(c.format, texels, 2, rgba);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(rgba[i], c.rgba[i % 4]) << c.name << ", byte " << i;
    }
}

TEST_F(GfxTextures, TheMipLevelFollowsTheSizeOnScreen) {
    const std::uint32_t colours[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
    auto t = dev->createTexture(16, 16, 0, 0, Format::A8R8G8B8, Pool::Managed);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->levelCount(), 5u);
    for (std::uint32_t level = 0; level < 5; ++level) {
        const std::uint32_t side = t->width(level);
        ASSERT_EQ(side, 16u >> level);
        std::vector<std::uint32_t> texels(side * side, colours[level]);
        ASSERT_EQ(t->uploadLevel(level, texels.data(), side * 4), result::Ok);
    }
    dev->setTexture(0, t.get());
    dev->setTextureStageState(0, StageState::MinFilter, texf::Point);
    dev->setTextureStageState(0, StageState::MagFilter, texf::Point);
    dev->setTextureStageState(0, StageState::MipFilter, texf::Linear);  // at whole levels: that level alone
    struct Case {
        float size;
        std::uint32_t level;
    };
    for (const Case& c : {Case{16, 0}, Case{8, 1}, Case{4, 2}, Case{2, 3}}) {
        dev->clear(0, nullptr, clearflag::Target, 0xFF000000u, 1, 0);
        drawSized(c.size);
        const Rgba want{int((colours[c.level] >> 16) & 0xFF), int((colours[c.level] >> 8) & 0xFF),
                        int(colours[c.level] & 0xFF), 255};
        EXPECT_EQ(dev.readAt(0, 0), want) << "quad of " << c.size << " pixels";
    }
    // The most detailed level allowed, and a bias of one level (a float in the state's bits).
    dev->setTextureStageState(0, StageState::MaxMipLevel, 2);
    drawSized(16);
    EXPECT_EQ(dev.readAt(0, 0), (Rgba{0, 0, 255, 255}));
    dev->setTextureStageState(0, StageState::MaxMipLevel, 0);
    const float bias = 1.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &bias, 4);
    dev->setTextureStageState(0, StageState::MipmapLodBias, bits);
    drawSized(16);
    EXPECT_EQ(dev.readAt(0, 0), (Rgba{0, 255, 0, 255}));
    // Without a mip filter only level 0 is used.
    dev->setTextureStageState(0, StageState::MipFilter, texf::None);
    drawSized(4);
    EXPECT_EQ(dev.readAt(0, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(GfxTextures, WritesThroughALockReachTheScreen) {
    auto t = makeTexture(*dev, 2, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u});
    dev->setTexture(0, t.get());
    fillScreenTextured();
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{255, 0, 0, 255}));
    LockedRect locked;
    ASSERT_EQ(t->lockRect(0, locked), result::Ok);
    EXPECT_EQ(locked.pitch, 8);
    for (int y = 0; y < 2; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
        row[0] = row[1] = 0xFF00FF00u;
    }
    EXPECT_EQ(t->lockRect(0, locked), result::InvalidCall);  // one lock at a time
    ASSERT_EQ(t->unlockRect(0), result::Ok);
    fillScreenTextured();
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 255, 0, 255}));
}

TEST_F(GfxTextures, SizesNeedNotBePowersOfTwoAndBadRequestsGetNothing) {
    auto t = dev->createTexture(5, 3, 0, 0, Format::X8R8G8B8, Pool::Managed);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->levelCount(), 3u);  // 5×3, 2×1, 1×1
    EXPECT_EQ(t->width(1), 2u);
    EXPECT_EQ(t->height(1), 1u);
    EXPECT_EQ(t->width(2), 1u);
    EXPECT_EQ(dev->createTexture(0, 4, 1, 0, Format::A8R8G8B8, Pool::Managed), nullptr);
    EXPECT_EQ(dev->createTexture(4, 4, 1, 0, Format::D16, Pool::Managed), nullptr);
    EXPECT_EQ(dev->createTexture(4, 4, 1, 0, Format::R5G6B5, Pool::Managed), nullptr);  // a back-buffer format only
    EXPECT_EQ(dev->createTexture(dev->caps().maxTextureWidth + 1, 4, 1, 0, Format::A8R8G8B8, Pool::Managed), nullptr);
}

TEST_F(GfxTextures, CoordinatesPastTheEdgeWrap) {
    // Texels: red, green. Coordinates 0..2 across the screen.
    auto t = makeTexture(*dev, 2, 1, {0xFFFF0000u, 0xFF00FF00u});
    dev->setTexture(0, t.get());
    const std::uint32_t c = 0xFFFFFFFFu;
    const ColorTexVertex quad[4] = {{-1, 1, 0.5f, c, 0, 0}, {1, 1, 0.5f, c, 2, 0}, {1, -1, 0.5f, c, 2, 1}, {-1, -1, 0.5f, c, 0, 1}};
    drawFan(*dev, quad, 4);
    dev.read();
    EXPECT_EQ(dev.at(40, 32), (Rgba{255, 0, 0, 255}));  // u 1.25: wrapped to red
    EXPECT_EQ(dev.at(56, 32), (Rgba{0, 255, 0, 255}));
}

// The filters the render layer sets: linear (stage 0) and anisotropic (stage 1,
// at an anisotropy of 1) blend the two nearest texels, point takes the nearest.
// Across the screen u runs 0..1 over a black and a white texel, from the centre
// of pixel 0: pixel 24 sits at u 24 / 64, a quarter of the way from the black
// texel's centre to the white one's.
TEST_F(GfxTextures, LinearAndAnisotropicFiltersBlendNeighboursAndPointTakesTheNearest) {
    auto t = makeTexture(*dev, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
    dev->setTexture(0, t.get());
    struct Case {
        const char* name;
        std::uint32_t filter;
        int grey;
    };
    const int blended = int(std::lround(255 * (2 * 24.0 / 64 - 0.5)));
    for (const Case& c : {Case{"point", texf::Point, 0}, Case{"linear", texf::Linear, blended},
                          Case{"anisotropic", texf::Anisotropic, blended}}) {
        dev->setTextureStageState(0, StageState::MagFilter, c.filter);
        dev->setTextureStageState(0, StageState::MinFilter, c.filter);
        fillScreenTextured();
        EXPECT_TRUE(near(dev.readAt(24, 32), Rgba{c.grey, c.grey, c.grey, 255}, 2)) << c.name;
    }
}

// The mip filter the render layer sets: linear between the two nearest levels.
// A quad of 8 / sqrt(2) pixels shows an 8 × 8 texture at level 0.5.
TEST_F(GfxTextures, ALinearMipFilterMixesTheTwoNearestLevels) {
    auto t = dev->createTexture(8, 8, 2, 0, Format::A8R8G8B8, Pool::Managed);
    ASSERT_NE(t, nullptr);
    const std::vector<std::uint32_t> red(64, 0xFFFF0000u), blue(16, 0xFF0000FFu);
    ASSERT_EQ(t->uploadLevel(0, red.data(), 8 * 4), result::Ok);
    ASSERT_EQ(t->uploadLevel(1, blue.data(), 4 * 4), result::Ok);
    dev->setTexture(0, t.get());
    dev->setTextureStageState(0, StageState::MinFilter, texf::Linear);
    dev->setTextureStageState(0, StageState::MagFilter, texf::Linear);
    dev->setTextureStageState(0, StageState::MipFilter, texf::Linear);
    drawSized(8 / std::sqrt(2.0f));
    const Rgba mixed = dev.readAt(1, 1);
    EXPECT_NEAR(mixed.r, 128, 16);
    EXPECT_NEAR(mixed.b, 128, 16);
    EXPECT_NEAR(mixed.r + mixed.b, 255, 2);
}
