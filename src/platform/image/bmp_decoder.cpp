// BMP files. Uncompressed and bit-field files go through stb_image; run-length
// coded ones (RLE8, RLE4), which stb does not read, are decoded here. Every BMP is
// X8R8G8B8 except a 32-bit one with a non-zero alpha byte somewhere, which is
// A8R8G8B8.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/image/byte_fields.h"
#include "platform/image/image_decoders.h"

namespace platform::image {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top first
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t paletteColours = 0;
};

std::optional<BmpHeader> readHeader(const std::uint8_t* data, std::size_t size) {
    if (!looksLikeBmp(data, size)) return std::nullopt;  // called directly, not only after the sniffing
    BmpHeader header;
    header.pixelOffset = readU32(data + 10);
    header.headerSize = readU32(data + 14);
    if (header.headerSize == 12) {
        header.width = std::int32_t(readU16(data + 18));
        header.height = std::int32_t(readU16(data + 20));
        header.bitsPerPixel = readU16(data + 24);
        return header;
    }
    if (header.headerSize < 40 || size < kFileHeaderSize + 40) {
        return std::nullopt;
    }
    header.width = readI32(data + 18);
    header.height = readI32(data + 22);
    header.bitsPerPixel = readU16(data + 28);
    header.compression = readU32(data + 30);
    header.paletteColours = readU32(data + 46);
    return header;
}

// Whether any stored alpha byte is non-zero. For bit-field files stb hands the
// stored alpha through. For uncompressed 32-bit files stb turns all-zero alpha
// bytes into opaque ones, so an all-opaque result is told apart by the first
// stored alpha byte: zero there means stb replaced them.
bool hasStoredAlpha(const Image& image, const BmpHeader& header, const std::uint8_t* data, std::size_t size) {
    if (header.compression != kCompressionRgb) {
        for (std::uint32_t pixel : image.pixels) {
            if ((pixel >> 24) != 0) {
                return true;
            }
        }
        return false;
    }
    for (std::uint32_t pixel : image.pixels) {
        if ((pixel >> 24) != 0xFF) {
            return true;
        }
    }
    std::size_t firstAlpha = std::size_t(header.pixelOffset) + 3;
    return firstAlpha < size && data[firstAlpha] != 0;
}

// The colours of a palette image: 4 bytes (blue, green, red, unused) each.
std::optional<std::vector<std::uint32_t>> readPalette(const BmpHeader& header, const std::uint8_t* data,
                                                      std::size_t size) {
    std::uint32_t count = header.paletteColours != 0 ? header.paletteColours : (1u << header.bitsPerPixel);
    if (count > 256) {
        return std::nullopt;
    }
    std::size_t start = kFileHeaderSize + header.headerSize;
    if (start + std::size_t(count) * 4 > size) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> palette(256, packArgb(0xFF, 0, 0, 0));
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + start + std::size_t(i) * 4;
        palette[i] = packArgb(0xFF, p[2], p[1], p[0]);
    }
    return palette;
}

// Run-length coded palette indices, bottom row first, into `indices` (row 0 the
// bottom). Pixels the codes skip keep index 0; pixels beyond the image are
// dropped. False when the data ends before the end-of-bitmap code.
bool expandRunLengths(const BmpHeader& header, const std::uint8_t* data, std::size_t size,
                      std::vector<std::uint8_t>& indices) {
    const std::uint32_t width = std::uint32_t(header.width);
    const std::uint32_t height = std::uint32_t(header.height);
    const bool fourBit = header.compression == kCompressionRle4;
    std::size_t at = header.pixelOffset;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    auto put = [&](std::uint8_t index) {
        if (x < width && y < height) {
            indices[std::size_t(y) * width + x] = index;
        }
        ++x;
    };
    while (at + 2 <= size) {
        std::uint8_t count = data[at];
        std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count; ++i) {
                put(fourBit ? std::uint8_t((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // move right and up
            if (at + 2 > size) {
                return false;
            }
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {  // `value` literal pixels, padded to a 16-bit boundary
            std::size_t bytes = fourBit ? (std::size_t(value) + 1) / 2 : value;
            if (at + bytes > size) {
                return false;
            }
            for (std::uint32_t i = 0; i < value; ++i) {
                put(fourBit ? std::uint8_t((i & 1) ? (data[at + i / 2] & 0x0F) : (data[at + i / 2] >> 4))
                            : data[at + i]);
            }
            at += bytes + (bytes & 1);
        }
    }
    return false;
}

std::optional<DecodedImage> decodeRunLengths(const BmpHeader& header, const std::uint8_t* data, std::size_t size) {
    if ((header.compression == kCompressionRle8 && header.bitsPerPixel != 8) ||
        (header.compression == kCompressionRle4 && header.bitsPerPixel != 4) || header.height < 0 ||
        !imageSizeAcceptable(std::uint64_t(std::max(header.width, 0)), std::uint64_t(header.height))) {
        return std::nullopt;
    }
    auto palette = readPalette(header, data, size);
    if (!palette) {
        return std::nullopt;
    }
    const std::uint32_t width = std::uint32_t(header.width);
    const std::uint32_t height = std::uint32_t(header.height);
    std::vector<std::uint8_t> indices(std::size_t(width) * height, 0);
    if (!expandRunLengths(header, data, size, indices)) {
        return std::nullopt;
    }
    DecodedImage result;
    result.format = kFormatX8R8G8B8;
    result.image.width = width;
    result.image.height = height;
    result.image.pixels.resize(indices.size());
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* source = indices.data() + std::size_t(height - 1 - row) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            result.image.pixels[std::size_t(row) * width + x] = (*palette)[source[x]];
        }
    }
    return result;
}

}  // namespace

bool looksLikeBmp(const std::uint8_t* data, std::size_t size) {
    return size >= kFileHeaderSize + 12 && data[0] == 'B' && data[1] == 'M';
}

std::optional<DecodedImage> decodeBmp(const std::uint8_t* data, std::size_t size) {
    auto header = readHeader(data, size);
    if (!header) {
        return std::nullopt;
    }
    if (header->compression == kCompressionRle8 || header->compression == kCompressionRle4) {
        return decodeRunLengths(*header, data, size);
    }
    // Checked before stb allocates for what the header claims.
    std::uint64_t width = std::uint64_t(std::abs(std::int64_t(header->width)));
    std::uint64_t height = std::uint64_t(std::abs(std::int64_t(header->height)));
    if (!imageSizeAcceptable(width, height)) {
        return std::nullopt;
    }
    auto pixels = decodeWithStb(data, size);
    if (!pixels || pixels->image.width != width || pixels->image.height != height) {
        return std::nullopt;
    }
    DecodedImage result;
    result.image = std::move(pixels->image);
    bool alpha = header->bitsPerPixel == 32 && pixels->fileChannels == 4 &&
                 hasStoredAlpha(result.image, *header, data, size);
    result.format = alpha ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
    if (!alpha) {
        for (std::uint32_t& pixel : result.image.pixels) {
            pixel |= 0xFF000000u;
        }
    }
    return result;
}

}  // namespace platform::image
