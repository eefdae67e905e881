// The media module's writer at every size a show can have, in this process:
// pictures of noise, the hardest to keep, written into each container and
// read back through libavformat. Lossless FFV1 gives back every pixel at
// every size up to 8192 x 8192; H.264 comes back 4:2:0 at even sides.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/media/media_module.h"
#include "support/media_reader.h"

namespace {

namespace media = platform::media;

struct Picture {
    int width, height;
    std::vector<std::uint8_t> rgbx;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, as the reader gives it
};

// Bands of noise, the hardest to keep, eight rows in every 256, across a
// gradient, so a large picture encodes in little time.
Picture noise(int width, int height, unsigned seed) {
    Picture picture{width, height, {}, {}};
    std::minstd_rand random(seed);
    picture.rgbx.resize(static_cast<std::size_t>(width) * height * 4);
    picture.rgb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
        const std::size_t x = i % static_cast<std::size_t>(width), y = i / static_cast<std::size_t>(width);
        const std::uint32_t value = y % 256 < 8 ? static_cast<std::uint32_t>(random()) & 0xFFFFFF
                                                : static_cast<std::uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | seed);
        picture.rgbx[4 * i] = static_cast<std::uint8_t>(value >> 16);
        picture.rgbx[4 * i + 1] = static_cast<std::uint8_t>(value >> 8);
        picture.rgbx[4 * i + 2] = static_cast<std::uint8_t>(value);
        picture.rgb[i] = value;
    }
    return picture;
}

class MediaWriterSizes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        module_ = media::MediaModule::load(std::string(VK_BINARY_DIR) + "/vkplayer-media.so", reason);
        ASSERT_TRUE(module_) << reason;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }

    // Writes the pictures as the frames of `name` at 30 frames a second; false when the writer refuses.
    bool write(const std::string& name, media::Container container, const std::vector<Picture>& pictures,
               std::string& reason) {
        file_ = std::filesystem::temp_directory_path() / ("vk_writer_" + std::to_string(getpid()) + "_" + name);
        media::WriterSettings settings;
        settings.width = pictures.front().width;
        settings.height = pictures.front().height;
        settings.frameRateNumerator = 30;
        settings.audio = false;
        auto writer = module_->library().openWriter(file_.string(), container, settings, reason);
        if (!writer) return false;
        for (const Picture& picture : pictures)
            if (!writer->writeVideo(picture.rgbx.data(), static_cast<std::size_t>(picture.width) * 4)) return false;
        return writer->finish();
    }

    std::unique_ptr<media::MediaModule> module_;
    std::filesystem::path file_;
};

TEST_F(MediaWriterSizes, FfvOneKeepsEveryPixelAtEverySize) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {2, 2}, {2, 480}, {640, 2}, {3, 1}, {33, 17}, {641, 479}, {1920, 1080}, {8192, 8192}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Two frames, so a second one after the first's context is kept too; one at the largest size, for time.
        std::vector<Picture> pictures = {noise(size.width, size.height, 1)};
        if (size.width < 8192) pictures.push_back(noise(size.width, size.height, 2));
        std::string reason;
        ASSERT_TRUE(write("sizes.mkv", media::Container::Matroska, pictures, reason)) << reason;
        const test_support::MediaContents read = test_support::readMedia(file_.string());
        ASSERT_EQ(read.frames.size(), pictures.size());
        EXPECT_EQ(read.width, size.width);
        EXPECT_EQ(read.height, size.height);
        for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_TRUE(read.frames[i] == pictures[i].rgb) << i;
    }
}

// Odd sides get one more column or row, a copy of the last one; the picture
// itself is the show's, as H.264 at this quality keeps it.
TEST_F(MediaWriterSizes, HTwoSixtyFourIsFourTwoZeroAtOddSidesWithTheEdgeRepeated) {
    const struct {
        int width, height, codedWidth, codedHeight;
    } sizes[] = {{641, 479, 642, 480}, {161, 120, 162, 120}, {1, 1, 2, 2}, {640, 480, 640, 480}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Picture picture{size.width, size.height, {}, {}};
        picture.rgbx.assign(static_cast<std::size_t>(size.width) * size.height * 4, 0);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                std::uint8_t* pixel = &picture.rgbx[(static_cast<std::size_t>(y) * size.width + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(40 + 150 * x / size.width);
                pixel[1] = static_cast<std::uint8_t>(200 - 120 * y / size.height);
                pixel[2] = 90;
            }
        std::string reason;
        ASSERT_TRUE(write("odd.mp4", media::Container::Mp4, {picture, picture}, reason)) << reason;
        const test_support::MediaContents read = test_support::readMedia(file_.string());
        ASSERT_EQ(read.frames.size(), 2u);
        EXPECT_EQ(read.pixelFormat, "yuv420p");
        EXPECT_EQ(read.profile, "High");
        ASSERT_EQ(read.width, size.codedWidth);
        ASSERT_EQ(read.height, size.codedHeight);
        const auto& frame = read.frames[0];
        const auto channel = [&](int x, int y, int shift) {
            return static_cast<int>((frame[static_cast<std::size_t>(y) * read.width + x] >> shift) & 0xFF);
        };
        int worst = 0;
        for (int y = 0; y < read.height; ++y)
            for (int x = 0; x < read.width; ++x) {
                const std::uint8_t* shown =
                    &picture.rgbx[(static_cast<std::size_t>(std::min(y, size.height - 1)) * size.width +
                                   std::min(x, size.width - 1)) * 4];
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(channel(x, y, 16 - 8 * c) - shown[c]));
            }
        EXPECT_LE(worst, 10);
    }
}

}  // namespace
