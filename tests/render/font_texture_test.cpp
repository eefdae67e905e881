// The font texture's picture: the size rule and its message, the pen walk that
// places the characters, the texels, the mip levels and the texture coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "base/error.h"
#include "platform/image/image.h"
#include "render/font_texture.h"
#include "support/raised_text.h"

using namespace render;
using platform::font::TextExtent;

namespace {

using test_support::raisedText;

}  // namespace

TEST(FontTexture, SizeRuleAndTooBigHeights) {
    for (std::uint32_t height = 1; height <= 100; ++height) {
        std::uint32_t size = fontTextureSize(height);
        EXPECT_EQ(size, height > 40 ? 1024u : height > 20 ? 512u : 256u) << height;
        bool tooBig = (height >= 17 && height <= 20) || (height >= 33 && height <= 40) || height >= 65;
        std::string text = raisedText([&] { checkFontTextureSize(height, size); });
        EXPECT_EQ(text, tooBig ? "Font texture too big" : test_support::kNothingRaised) << height;
    }
}

TEST(FontTexture, TooBigHeightRaisesBeforeAnyFontIsMade) {
    EXPECT_EQ(raisedText([] { buildFontTextureImage("BN Cosmic Girl", 70, 0, 0); }), "Font texture too big");
}

TEST(FontTexture, PenAdvancesByWidthPlusFourAndWrapsThreeBelow) {
    // Every character 10 wide and 12 high on a 64-texel texture: pen x 1, 15, 29,
    // 43 fit (43 + 10 + 4 = 57 <= 64); 57 would pass, so the fifth goes to x 0 of
    // the row 15 below.
    auto cells = layoutGlyphCells(64, [](char32_t) { return TextExtent{10, 12}; });
    const int expected[][2] = {{2, 2}, {16, 2}, {30, 2}, {44, 2}, {1, 17}, {15, 17}, {29, 17}, {43, 17}, {1, 32}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cells[i].x, expected[i][0]) << i;
        EXPECT_EQ(cells[i].y, expected[i][1]) << i;
    }
    GlyphCoords coords = glyphCoordsOf(cells[1], 64, 64);
    EXPECT_FLOAT_EQ(coords.tu1, 16.0f / 64);
    EXPECT_FLOAT_EQ(coords.tv1, 2.0f / 64);
    EXPECT_FLOAT_EQ(coords.tu2, 27.0f / 64);
    EXPECT_FLOAT_EQ(coords.tv2, 15.0f / 64);
}

TEST(FontTexture, TexelIsWhiteWithTheGreyTopBitsAsAlpha) {
    EXPECT_EQ(fontTexel(0x00), 0x0FFF);
    EXPECT_EQ(fontTexel(0xFF), 0xFFFF);
    EXPECT_EQ(fontTexel(0x9C), 0x9FFF);
    EXPECT_EQ(fontTexel(0x0F), 0x0FFF);
}

