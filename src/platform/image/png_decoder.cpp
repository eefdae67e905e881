// PNG through libpng. Every colour type, bit depth and interlacing is expanded to
// 8-bit RGBA; the format comes from the colour type and the tRNS chunk. libpng
// reports errors by longjmp, so the decoding itself runs in one function whose
// C++ objects all live in the caller's frame. The rows are decoded straight
// into the image's pixels, one buffer of width × height × 4 bytes, allocated
// only once the file is large enough to hold that many rows, and every chunk
// before the image data is checked to lie within the file before libpng
// allocates for it.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/image/image_decoders.h"

namespace platform::image {
namespace {

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) {
        png_error(png, "read past the end of the file");
    }
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// What libpng may allocate for one ancillary chunk (text, profile, palette
// of suggestions) and how many such chunks it keeps: more is a damaged file.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 1000;

// Deflate makes at most 1032 bytes of one: a file smaller than its rows'
// bytes over that ratio cannot hold them, whatever its header claims.
constexpr std::uint64_t kMostInflation = 1032;

bool fileCanHoldRows(png_structp png, png_infop info, std::size_t fileSize) {
    const std::uint64_t bitsPerPixel = std::uint64_t{png_get_channels(png, info)} * png_get_bit_depth(png, info);
    const std::uint64_t rowBytes = 1 + (std::uint64_t{png_get_image_width(png, info)} * bitsPerPixel + 7) / 8;
    return rowBytes * png_get_image_height(png, info) <= std::uint64_t{fileSize} * kMostInflation;
}

// libpng allocates an ancillary chunk's declared length before reading it,
// however far past the file's end that runs (a text chunk of 1.4 GB in a
// file of 67 bytes), and only then finds the data missing. Every chunk it
// reads whole comes before the image data: each must lie within the file.
bool chunksBeforeImageFit(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSignature = 8, kChunkFrame = 12;  // length, type, CRC
    for (std::size_t offset = kSignature; offset + kChunkFrame <= size;) {
        const std::uint64_t length = (std::uint64_t{data[offset]} << 24) | (data[offset + 1] << 16) |
                                     (data[offset + 2] << 8) | data[offset + 3];
        if (length + kChunkFrame > size - offset) return false;
        if (std::memcmp(data + offset + 4, "IDAT", 4) == 0) return true;
        offset += kChunkFrame + static_cast<std::size_t>(length);
    }
    return false;  // no image data
}

void failDecoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

std::uint32_t formatOf(int colorType, bool hasTransparency) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return hasTransparency ? kFormatA8L8 : kFormatL8;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return kFormatA8L8;
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_PALETTE: return hasTransparency ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
    default: return kFormatA8R8G8B8;
    }
}

// Everything between png_read_info and the last row; false on any libpng error.
// Every object that owns memory belongs to the caller, so the longjmp leaves nothing of ours
// half-built on this frame.
bool readPng(png_structp png, png_infop info, PngSource* source, std::vector<png_bytep>* rowPointers,
             DecodedImage* result) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, source, readFromMemory);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxAncillaryChunks);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!imageSizeAcceptable(width, height) || !fileCanHoldRows(png, info, source->size)) {
        return false;
    }
    png_set_expand(png);  // palette to RGB, low bit depths to 8, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) {
        return false;
    }

    // Each pixel's four bytes, R G B A, land in its own 32-bit word, repacked once the rows are in.
    std::vector<std::uint32_t>& pixels = result->image.pixels;
    pixels.resize(std::size_t(width) * height);
    rowPointers->resize(height);
    auto* bytes = reinterpret_cast<png_bytep>(pixels.data());
    for (png_uint_32 y = 0; y < height; ++y) {
        (*rowPointers)[y] = bytes + std::size_t(y) * width * 4;
    }
    png_read_image(png, rowPointers->data());
    // The end chunk is not required: a file whose image data is complete is accepted.

    result->format = formatOf(colorType, hasTransparency);
    result->image.width = width;
    result->image.height = height;
    return true;
}

}  // namespace

bool looksLikePng(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

std::optional<DecodedImage> decodePng(const std::uint8_t* data, std::size_t size) {
    if (!looksLikePng(data, size) || !chunksBeforeImageFit(data, size)) {
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failDecoding, ignoreWarning);
    if (png == nullptr) {
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    PngSource source{data, size, 0};
    std::vector<png_bytep> rowPointers;
    DecodedImage result;
    bool ok = readPng(png, info, &source, &rowPointers, &result);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        return std::nullopt;
    }

    for (std::uint32_t& pixel : result.image.pixels) {
        std::uint8_t p[4];
        std::memcpy(p, &pixel, sizeof p);
        pixel = packArgb(p[3], p[0], p[1], p[2]);
    }
    return result;
}

}  // namespace platform::image
