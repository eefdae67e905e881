// TGA files. stb_image reads the 8, 24 and 32-bit kinds; the 15 and 16-bit true
// colour kinds are read here, because stb drops their alpha bit. The format
// follows the kind: 15-bit X1R5G5B5, 16-bit A1R5G5B5, 24-bit and colour-mapped
// X8R8G8B8, 32-bit A8R8G8B8, grey L8, grey with alpha A8L8.
#include <algorithm>
#include <vector>

#include "platform/image/byte_fields.h"
#include "platform/image/image_decoders.h"

namespace platform::image {
namespace {

constexpr std::size_t kHeaderSize = 18;

enum TgaType : std::uint8_t {
    kColourMapped = 1,
    kTrueColour = 2,
    kGrey = 3,
    kColourMappedRle = 9,
    kTrueColourRle = 10,
    kGreyRle = 11,
};

struct TgaHeader {
    std::uint32_t idLength;
    std::uint32_t colourMapType;
    std::uint32_t type;
    std::uint32_t colourMapLength;
    std::uint32_t colourMapDepth;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t depth;
    std::uint32_t descriptor;  // bit 5: rows top first; bit 4: columns right to left
};

// Needs kHeaderSize bytes, which looksLikeTga checks first. The colour map's first index (bytes 3
// and 4) and the image origin (bytes 8 to 11) are skipped.
TgaHeader readHeader(const std::uint8_t* data) {
    return TgaHeader{data[0], data[1], data[2], readU16(data + 5), data[7], readU16(data + 12), readU16(data + 14),
                     data[16], data[17]};
}

bool isRunLength(std::uint32_t type) { return type >= kColourMappedRle; }
// A run-length type is its raw type plus 8, so 10 becomes 2. Unknown values fall through to types
// that no case accepts: 12 becomes 4, and 8 stays 8.
std::uint32_t baseType(std::uint32_t type) { return isRunLength(type) ? type - 8 : type; }

std::uint32_t widenFive(std::uint32_t v) { return (v << 3) | (v >> 2); }

// With alphaBit the top bit selects alpha 0 or 255; without it the bit is ignored and the pixel is
// opaque. So 0x7C00 is full red with alpha 0 in a 16-bit file and opaque red in a 15-bit one.
std::uint32_t fiveBitToArgb(std::uint32_t v, bool alphaBit) {
    std::uint32_t alpha = alphaBit ? ((v & 0x8000) ? 0xFF : 0x00) : 0xFF;
    return packArgb(alpha, widenFive((v >> 10) & 31), widenFive((v >> 5) & 31), widenFive(v & 31));
}

// The 15 and 16-bit true-colour kinds, raw or run-length coded. False when the
// pixel data ends early.
std::optional<DecodedImage> decodeFiveBit(const TgaHeader& header, const std::uint8_t* data, std::size_t size) {
    // The pixels follow the ID field and the colour map, which a true-colour file may carry
    // without using. Map entries take whole bytes: 256 entries of 15 bits occupy 256 * 2 = 512
    // bytes. The sum may lie beyond the file; the checks in the loop catch that.
    std::size_t at = kHeaderSize + header.idLength +
                     (header.colourMapType ? std::size_t(header.colourMapLength) * ((header.colourMapDepth + 7) / 8) : 0);
    const std::size_t count = std::size_t(header.width) * header.height;
    const bool alphaBit = header.depth == 16;
    std::vector<std::uint32_t> stored(count);
    std::size_t filled = 0;
    while (filled < count) {
        // Raw data goes through the same loop as a series of literal runs of one pixel.
        std::size_t run = 1;
        bool repeat = false;
        if (isRunLength(header.type)) {
            if (at >= size) {
                return std::nullopt;
            }
            // The low seven bits hold the length minus one and the top bit marks a repeat: 0x83 is
            // one stored pixel used four times, 0x03 is four stored pixels.
            run = std::size_t(data[at] & 0x7F) + 1;
            repeat = (data[at] & 0x80) != 0;
            ++at;
        }
        // A packet may cross the end of a row, but one reaching past the image is cut here, so
        // `stored` cannot be overrun.
        run = std::min(run, count - filled);
        for (std::size_t i = 0; i < run; ++i) {
            if (at + 2 > size) {
                return std::nullopt;
            }
            stored[filled++] = fiveBitToArgb(readU16(data + at), alphaBit);
            // A repeated pixel is read from the same place each time, and the position moves on
            // only after the last copy. A literal run moves on after every pixel.
            if (!repeat || i + 1 == run) {
                at += 2;
            }
        }
    }
    DecodedImage result;
    result.format = alphaBit ? kFormatA1R5G5B5 : kFormatX1R5G5B5;
    result.image.width = header.width;
    result.image.height = header.height;
    result.image.pixels.resize(count);
    const bool topFirst = (header.descriptor & 0x20) != 0;
    const bool rightToLeft = (header.descriptor & 0x10) != 0;
    for (std::uint32_t y = 0; y < header.height; ++y) {
        // The result has its top row first. Without the descriptor bit the file starts at the
        // bottom, so in an image 4 rows high, row 0 comes from stored row 3.
        std::uint32_t storedRow = topFirst ? y : header.height - 1 - y;
        for (std::uint32_t x = 0; x < header.width; ++x) {
            std::uint32_t storedColumn = rightToLeft ? header.width - 1 - x : x;
            result.image.pixels[std::size_t(y) * header.width + x] =
                stored[std::size_t(storedRow) * header.width + storedColumn];
        }
    }
    return result;
}

// Depth alone decides for true colour, because decodeTga sends the 15 and 16-bit kinds to
// decodeFiveBit. For grey, two channels in the file mean that alpha is stored beside it.
std::uint32_t formatOfStbKind(const TgaHeader& header, int fileChannels) {
    switch (baseType(header.type)) {
    case kColourMapped: return kFormatX8R8G8B8;
    case kGrey: return fileChannels == 2 ? kFormatA8L8 : kFormatL8;
    default: return header.depth == 32 ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
    }
}

}  // namespace

// TGA has no signature: the header must describe a kind this layer reads.
bool looksLikeTga(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) {
        return false;
    }
    TgaHeader header = readHeader(data);
    // A zero side is refused here, so the decoders below work on at least one pixel.
    if (header.colourMapType > 1 || header.width == 0 || header.height == 0) {
        return false;
    }
    switch (baseType(header.type)) {
    case kColourMapped:
        return header.colourMapType == 1 && (header.depth == 8 || header.depth == 16) &&
               (header.colourMapDepth == 15 || header.colourMapDepth == 16 || header.colourMapDepth == 24 ||
                header.colourMapDepth == 32);
    case kTrueColour:
        return header.depth == 15 || header.depth == 16 || header.depth == 24 || header.depth == 32;
    case kGrey: return header.depth == 8 || header.depth == 16;
    default: return false;
    }
}

