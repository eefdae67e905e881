// The text renderer: the one font object of the device. It holds the glyph
// texture (the printable ASCII characters of one font, built once by
// font_texture.h's layout and uploaded as A4R4G4B4 with its mip levels), a
// dynamic vertex buffer of 300 vertices and two state blocks, and the text
// state the script sets: cursor, colour and scale.
//
// Each character is drawn as a quad of pre-transformed vertices in screen
// pixels, alpha blended, 50 characters to a draw call. Positions and sizes are
// fractions of the drawable area it is given, so a script looks the same in
// every display mode.
//
// Life cycle: constructed and buildTexture with the device; createBuffers after
// creation and after every reset, releaseBuffers before a reset; the texture is
// managed and survives resets; releaseTexture before the device goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_constants.h"
#include "render/drawable_area.h"
#include "render/font_texture.h"

namespace platform::gfx {
class Texture;
class VertexBuffer;
}  // namespace platform::gfx

namespace render {

inline constexpr const char* kShowFontFace = "BN Cosmic Girl";
inline constexpr std::uint32_t kShowFontHeight = 56;

inline constexpr std::uint32_t kTextVertexFormat = 0x144;  // XYZRHW | DIFFUSE | TEX1
inline constexpr std::uint32_t kTextVertexBytes = 28;
inline constexpr std::uint32_t kTextBufferVertices = 300;  // 50 characters of six vertices
inline constexpr std::uint32_t kDefaultTextColor = 0xFF00FF00;  // opaque green
inline constexpr float kDefaultTextScale = 0.05f;
inline constexpr float kPrintfDepth = 0.9f;

// The glyph texture's side on a device whose textures are at most
// maxTextureWidth wide: the size rule's, or the limit when that is smaller, with
// scale = side / the rule's size (the font is made smaller by the same factor).
// Raises "Font texture too big" by the size rule.
struct FontTextureSide {
    std::uint32_t side = 0;
    float scale = 1.0f;
};
FontTextureSide fontTextureSideOn(std::uint32_t pointHeight, std::uint32_t maxTextureWidth);

// One vertex of a character quad: screen pixels, depth, rhw, colour, texture coordinates.
struct TextVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(TextVertex) == kTextVertexBytes);

class FontTexture {
public:
    // Copies the face (at most 79 characters), height and style flags (bit 0
    // bold, bit 1 italic); cursor 0, 0; colour opaque green; scale 0.05, 0.05.
    // The device and the area (which follows the device's resets) outlive it.
    FontTexture(platform::gfx::Device& device, const DrawableArea& area, const char* faceName,
                std::uint32_t pointHeight, std::uint32_t styleFlags);
    ~FontTexture();
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;

    // Builds the glyph texture and the characters' cells on the device, from the
    // picture `prepared` when one of the device's size is given. Raises "Font
    // texture too big" by the size rule. A texture the device refuses, or no font
    // at all, is a failure result (the text then draws nothing).
    platform::gfx::Result buildTexture(std::optional<FontTextureImage> prepared = std::nullopt);
    // The vertex buffer and the two state blocks; after creation and every reset.
    platform::gfx::Result createBuffers();
    // Before a reset; safe to call again.
    void releaseBuffers();
    // Releases the texture.
    void releaseTexture();

    // Draws at the cursor with the text colour and scale, depth 0.9, and moves
    // the cursor past the text; a newline goes one line down to lineStartX.
    platform::gfx::Result drawText(const char* text);
    // Draws at (x, y), fractions of the drawable area, with its own depth, scale
    // and colour; the cursor is untouched.
    platform::gfx::Result drawTextAt(float x, float y, float z, float sx, float sy, std::uint32_t color,
                                     const char* text);

    void setTextPos(float x, float y);
    // Each component clamped to 0..1 (not a number counts as 0), times 255, truncated.
    void setTextColor(float r, float g, float b, float a);
    void setTextColor(std::uint32_t packed) { textColor = packed; }
    void setTextScale(float sx, float sy);

    platform::gfx::Device& device() const { return device_; }
    platform::gfx::Texture* texture() const { return texture_.get(); }
    platform::gfx::VertexBuffer* vertexBuffer() const { return vertexBuffer_.get(); }
    const GlyphCoords& coordsOf(unsigned char character) const { return glyphCoords[character - kFirstGlyph]; }

    // --- fields --------------------------------------------------------------

    std::string faceName;
    std::uint32_t pointHeight = 0;
    std::uint32_t styleFlags = 0;
    std::uint32_t textureWidth = 0, textureHeight = 0;
    float textureScale = 1.0f;  // texture size used / size wanted
    std::array<GlyphCoords, kGlyphCount> glyphCoords{};
    platform::gfx::StateBlockHandle savedStateBlock = 0;  // the device's settings, captured before drawing
    platform::gfx::StateBlockHandle drawStateBlock = 0;   // the settings text draws with
    std::uint32_t textColor = kDefaultTextColor;
    float cursorX = 0, cursorY = 0;  // pixels: top-left of the next printf character's cell
    float scaleX = kDefaultTextScale, scaleY = kDefaultTextScale;  // parts of the screen height
    float lineStartX = 0;            // pixels: where a newline returns to

private:
    struct Pen {
        float x, y;
    };
    // The routine both draws share; returns the pen where the text ended.
    platform::gfx::Result drawRun(Pen& pen, float lineStart, float sx, float sy, std::uint32_t color, float z,
                                  const char* text);
    void recordDrawStates();
    void flushBatch(std::uint32_t triangles);

    platform::gfx::Device& device_;
    const DrawableArea& area_;
    std::unique_ptr<platform::gfx::Texture> texture_;
    std::unique_ptr<platform::gfx::VertexBuffer> vertexBuffer_;
};

}  // namespace render
