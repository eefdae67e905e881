// The picture half of the font texture: the printable ASCII characters of one
// font laid out in a square texture, converted to white texels whose alpha is the
// glyph's coverage, with their mip levels and each character's cell as texture
// coordinates. The font object uploads the levels into a device texture of
// format A4R4G4B4 and draws text from the cells.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/font/font.h"

namespace render {

inline constexpr const char* kFontTextureTooBigMessage = "Font texture too big";

inline constexpr char32_t kFirstGlyph = 32;   // space
inline constexpr char32_t kLastGlyph = 126;   // '~'
inline constexpr std::size_t kGlyphCount = kLastGlyph - kFirstGlyph + 1;

inline constexpr std::uint32_t kStyleBold = 1;    // bit 0 of the style flags
inline constexpr std::uint32_t kStyleItalic = 2;  // bit 1

// A character's cell in the texture as fractions: left, top, right, bottom.
struct GlyphCoords {
    float tu1 = 0, tv1 = 0, tu2 = 0, tv2 = 0;
};

// Where a character was drawn: the top-left of its cell in texels, and its extent.
struct GlyphCell {
    int x = 0, y = 0;
    platform::font::TextExtent extent;
};

// The size rule: 1024 above 40 points, 512 above 20, else 256.
std::uint32_t fontTextureSize(std::uint32_t pointHeight);

// Raises "Font texture too big" when pointHeight² × 256 exceeds size × size:
// the glyphs of such a height would not fit.
void checkFontTextureSize(std::uint32_t pointHeight, std::uint32_t size);

// The pen walk: characters 32 to 126 in order from pen (1, 1); a character whose
// cell and 4 texels of margin would pass the right edge starts a row cy + 3
// below at x 0; each character is drawn at pen + (1, 1), and the pen moves
// right by its width plus 4.
std::array<GlyphCell, kGlyphCount> layoutGlyphCells(std::uint32_t textureWidth,
                                                    const std::function<platform::font::TextExtent(char32_t)>& extentOf);

// The texture coordinates of a cell drawn at (x, y): (x / W, y / H, (x + cx + 1) / W,
// (y + cy + 1) / H), so the right and bottom edges take one blank texel more.
GlyphCoords glyphCoordsOf(const GlyphCell& cell, std::uint32_t textureWidth, std::uint32_t textureHeight);

// One texel of A4R4G4B4 from the grey level the font drew: white, with alpha
// the top four bits of the grey.
constexpr std::uint16_t fontTexel(std::uint8_t grey) { return std::uint16_t(((grey & 0xF0) << 8) | 0x0FFF); }

struct FontTextureImage {
    std::uint32_t textureWidth = 0;
    std::uint32_t textureHeight = 0;
    float textureScale = 1.0f;  // texture size used / size the rule wanted
    int fontHeight = 0;         // the height the font was created with (negative: pixels per em)
    std::array<GlyphCoords, kGlyphCount> glyphCoords{};
    // A4R4G4B4 texels of every mip level, rows top first, width × 2 bytes apart;
    // level i is max(1, size >> i) square, each box-filtered from the one above.
    std::vector<std::vector<std::uint16_t>> levels;

    std::uint32_t levelSide(std::size_t level) const {
        return std::max<std::uint32_t>(1, textureWidth >> level);
    }
    const GlyphCoords& coordsOf(char32_t character) const { return glyphCoords[character - kFirstGlyph]; }
};

// Builds the glyph texture of `faceName` at `pointHeight` points with the style
// flags, on a device whose textures may be at most `maxTextureWidth` wide (the
// texture then shrinks to that, and the font with it; 0 sets no limit). Raises "Font texture too
// big" by the size rule; nothing when no font can be created.
std::optional<FontTextureImage> buildFontTextureImage(const std::string& faceName, std::uint32_t pointHeight,
                                                      std::uint32_t styleFlags, std::uint32_t maxTextureWidth);

}  // namespace render