std::optional<DecodedImage> decodeTga(const std::uint8_t* data, std::size_t size) {
    if (!looksLikeTga(data, size)) {
        return std::nullopt;
    }
    TgaHeader header = readHeader(data);
    // Checked before decoding, because decodeFiveBit allocates its buffers from the header's size
    // alone.
    if (!imageSizeAcceptable(header.width, header.height)) {
        return std::nullopt;
    }
    if (baseType(header.type) == kTrueColour && (header.depth == 15 || header.depth == 16)) {
        return decodeFiveBit(header, data, size);
    }
    auto pixels = decodeWithStb(data, size);
    // stb detects the file type by itself, so its result is accepted only if the size agrees with
    // the header read here.
    if (!pixels || pixels->image.width != header.width || pixels->image.height != header.height) {
        return std::nullopt;
    }
    DecodedImage result;
    result.format = formatOfStbKind(header, pixels->fileChannels);
    result.image = std::move(pixels->image);
    // Pixels of a format without alpha must be opaque. A colour map with 32-bit entries can supply
    // other alpha values, yet its format is X8R8G8B8.
    if (!formatHasAlpha(result.format) && result.format != kFormatA8L8) {
        for (std::uint32_t& pixel : result.image.pixels) {
            pixel |= 0xFF000000u;
        }
    }
    return result;
}

}  // namespace platform::image
