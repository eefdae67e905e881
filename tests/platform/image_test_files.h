// Helpers of the image tests: the real test files, read whole, and their folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_data.h"

namespace image_test {

inline std::filesystem::path imagesDir() { return test_support::testDataPath("images"); }

#define SKIP_WITHOUT_IMAGES() VK_REQUIRE_TEST_DATA("images/pngsuite")

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> readImageFile(const std::string& relative) { return readBytes(imagesDir() / relative); }

}  // namespace image_test
