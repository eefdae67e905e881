// Text rasterised on the CPU: a font is chosen by face name, height and weight,
// measured one character at a time, and drawn white on black into a grey bitmap
// (the font texture turns each grey level into a texel).
//
// A negative height asks for that many pixels per em (the character height), a
// positive one for that cell height (ascent plus descent), zero for a default of
// 16 pixels per em.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::font {

inline constexpr int kScreenDpi = 96;  // the pixels per logical inch of the screen context
inline constexpr int kWeightNormal = 400;
inline constexpr int kWeightBold = 700;

// number × numerator / denominator in 64 bits, rounded half away from zero; -1
// when the denominator is 0.
int mulDiv(int number, int numerator, int denominator);

// The font height (negative: pixels per em) for a size in points on a context of
// `dpi` pixels per inch: −mulDiv(points, dpi, 72).
int pointsToLogicalHeight(std::uint32_t points, int dpi);

struct FontRequest {
    std::string faceName;
    int height = 0;
    int weight = kWeightNormal;  // 700 and above is bold
    bool italic = false;
};

// The size of a piece of text: advance width and cell height, in pixels.
struct TextExtent {
    int cx = 0;
    int cy = 0;
};

// A grey picture, rows top first, one byte per pixel: 0 background, 255 text.
struct GreyBitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;

    GreyBitmap() = default;
    GreyBitmap(std::uint32_t w, std::uint32_t h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {}
    std::uint8_t at(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

class Font {
public:
    // Finds the face through fontconfig: the named face when installed, else the
    // substitute fontconfig prefers for that name, at the requested weight and
    // slant (made bold or slanted by the rasteriser when the face has no such
    // style). Nothing when no face can be found or loaded at all.
    static std::unique_ptr<Font> create(const FontRequest& request);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& familyName() const;  // the family actually used
    bool isSubstitute() const;              // the requested face was not installed
    int pixelsPerEm() const;
    int ascent() const;   // pixels from the cell top to the baseline
    int descent() const;  // pixels from the baseline to the cell bottom
    int cellHeight() const { return ascent() + descent(); }
    int weight() const;
    bool italic() const;

    // One character's extent: its advance and the cell height.
    TextExtent characterExtent(char32_t character) const;
    // Of a string: the advances summed, the cell height.
    TextExtent textExtent(std::string_view text) const;

    // One character drawn with its cell's top-left corner at (x, y):
    // the cell (advance × cell height) is filled with the background, then the
    // anti-aliased glyph is blended in white. Whatever falls outside the bitmap is
    // clipped. Returns the character's extent.
    TextExtent drawCharacter(GreyBitmap& target, int x, int y, char32_t character) const;
    // Character after character from (x, y); returns the extent of the whole text.
    TextExtent drawText(GreyBitmap& target, int x, int y, std::string_view text) const;

    struct Impl;

private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::font
