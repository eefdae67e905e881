// The decoders behind decodeImage, one per file kind. Each takes the whole file
// held in memory and returns nothing for a file it cannot decode completely; none
// of them throws, crashes or hands back a partly decoded picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/image/image.h"

namespace platform::image {

// The largest side and the largest pixel count a decoder accepts: a header that
// claims more is treated as damaged rather than trusted with an allocation.
inline constexpr std::uint32_t kMaxImageSide = 16384;
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t(8192) * 8192;

inline bool imageSizeAcceptable(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

inline constexpr std::uint32_t packArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool looksLikePng(const std::uint8_t* data, std::size_t size);
bool looksLikeJpeg(const std::uint8_t* data, std::size_t size);
bool looksLikeBmp(const std::uint8_t* data, std::size_t size);
bool looksLikeTga(const std::uint8_t* data, std::size_t size);

std::optional<DecodedImage> decodePng(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decodeJpeg(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decodeBmp(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decodeTga(const std::uint8_t* data, std::size_t size);

// stb_image over a memory block, as 8-bit pixels of `channels` components
// (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA) in an Image; nothing when stb fails or
// when it had to read past the end of the block (a truncated file).
struct StbPixels {
    Image image;
    int fileChannels = 0;  // the components stb found in the file
};
std::optional<StbPixels> decodeWithStb(const std::uint8_t* data, std::size_t size);

}  // namespace platform::image
