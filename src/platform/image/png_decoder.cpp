// PNG through libpng. Every colour type, bit depth and interlacing is expanded to
// 8-bit RGBA; the format comes from the colour type and the tRNS chunk. libpng
// reports errors by longjmp, so the decoding itself runs in one function whose
// C++ objects all live in the caller's frame.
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
bool readPng(png_structp png, png_infop info, PngSource* source, std::vector<std::uint8_t>* rows,
             std::vector<png_bytep>* rowPointers, DecodedImage* result) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, source, readFromMemory);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!imageSizeAcceptable(width, height)) {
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

    rows->resize(std::size_t(width) * height * 4);
    rowPointers->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        (*rowPointers)[y] = rows->data() + std::size_t(y) * width * 4;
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
    std::vector<std::uint8_t> rows;
    std::vector<png_bytep> rowPointers;
    DecodedImage result;
    bool ok = readPng(png, info, &source, &rows, &rowPointers, &result);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        return std::nullopt;
    }

    Image& image = result.image;
    image.pixels.resize(std::size_t(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint8_t* p = rows.data() + i * 4;
        image.pixels[i] = packArgb(p[3], p[0], p[1], p[2]);
    }
    return result;
}

}  // namespace platform::image
