// Building the font texture's picture on the CPU: the font is rendered once into
// a grey bitmap of the texture's size, converted to A4R4G4B4, and the mip levels
// are box-filtered from it (not rendered again).
#include "render/font_texture.h"

#include <algorithm>

#include "base/error.h"
#include "platform/image/image.h"

namespace render {

namespace font = platform::font;

std::uint32_t fontTextureSize(std::uint32_t pointHeight) {
    if (pointHeight > 40) return 1024;
    if (pointHeight > 20) return 512;
    return 256;
}

// Together with fontTextureSize this accepts heights up to 16, 21 to 32 and 41 to 64 points. For
// example 16 gives 65536 against 256 × 256 and passes, while 17 gives 73984 and raises.
void checkFontTextureSize(std::uint32_t pointHeight, std::uint32_t size) {
    // Both products are widened to 64 bits first, since a height of 4096 would already wrap a
    // 32-bit one to 0.
    if (std::uint64_t(pointHeight) * pointHeight * 256 > std::uint64_t(size) * size) {
        base::raiseError(kFontTextureTooBigMessage);
    }
}

std::array<GlyphCell, kGlyphCount> layoutGlyphCells(std::uint32_t textureWidth,
                                                    const std::function<font::TextExtent(char32_t)>& extentOf) {
    std::array<GlyphCell, kGlyphCount> cells{};
    long x = 1, y = 1;
    for (char32_t c = kFirstGlyph; c <= kLastGlyph; ++c) {
        font::TextExtent extent = extentOf(c);
        // With 10-texel-wide characters in a 256 texture, the pen steps 14 from 1 and 18
        // characters fit. The 19th would need 253 + 14, so it starts the next row. The drop uses
        // the height of the character that starts the new row, not the tallest of the row above.
        if (x + extent.cx + 4 > long(textureWidth)) {
            y += extent.cy + 3;
            x = 0;
        }
        cells[c - kFirstGlyph] = GlyphCell{int(x + 1), int(y + 1), extent};
        x += extent.cx + 4;
    }
    return cells;
}

GlyphCoords glyphCoordsOf(const GlyphCell& cell, std::uint32_t textureWidth, std::uint32_t textureHeight) {
    float w = float(textureWidth), h = float(textureHeight);
    return GlyphCoords{float(cell.x) / w, float(cell.y) / h, float(cell.x + cell.extent.cx + 1) / w,
                       float(cell.y + cell.extent.cy + 1) / h};
}

namespace {

// Pixel order is kept, so the texels stay row by row as in the bitmap; grey 0x80 becomes 0x8FFF.
std::vector<std::uint16_t> toTexels(const font::GreyBitmap& bitmap) {
    std::vector<std::uint16_t> texels(bitmap.pixels.size());
    std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), texels.begin(), fontTexel);
    return texels;
}

// Level 0 must already be in image.levels, as each pass reads the level pushed just before it.
void filterMipLevels(FontTextureImage& image) {
    const std::uint32_t count = platform::image::mipLevelCount(image.textureWidth, image.textureHeight);
    for (std::uint32_t i = 1; i < count; ++i) {
        std::uint32_t aboveSide = image.levelSide(i - 1), side = image.levelSide(i);
        std::vector<std::uint16_t> level(std::size_t(side) * side);
        platform::image::SurfaceView above{image.levels[i - 1].data(), aboveSide, aboveSide, aboveSide * 2,
                                           platform::image::kFormatA4R4G4B4};
        platform::image::SurfaceView below{level.data(), side, side, side * 2, platform::image::kFormatA4R4G4B4};
        platform::image::copySurfaceBoxFiltered(above, below);
        image.levels.push_back(std::move(level));
    }
}

}  // namespace

// The frame loop runs this on a worker thread while the device is being made, so it must keep to
// its arguments and local objects and touch no device.
std::optional<FontTextureImage> buildFontTextureImage(const std::string& faceName, std::uint32_t pointHeight,
                                                      std::uint32_t styleFlags, std::uint32_t maxTextureWidth) {
    FontTextureImage image;
    const std::uint32_t wanted = fontTextureSize(pointHeight);
    // Checked against the wanted size, before the device's limit, so whether a height is accepted
    // does not depend on the device.
    checkFontTextureSize(pointHeight, wanted);
    image.textureWidth = image.textureHeight = wanted;
    if (maxTextureWidth > 0 && maxTextureWidth < wanted) {
        image.textureWidth = image.textureHeight = maxTextureWidth;
        image.textureScale = float(maxTextureWidth) / float(wanted);
    }

    // The font shrinks through the dpi: a limit of 256 where 512 was wanted halves it, and the
    // point height stays as asked.
    const int dpi = int(float(font::kScreenDpi) * image.textureScale);
    image.fontHeight = font::pointsToLogicalHeight(pointHeight, dpi);
    font::FontRequest request{faceName, image.fontHeight,
                              (styleFlags & kStyleBold) ? font::kWeightBold : font::kWeightNormal,
                              (styleFlags & kStyleItalic) != 0};
    auto glyphFont = font::Font::create(request);
    if (!glyphFont) {
        return std::nullopt;
    }

    font::GreyBitmap bitmap(image.textureWidth, image.textureHeight);
    // Extents come from the already shrunken font, so the cells match what is drawn below.
    auto cells = layoutGlyphCells(image.textureWidth, [&](char32_t c) { return glyphFont->characterExtent(c); });
    for (char32_t c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const GlyphCell& cell = cells[c - kFirstGlyph];
        glyphFont->drawCharacter(bitmap, cell.x, cell.y, c);
        image.glyphCoords[c - kFirstGlyph] = glyphCoordsOf(cell, image.textureWidth, image.textureHeight);
    }
    image.levels.push_back(toTexels(bitmap));
    filterMipLevels(image);
    return image;
}

}  // namespace render
