// Helpers of the rendering tests: raised texts, temporary folders, a show opened
// headless on the real GL device, read-back pixels and a mesh that fills a
// region of clip space.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/drawing_2d.h"
#include "render/render_settings.h"
#include "render/warpper.h"
#include "support/raised_text.h"
#include "support/solid_png.h"
#include "support/temp_folder.h"

namespace rendertest {

using test_support::raisedText;

using test_support::TempFolder;

render::RenderSettings headlessOptions();

// The mode word without multisampling, 32 bits per pixel: pixel tests see whole pixels.
inline constexpr int kPlainModeWord = 32;

// A Warpper created headless: window, device and the three start-up frames.
std::unique_ptr<render::Warpper> openShow(int width, int height, const render::RenderSettings& options = headlessOptions(),
                                          float aspect = 1.3333334f, int modeWord = kPlainModeWord);

// The back buffer as it is now, RGBA rows top first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // 0xRRGGBB of pixel (x, y).
    std::uint32_t rgb(int x, int y) const;
};
Pixels readBack(render::Warpper& show);

using test_support::writeSolidPng;

// A quad of two counter-clockwise triangles (drawn under the default culling) from (x0, y0) to (x1, y1) in clip space
// (y up), one colour, with or without texture coordinates (0,0 top-left).
void fillQuad(render::WarpperMesh& mesh, float x0, float y0, float x1, float y1, std::uint32_t argb,
              bool withTexCoords = false);

// What the 2D shapes draw on: the show's device, render states and lights.
render::ShapeTarget shapesOn(render::Warpper& show);

// Identity world, view and projection: positions are clip space.
void useClipSpace(render::Warpper& show);

// Whether two colour channels differ by at most `tolerance` in every channel.
bool near(std::uint32_t rgb, std::uint32_t expected, int tolerance = 2);

}  // namespace rendertest
