// The picture the X server shows, read from its root window: what a viewer of
// the screen sees, whatever the windows' back buffers hold. Xlib's names stay
// in root_window.cpp (its macros clash with GoogleTest's).
#pragma once

#include <cstdint>
#include <vector>

namespace rendertest {

struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, rows top first

    // The pixel at a fraction of the width and height.
    std::uint32_t at(double fx, double fy) const {
        return rgb[static_cast<std::size_t>(int(fy * height) * width + int(fx * width))];
    }
};

// The root window of the display in DISPLAY; empty when there is none.
ScreenPicture readRootWindow();

}  // namespace rendertest
