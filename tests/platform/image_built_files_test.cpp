// Image kinds that the real test files lack, built byte by byte: 15 and 16-bit
// TGA, and 32-bit BMP files whose alpha bytes decide the format.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/image/image.h"

using namespace platform::image;

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A 2 x 2 true-colour TGA of `depth` 15 or 16, rows stored top first when
// `topFirst`, the pixels given top row first.
std::vector<std::uint8_t> fiveBitTga(int depth, bool runLength, bool topFirst, const std::uint16_t (&pixels)[4]) {
    std::vector<std::uint8_t> file = {0, 0, std::uint8_t(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(file, 2);
    put16(file, 2);
    file.push_back(std::uint8_t(depth));
    file.push_back(std::uint8_t((topFirst ? 0x20 : 0) | (depth == 16 ? 1 : 0)));
    int order[4] = {0, 1, 2, 3};
    if (!topFirst) {
        order[0] = 2, order[1] = 3, order[2] = 0, order[3] = 1;
    }
    if (runLength) {
        // Row one as a repeat packet when its two pixels are equal, else raw.
        for (int row = 0; row < 2; ++row) {
            std::uint16_t first = pixels[order[row * 2]], second = pixels[order[row * 2 + 1]];
            if (first == second) {
                file.push_back(0x81);
                put16(file, first);
            } else {
                file.push_back(0x01);
                put16(file, first);
                put16(file, second);
            }
        }
    } else {
        for (int i : order) put16(file, pixels[i]);
    }
    return file;
}

// A 32-bit uncompressed 1 x 2 BMP with the given stored pixels (B, G, R, A bytes).
std::vector<std::uint8_t> bmp32(std::uint32_t bottom, std::uint32_t top) {
    std::vector<std::uint8_t> file = {'B', 'M'};
    put32(file, 14 + 40 + 8);
    put32(file, 0);
    put32(file, 14 + 40);
    put32(file, 40);
    put32(file, 1);   // width
    put32(file, 2);   // height: bottom row first
    put16(file, 1);   // planes
    put16(file, 32);  // bits per pixel
    put32(file, 0);   // uncompressed
    for (int i = 0; i < 5; ++i) put32(file, 0);
    put32(file, bottom);
    put32(file, top);
    return file;
}

}  // namespace

TEST(ImageBuiltFiles, FiveBitTgaKindsAndTheirAlphaBit) {
    // Top row: opaque pure red, transparent pure green; bottom row: two opaque blues.
    const std::uint16_t pixels[4] = {0x8000 | (31 << 10), 31 << 5, 0x8000 | 31, 0x8000 | 31};
    struct Case {
        int depth;
        bool runLength;
        bool topFirst;
        std::uint32_t format;
        std::uint32_t expected[4];
    };
    const Case cases[] = {
        {16, false, true, kFormatA1R5G5B5, {0xFFFF0000u, 0x0000FF00u, 0xFF0000FFu, 0xFF0000FFu}},
        {16, true, false, kFormatA1R5G5B5, {0xFFFF0000u, 0x0000FF00u, 0xFF0000FFu, 0xFF0000FFu}},
        {15, false, false, kFormatX1R5G5B5, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF0000FFu}},
        {15, true, true, kFormatX1R5G5B5, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF0000FFu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " rle " << c.runLength << " top " << c.topFirst);
        auto file = fiveBitTga(c.depth, c.runLength, c.topFirst, pixels);
        auto texture = decodeTexture(file.data(), file.size());
        ASSERT_TRUE(texture.has_value());
        EXPECT_EQ(texture->format, c.format);
        EXPECT_EQ(texture->hasAlpha, c.depth == 16);
        ASSERT_EQ(texture->levels[0].pixels.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(texture->levels[0].pixels[i], c.expected[i]) << i;
        file.pop_back();  // one byte short of the last pixel
        EXPECT_FALSE(decodeTexture(file.data(), file.size()).has_value());
    }
}

TEST(ImageBuiltFiles, ThirtyTwoBitBmpIsAlphaOnlyWhenAnAlphaByteIsSet) {
    struct Case {
        std::uint32_t bottom, top;
        std::uint32_t format;
        std::uint32_t topPixel;
    };
    const Case cases[] = {
        {0x00102030u, 0x00405060u, kFormatX8R8G8B8, 0xFF405060u},  // every alpha byte 0: opaque
        {0xFF102030u, 0xFF405060u, kFormatA8R8G8B8, 0xFF405060u},  // all set: alpha format, opaque
        {0x00102030u, 0x80405060u, kFormatA8R8G8B8, 0x80405060u},  // one set: alpha kept
    };
    for (const Case& c : cases) {
        auto file = bmp32(c.bottom, c.top);
        auto texture = decodeTexture(file.data(), file.size());
        ASSERT_TRUE(texture.has_value());
        EXPECT_EQ(texture->format, c.format);
        EXPECT_EQ(texture->hasAlpha, c.format == kFormatA8R8G8B8);
        EXPECT_EQ(texture->levels[0].at(0, 0), c.topPixel);
    }
}
