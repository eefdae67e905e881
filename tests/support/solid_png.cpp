/*
 * Fills a pixel buffer with one colour and writes it as a PNG, reporting a failed write to the
 * running test.
 */
#include "support/solid_png.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/image/image.h"

namespace test_support {

bool writeSolidPng(const std::string& path, int w, int h, std::uint32_t argb) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Reorders the packed colour into the bytes R, G, B, A: 0x80FF4000 becomes FF 40 00 80.
        rgba[i] = static_cast<std::uint8_t>(argb >> 16);
        rgba[i + 1] = static_cast<std::uint8_t>(argb >> 8);
        rgba[i + 2] = static_cast<std::uint8_t>(argb);
        rgba[i + 3] = static_cast<std::uint8_t>(argb >> 24);
    }
    const bool written = platform::image::writePng(path, rgba.data(), static_cast<std::uint32_t>(w),
                                                   static_cast<std::uint32_t>(h), static_cast<std::size_t>(w) * 4);
    // ADD_FAILURE does not end the test, so the caller still gets the result and can stop.
    if (!written) ADD_FAILURE() << "cannot write " << path;
    return written;
}

}  // namespace test_support
