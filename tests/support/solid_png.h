// Writes the PNG files the tests hand to the player: one colour over the whole picture.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

// An RGBA PNG of w × h filled with argb (0xAARRGGBB). A file that cannot be
// written fails the test; the result says whether it was.
bool writeSolidPng(const std::string& path, int w, int h, std::uint32_t argb);

}  // namespace test_support
