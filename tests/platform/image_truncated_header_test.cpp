// Each decoder called on its own with a file cut short inside its header
// declines it without reading past the end (found by fuzz/fuzz_bmp: an empty
// file read the BMP header's fields; an ASan build shows such a read).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/image/image_decoders.h"

namespace {

using namespace platform::image;

using Decoder = std::optional<DecodedImage> (*)(const std::uint8_t*, std::size_t);

struct Kind {
    const char* name;
    Decoder decoder;
    std::vector<std::uint8_t> start;  // the file's first bytes; the rest of the header is zero
};

TEST(ImageDecoders, DeclineAFileCutShortInItsHeader) {
    const Kind kinds[] = {{"png", decodePng, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
                          {"jpeg", decodeJpeg, {0xFF, 0xD8, 0xFF, 0xE0}},
                          {"bmp", decodeBmp, {'B', 'M'}},
                          {"tga", decodeTga, {0, 0, 2}}};
    for (const Kind& kind : kinds)
        for (std::size_t size = 0; size < 26; ++size) {
            std::vector<std::uint8_t> file(kind.start);
            file.resize(size);
            // Exactly `size` bytes on the heap, so a read past them is one an ASan build reports.
            std::vector<std::uint8_t> exact(file.begin(), file.end());
            EXPECT_FALSE(kind.decoder(exact.data(), exact.size())) << kind.name << " of " << size << " bytes";
        }
}

}  // namespace
