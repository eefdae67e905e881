// JPEG through libjpeg: baseline, progressive and arithmetic-coded files, grey,
// colour and CMYK. libjpeg reports fatal errors by calling error_exit, which
// longjmps back here; warnings that mean the picture is incomplete (the file ends
// early, a data segment is cut short) are treated as failures too, because
// libjpeg would otherwise fill the missing part with grey.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <vector>

#include "platform/image/image_decoders.h"

namespace platform::image {
namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool incomplete;
};

void failDecoding(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::longjmp(errors->jump, 1);
}

void noteWarning(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (level < 0) {
        int code = errors->manager.msg_code;
        if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
            errors->incomplete = true;
        }
    }
}

// Adobe applications store CMYK inverted (0 = full ink), which is what every CMYK
// JPEG in practice holds; without ink correction this is the plain product.
std::uint32_t cmykToArgb(const std::uint8_t* p) {
    std::uint32_t k = p[3];
    return packArgb(0xFF, p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
}

std::uint32_t sampleToArgb(const std::uint8_t* p, int components) {
    switch (components) {
    case 1: return packArgb(0xFF, p[0], p[0], p[0]);
    case 4: return cmykToArgb(p);
    default: return packArgb(0xFF, p[0], p[1], p[2]);
    }
}

// From jpeg_read_header to the last scanline; false on a fatal error or an
// incomplete picture. The C++ objects it fills belong to the caller.
bool readJpeg(jpeg_decompress_struct* cinfo, JpegErrors* errors, const std::uint8_t* data, std::size_t size,
              std::vector<std::uint8_t>* row, DecodedImage* result) {
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = grey ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_RGB);
    if (!imageSizeAcceptable(cinfo->image_width, cinfo->image_height)) {
        return false;
    }
    jpeg_start_decompress(cinfo);
    int components = cinfo->output_components;
    std::uint32_t width = cinfo->output_width;
    std::uint32_t height = cinfo->output_height;
    if (!imageSizeAcceptable(width, height)) {
        return false;
    }

    Image& image = result->image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * height);
    row->resize(std::size_t(width) * components);
    while (cinfo->output_scanline < height) {
        std::uint32_t y = cinfo->output_scanline;
        JSAMPROW rows[1] = {row->data()};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1 || errors->incomplete) {
            return false;
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            image.pixels[std::size_t(y) * width + x] = sampleToArgb(row->data() + std::size_t(x) * components, components);
        }
    }
    jpeg_finish_decompress(cinfo);
    if (errors->incomplete) {
        return false;
    }
    result->format = grey ? kFormatL8 : kFormatX8R8G8B8;
    return true;
}

}  // namespace

bool looksLikeJpeg(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::optional<DecodedImage> decodeJpeg(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failDecoding;
    errors.manager.emit_message = noteWarning;
    errors.incomplete = false;
    jpeg_create_decompress(&cinfo);

    std::vector<std::uint8_t> row;
    DecodedImage result;
    bool ok = readJpeg(&cinfo, &errors, data, size, &row, &result);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        return std::nullopt;
    }
    return result;
}

}  // namespace platform::image
