// Writing 8-bit RGBA or RGB PNG files, for frame capture and generated textures. libpng reports errors by
// longjmp; the writing runs in one function that owns no C++ objects.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "platform/image/image.h"

namespace platform::image {
namespace {

void failWriting(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

bool writeRows(png_structp png, png_infop info, std::FILE* file, const std::uint8_t* rgba, std::uint32_t width,
               std::uint32_t height, std::size_t pitch, PngChannels channels) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    const bool opaque = channels == PngChannels::Rgb;
    png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);  // capture runs every frame: favour speed
    png_write_info(png, info);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the rows keep their fourth byte: drop it
    for (std::uint32_t y = 0; y < height; ++y) {
        png_write_row(png, rgba + std::size_t(y) * pitch);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
              std::size_t pitch, PngChannels channels) {
    if (rgba == nullptr || width == 0 || height == 0 || pitch < std::size_t(width) * 4) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failWriting, ignoreWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr && writeRows(png, info, file, rgba, width, height, pitch, channels);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        std::remove(path.c_str());
    }
    return ok;
}

}  // namespace platform::image
