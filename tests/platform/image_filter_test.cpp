// The box filter, the mip chains built with it, and the surface copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/image/image.h"

using namespace platform::image;

namespace {

// Pixels are produced row by row from the top, the order Image stores them in. The plain function
// pointer accepts only lambdas without captures, so a pattern can depend on nothing but x and y.
Image filled(std::uint32_t width, std::uint32_t height, std::uint32_t (*pixel)(std::uint32_t x, std::uint32_t y)) {
    Image image;
    image.width = width;
    image.height = height;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) image.pixels.push_back(pixel(x, y));
    return image;
}

}  // namespace

// Each side is halved rounding down and stops at 1 while the other goes on: 8 x 2, 4 x 1, 2 x 1, 1
// x 1. The lists include level 0, so their length is also what mipLevelCount must return.
TEST(ImageFilter, MipChainSizesHalveDownToOne) {
    struct Case {
        std::uint32_t width, height;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    };
    const Case cases[] = {
        {1, 1, {{1, 1}}},
        {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {227, 149, {{227, 149}, {113, 74}, {56, 37}, {28, 18}, {14, 9}, {7, 4}, {3, 2}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(mipLevelCount(c.width, c.height), c.sizes.size());
        auto levels = buildMipChain(filled(c.width, c.height, [](std::uint32_t, std::uint32_t) { return 0xFF808080u; }));
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << i;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << i;
            EXPECT_EQ(levels[i].pixels.size(), std::size_t(levels[i].width) * levels[i].height);
            EXPECT_EQ(levels[i].at(0, 0), 0xFF808080u);  // a flat picture stays flat
        }
    }
}

TEST(ImageFilter, HalvingAveragesTwoByTwoBlocksPerChannel) {
    // 2 x 2: alpha 0, 255, 255, 255; red 0, 100, 200, 250 -> alpha 191.25, red 137.5.
    Image top;
    top.width = top.height = 2;
    // The first pixel is fully transparent, yet its red 0 counts as much as the others. Weighting
    // colour by alpha would give (100 + 200 + 250) / 3 = 183 instead of 138.
    top.pixels = {0x00000000u, 0xFF640000u, 0xFFC80010u, 0xFFFA0020u};
    auto levels = buildMipChain(top);
    ASSERT_EQ(levels.size(), 2u);
    // Level 0 must be the source itself, unfiltered.
    EXPECT_EQ(levels[0].pixels, top.pixels);
    EXPECT_EQ(levels[1].at(0, 0), 0xBF8A000Cu);  // 191, 138 (137.5 rounded up), 0, 12
}

TEST(ImageFilter, HalvingAWholePictureAveragesEveryBlockWithItsOwnPixels) {
    // Every pixel different, so a block read from the wrong row or column shows.
    const Image source = filled(64, 48, [](std::uint32_t x, std::uint32_t y) {
        // Unsigned products wrap modulo 2^32 by definition, so the pattern looks random but is the
        // same on each run and platform.
        const std::uint32_t v = (x * 2654435761u) ^ (y * 40503u + 0x9E3779B9u);
        return v * 2246822519u;
    });
    Image half;
    half.width = 32;
    half.height = 24;
    // The target carries only its size; its pixel vector is still empty and is filled by the copy.
    boxFilterCopy(source, half);
    for (std::uint32_t y = 0; y < half.height; ++y)
        for (std::uint32_t x = 0; x < half.width; ++x) {
            std::uint32_t expected = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                double sum = 0;
                // k walks the block: k % 2 picks the column and k / 2 the row, so k = 3 reads (2x
                // + 1, 2y + 1).
                for (std::uint32_t k = 0; k < 4; ++k)
                    sum += (source.at(2 * x + k % 2, 2 * y + k / 2) >> shift) & 0xFF;
                // A sum of four bytes divided by 4 is exact in double, so adding 0.5 and cutting
                // the fraction rounds halves up without error: 550 gives 137.5 and then 138.
                expected |= std::uint32_t(sum / 4 + 0.5) << shift;
            }
            ASSERT_EQ(half.at(x, y), expected) << x << ", " << y;
        }
}

TEST(ImageFilter, OddSizesWeighEachSourcePixelByItsShare) {
    // 3 x 1 into 1 x 1: the plain average; 3 x 1 into 2 x 1: the middle pixel is
    // shared half and half.
    Image source;
    source.width = 3;
    source.height = 1;
    source.pixels = {0xFF000000u, 0xFF000090u, 0xFF0000F0u};
    Image one;
    one.width = one.height = 1;
    boxFilterCopy(source, one);
    EXPECT_EQ(one.at(0, 0), 0xFF000080u);  // (0 + 144 + 240) / 3 = 128
    Image two;
    two.width = 2;
    two.height = 1;
    // Each target pixel spans 3 / 2 = 1.5 source pixels: the first from 0 to 1.5, the second from
    // 1.5 to 3. The sums are divided by that span, not by the number of pixels touched.
    boxFilterCopy(source, two);
    EXPECT_EQ(two.at(0, 0), 0xFF000030u);  // (0 * 1 + 144 * 0.5) / 1.5 = 48
    EXPECT_EQ(two.at(1, 0), 0xFF0000D0u);  // (144 * 0.5 + 240) / 1.5 = 208
}

// When enlarging, each target pixel covers half a source column and a third of the row. None
// crosses the border between the two columns, so the colours must stay pure, with no grey in
// between.
TEST(ImageFilter, CopyCanEnlargeAndKeepsStripes) {
    Image source = filled(2, 1, [](std::uint32_t x, std::uint32_t) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    Image target;
    target.width = 4;
    target.height = 3;
    boxFilterCopy(source, target);
    for (std::uint32_t y = 0; y < 3; ++y) {
        EXPECT_EQ(target.at(0, y), 0xFF000000u);
        EXPECT_EQ(target.at(1, y), 0xFF000000u);
        EXPECT_EQ(target.at(2, y), 0xFFFFFFFFu);
        EXPECT_EQ(target.at(3, y), 0xFFFFFFFFu);
    }
}

TEST(ImageFilter, SurfaceCopyFiltersSixteenBitAlphaTexels) {
    // A 4 x 2 A4R4G4B4 surface (pitch padded) whose alpha steps 0, 15 per column
    // pair: halved to 2 x 1, each texel averages two alpha-0 and two alpha-15
    // texels -> alpha 7.5 widened 127.5, narrowed back to 8.
    std::vector<std::uint16_t> source(2 * 6, 0xBEEF);
    // The rows are 6 texels apart but only 4 are used; the other two keep 0xBEEF. A copy that
    // stepped by width instead of pitch would mix this padding into the second row and miss the
    // expected result.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) source[y * 6 + x] = (x % 2) ? 0xFFFF : 0x0FFF;
    std::vector<std::uint16_t> target(2, 0);
    // The pitch is in bytes: 6 texels of 2 bytes make 12 here, and 2 texels make 4 for the target.
    SurfaceView from{source.data(), 4, 2, 12, kFormatA4R4G4B4};
    SurfaceView to{target.data(), 2, 1, 4, kFormatA4R4G4B4};
    ASSERT_TRUE(copySurfaceBoxFiltered(from, to));
    EXPECT_EQ(target[0], 0x8FFF);
    EXPECT_EQ(target[1], 0x8FFF);
}

TEST(ImageFilter, SurfaceCopyConvertsBetweenFormats) {
    // 2 x 2 L8 into 1 x 1 X8R8G8B8: the grey average as an opaque colour.
    std::uint8_t grey[4] = {0, 100, 200, 100};
    std::uint32_t colour = 0;
    SurfaceView from{grey, 2, 2, 2, kFormatL8};
    // The target format has no alpha, and its unused top byte is expected to be written as 0xFF.
    // The 0 it starts with would show a byte left untouched.
    SurfaceView to{&colour, 1, 1, 4, kFormatX8R8G8B8};
    ASSERT_TRUE(copySurfaceBoxFiltered(from, to));
    EXPECT_EQ(colour, 0xFF646464u);  // (0 + 100 + 200 + 100) / 4 = 100
}

// The three refusals are a format number that is not known (77), a target of width 0, and a source
// pitch of 2 bytes where one 32-bit pixel needs 4.
TEST(ImageFilter, SurfaceCopyRefusesUnknownFormatsAndEmptySurfaces) {
    std::uint32_t a = 0x12345678u, b = 0xCAFEBABEu;
    EXPECT_FALSE(copySurfaceBoxFiltered({&a, 1, 1, 4, 77}, {&b, 1, 1, 4, kFormatA8R8G8B8}));
    EXPECT_FALSE(copySurfaceBoxFiltered({&a, 1, 1, 4, kFormatA8R8G8B8}, {&b, 0, 1, 4, kFormatA8R8G8B8}));
    EXPECT_FALSE(copySurfaceBoxFiltered({&a, 1, 1, 2, kFormatA8R8G8B8}, {&b, 1, 1, 4, kFormatA8R8G8B8}));
    // A refused copy must leave the target untouched, so the checks have to come before the first
    // write.
    EXPECT_EQ(b, 0xCAFEBABEu);
}
