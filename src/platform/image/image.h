// Decoding image files held in memory into textures, the box filter that builds
// their mip chains, and the surface copy that resizes one surface into another.
//
// Pixel layout of an Image (what the graphics device uploads):
//   - one std::uint32_t per pixel, value 0xAARRGGBB (alpha in the top byte, blue in
//     the lowest); on a little-endian host the bytes in memory are B, G, R, A, which
//     is GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV;
//   - rows top first, no padding: pixel (x, y) is pixels[y * width + x];
//   - whatever the format, the pixel is full 8-bit ARGB: formats without alpha
//     (X8R8G8B8, X1R5G5B5, L8) have alpha 0xFF; grey formats (L8, A8L8) have
//     R = G = B = the grey level; 5-bit channels are widened to 8 bits as
//     (v << 3) | (v >> 2); the one alpha bit of A1R5G5B5 becomes 0x00 or 0xFF.
//   The format says what the device keeps (and so what precision survives);
//   every level of the mip chain uses the same layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/image_format.h"

namespace platform::image {

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, 0xAARRGGBB, rows top first

    std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// A decoded image file ready to become a texture.
struct DecodedTexture {
    std::uint32_t format = kFormatUnknown;  // the Format the device should create
    bool hasAlpha = false;                  // formatHasAlpha(format)
    std::vector<Image> levels;              // the full mip chain; levels[0] is the image itself
};

// Decodes a PNG, JPEG (baseline or progressive, grey or colour), BMP or TGA file
// held in memory, at the size the image has, and picks the texture format from the
// kind of image (see decodeImage). Returns nothing for a damaged, truncated or
// unknown file; nothing is left half-decoded.
std::optional<DecodedTexture> decodeTexture(const std::uint8_t* data, std::size_t size);

// The top level only: the image and its format.
struct DecodedImage {
    Image image;
    std::uint32_t format = kFormatUnknown;
};
std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size);

// Number of levels of a full mip chain: each level halves each side (rounding
// down, never below 1) until the 1 x 1 level.
std::uint32_t mipLevelCount(std::uint32_t width, std::uint32_t height);

// The full chain of `top`, level 0 a copy of it, each next level box-filtered
// from the one above.
std::vector<Image> buildMipChain(const Image& top);

// Resizes `source` into `target` (whose width and height are set and non-zero)
// with an area-weighted box filter: each target pixel is the average of the source
// area it covers, partial pixels weighted by the part covered. Channels are
// averaged independently and rounded to nearest.
void boxFilterCopy(const Image& source, Image& target);

// A locked surface: `pitch` bytes between the starts of two rows.
struct SurfaceView {
    void* bits = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pitch = 0;
    std::uint32_t format = kFormatUnknown;
};

// The surface copy: the whole of `source` into the whole of `target`, box-filtered
// to the target's size and converted to its format. Both formats must be among
// those formatBytesPerTexel knows (21, 22, 23, 24, 25, 26, 28, 30, 50, 51).
// At equal sizes it is a plain format conversion (each target texel is its one
// source texel). Returns false, touching nothing, for an unknown format or an
// empty surface.
bool copySurfaceBoxFiltered(const SurfaceView& source, const SurfaceView& target);

// Which channels a written PNG keeps: an RGB file decodes without alpha, so a
// texture made from it is opaque.
enum class PngChannels { Rgba, Rgb };

// Writes `height` rows of `width` RGBA pixels (4 bytes each, R first), rows top
// first, `pitch` bytes apart, as an 8-bit RGBA (or, dropping each alpha byte,
// RGB) PNG file at `path`. Returns false when the file cannot be created or written.
bool writePng(const std::string& path, const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
              std::size_t pitch, PngChannels channels = PngChannels::Rgba);

}  // namespace platform::image
