// Writing PNG files for frame capture and reading them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "image_test_files.h"
#include "platform/image/image.h"
#include "support/temp_folder.h"

using namespace platform::image;

namespace {

// One folder for the program's files, removed when the program ends.
std::filesystem::path scratchFile(const char* name) {
    static const test_support::TempFolder folder("png_writer");
    return folder.path() / name;
}

}  // namespace

TEST(ImagePngWriter, RowsTopFirstReadBackExactly) {
    // 3 x 2 RGBA with a padded pitch; every pixel distinct, alpha included.
    const std::uint32_t width = 3, height = 2;
    // Three RGBA pixels take 12 bytes, so each row ends in 4 bytes of padding that must stay out
    // of the file.
    const std::size_t pitch = 16;
    // The fill survives in the padding alone. A writer that treated rows as packed would take row
    // 1 from byte 12, which is padding, and the comparison below would fail.
    std::vector<std::uint8_t> rgba(pitch * height, 0xEE);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = rgba.data() + y * pitch + x * 4;
            // Pixel (2, 1) gets 12, 21, 32, 250. Swapped channels, rows in the wrong order or a
            // lost alpha therefore each change some compared value.
            p[0] = std::uint8_t(10 + x), p[1] = std::uint8_t(20 + y), p[2] = std::uint8_t(30 + x * y), p[3] = std::uint8_t(255 - x - y * 3);
        }
    auto path = scratchFile("frame.png");
    ASSERT_TRUE(writePng(path.string(), rgba.data(), width, height, pitch));

    auto bytes = image_test::readBytes(path);
    auto decoded = decodeImage(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->format, kFormatA8R8G8B8);
    // The sizes are asserted, not just expected, because the loop below indexes the decoded image
    // with the source's width and height.
    ASSERT_EQ(decoded->image.width, width);
    ASSERT_EQ(decoded->image.height, height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba.data() + y * pitch + x * 4;
            // RGBA bytes are packed as 0xAARRGGBB, so pixel (2, 1) is expected as 0xFA0C1520.
            // Alpha is widened to unsigned first: a byte promotes to int, and 250 shifted by 24
            // would reach its sign bit.
            std::uint32_t expected = (std::uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
            EXPECT_EQ(decoded->image.at(x, y), expected) << x << "," << y;
        }
    std::filesystem::remove_all(path.parent_path());
}

TEST(ImagePngWriter, FailsForAFolderThatDoesNotExist) {
    std::uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(writePng("/nonexistent-folder/x/frame.png", pixel, 1, 1, 4));
    EXPECT_FALSE(writePng(scratchFile("bad.png").string(), pixel, 1, 1, 2));  // pitch shorter than a row
}

TEST(ImagePngWriter, RgbFileDropsAlphaAndDecodesOpaque) {
    // Alphas of 7 and 0 are far from opaque, so a file that kept them could not decode to the 0xFF
    // expected below.
    const std::uint8_t rgba[8] = {200, 100, 50, 7, 1, 2, 3, 0};
    auto path = scratchFile("opaque.png");
    ASSERT_TRUE(writePng(path.string(), rgba, 2, 1, 8, PngChannels::Rgb));
    auto bytes = image_test::readBytes(path);
    auto decoded = decodeImage(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->format, kFormatX8R8G8B8);
    EXPECT_EQ(decoded->image.at(0, 0), 0xFFC86432u);
    EXPECT_EQ(decoded->image.at(1, 0), 0xFF010203u);
    std::filesystem::remove_all(path.parent_path());
}
