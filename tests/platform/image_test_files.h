// Helpers of the image tests: the real test files, read whole, and their folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace image_test {

inline std::filesystem::path imagesDir() { return std::filesystem::path(VK_TESTDATA_DIR) / "images"; }

inline bool haveImages() { return std::filesystem::is_directory(imagesDir() / "pngsuite"); }

#define SKIP_WITHOUT_IMAGES()                                                                       \
    do {                                                                                            \
        if (!image_test::haveImages()) GTEST_SKIP() << "test images not found under " VK_TESTDATA_DIR; \
    } while (0)

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> readImageFile(const std::string& relative) { return readBytes(imagesDir() / relative); }

}  // namespace image_test
