// The PNG decoder's bounds on what a file may claim: rows more than the
// file's bytes could inflate to, or a chunk longer than the rest of the
// file, are declined before anything is allocated for them, and the largest
// image the loader takes, 8192 x 8192, still loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image_test_files.h"
#include "platform/image/image.h"
#include "platform/image/image_decoders.h"
#include "support/temp_folder.h"

using namespace platform::image;

namespace {

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::uint8_t bytes[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    putBig32(out, std::uint32_t(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32Of(out.data() + start, out.size() - start));
}

// A PNG whose header claims width x height pixels of a colour type and bit
// depth, followed by `data` bytes of image data (zeros) and the end.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                                      std::uint8_t colorType, std::size_t data) {
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, width);
    putBig32(header, height);
    header.insert(header.end(), {depth, colorType, 0, 0, 0});
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", std::vector<std::uint8_t>(data, 0));
    putChunk(file, "IEND", {});
    return file;
}

TEST(ImagePngSize, HeaderClaimingMoreRowsThanTheFileHoldsIsDeclined) {
    struct Claim {
        std::uint32_t width, height;
        std::uint8_t depth, colorType;
    };
    const Claim claims[] = {{8192, 8192, 8, 6}, {16384, 4096, 16, 6}, {8192, 8192, 1, 0}, {4096, 4096, 8, 2}};
    for (const Claim& claim : claims) {
        const auto file = pngClaiming(claim.width, claim.height, claim.depth, claim.colorType, 64);
        EXPECT_FALSE(decodePng(file.data(), file.size())) << claim.width << " x " << claim.height;
    }
}

TEST(ImagePngSize, ChunkLongerThanTheRestOfTheFileIsDeclined) {
    auto file = pngClaiming(8, 8, 8, 6, 64);
    // 1.4 GB of text declared (0x56000000, big-endian), none there
    const std::vector<std::uint8_t> text = {0x56, 0x00, 0x00, 0x00, 'i', 'T', 'X', 't', 'k', 'e', 'y'};
    file.insert(file.begin() + 33, text.begin(), text.end());  // after the header chunk
    file.resize(33 + text.size());
    EXPECT_FALSE(decodePng(file.data(), file.size()));
}

TEST(ImagePngSize, LargestImageTheLoaderTakesStillDecodes) {
    static const test_support::TempFolder folder("png_size");
    const std::filesystem::path path = folder.path() / "largest.png";
    const std::uint32_t side = 8192;
    {
        std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4, 0);
        rgba[0] = 0x10, rgba[1] = 0x20, rgba[2] = 0x30, rgba[3] = 0x40;
        ASSERT_TRUE(writePng(path.string(), rgba.data(), side, side, std::size_t(side) * 4));
    }
    const auto bytes = image_test::readBytes(path);
    const auto decoded = decodePng(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.has_value()) << "a file of " << bytes.size() << " bytes";
    EXPECT_EQ(decoded->image.width, side);
    EXPECT_EQ(decoded->image.height, side);
    ASSERT_EQ(decoded->image.pixels.size(), std::size_t(side) * side);
    EXPECT_EQ(decoded->image.pixels[0], packArgb(0x40, 0x10, 0x20, 0x30));
    EXPECT_EQ(decoded->image.pixels.back(), 0u);
}

}  // namespace