TEST(FontTexture, BuiltAtFiftySixPoints) {
    auto image = buildFontTextureImage("BN Cosmic Girl", 56, 0, 4096);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->textureWidth, 1024u);
    EXPECT_EQ(image->textureHeight, 1024u);
    EXPECT_FLOAT_EQ(image->textureScale, 1.0f);
    EXPECT_EQ(image->fontHeight, -75);
    ASSERT_EQ(image->levels.size(), 11u);
    for (std::size_t i = 0; i < image->levels.size(); ++i) {
        std::uint32_t side = image->levelSide(i);
        EXPECT_EQ(side, 1024u >> i);
        EXPECT_EQ(image->levels[i].size(), std::size_t(side) * side);
    }
    // Every texel is white; some are opaque (inside strokes), most transparent.
    std::size_t opaque = 0;
    for (std::uint16_t texel : image->levels[0]) {
        EXPECT_EQ(texel & 0x0FFF, 0x0FFF);
        opaque += (texel >> 12) == 15;
    }
    EXPECT_GT(opaque, 1000u);
    EXPECT_LT(opaque, image->levels[0].size() / 4);

    // The space has a blank cell; 'M' has ink inside its cell; cells stay inside the texture.
    auto alphaIn = [&](const GlyphCoords& c) {
        int sum = 0;
        for (int y = int(std::lround(c.tv1 * 1024)); y < int(std::lround(c.tv2 * 1024)); ++y)
            for (int x = int(std::lround(c.tu1 * 1024)); x < int(std::lround(c.tu2 * 1024)); ++x)
                sum += image->levels[0][std::size_t(y) * 1024 + x] >> 12;
        return sum;
    };
    EXPECT_EQ(alphaIn(image->coordsOf(' ')), 0);
    EXPECT_GT(alphaIn(image->coordsOf('M')), 0);
    for (const GlyphCoords& c : image->glyphCoords) {
        EXPECT_GT(c.tu2, c.tu1);
        EXPECT_GT(c.tv2, c.tv1);
        EXPECT_LE(c.tu2, 1.0f);
        EXPECT_LE(c.tv2, 1.0f);
    }
    // The rows of cells: all characters of one row share tv1, a later row starts lower.
    EXPECT_FLOAT_EQ(image->coordsOf('!').tv1, image->coordsOf(' ').tv1);
    EXPECT_GT(image->coordsOf('~').tv1, image->coordsOf(' ').tv1);
}

TEST(FontTexture, MipLevelsAreBoxFilteredFromTheLevelAbove) {
    auto image = buildFontTextureImage("BN Cosmic Girl", 30, 0, 0);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->textureWidth, 512u);
    for (std::size_t i = 1; i < image->levels.size(); ++i) {
        std::uint32_t side = image->levelSide(i), above = image->levelSide(i - 1);
        std::vector<std::uint16_t> expected(std::size_t(side) * side);
        platform::image::SurfaceView from{const_cast<std::uint16_t*>(image->levels[i - 1].data()), above, above,
                                          above * 2, platform::image::kFormatA4R4G4B4};
        platform::image::SurfaceView to{expected.data(), side, side, side * 2, platform::image::kFormatA4R4G4B4};
        ASSERT_TRUE(platform::image::copySurfaceBoxFiltered(from, to));
        EXPECT_EQ(image->levels[i], expected) << i;
    }
    // The 1 x 1 level averages the whole texture: some ink survives.
    EXPECT_GT(image->levels.back()[0] >> 12, 0);
}

TEST(FontTexture, SmallDeviceHalvesTheTextureAndTheFont) {
    auto full = buildFontTextureImage("BN Cosmic Girl", 56, 0, 0);
    auto half = buildFontTextureImage("BN Cosmic Girl", 56, 0, 512);
    ASSERT_TRUE(full && half);
    EXPECT_EQ(half->textureWidth, 512u);
    EXPECT_EQ(half->textureHeight, 512u);
    EXPECT_FLOAT_EQ(half->textureScale, 0.5f);
    EXPECT_EQ(half->fontHeight, -37);
    ASSERT_EQ(half->levels.size(), 10u);
    // The cells are about the same fraction of the texture at half the font size.
    float fullHeight = full->coordsOf('M').tv2 - full->coordsOf('M').tv1;
    float halfHeight = half->coordsOf('M').tv2 - half->coordsOf('M').tv1;
    EXPECT_NEAR(halfHeight, fullHeight, 0.01f);
}

TEST(FontTexture, BoldFlagWidensTheCells) {
    auto normal = buildFontTextureImage("BN Cosmic Girl", 30, 0, 0);
    auto bold = buildFontTextureImage("BN Cosmic Girl", 30, kStyleBold, 0);
    ASSERT_TRUE(normal && bold);
    auto width = [](const FontTextureImage& image, char c) { return image.coordsOf(c).tu2 - image.coordsOf(c).tu1; };
    EXPECT_GE(width(*bold, 'H'), width(*normal, 'H'));
    EXPECT_GT(width(*bold, 'W') + width(*bold, 'm'), width(*normal, 'W') + width(*normal, 'm'));
}
