/*
 * Opens a headless show for the rendering tests, draws flat quads into it and reads its back
 * buffer. A test opens a show, calls useClipSpace so that mesh positions need no camera, renders
 * what fillQuad wrote, and compares pixels of the readBack copy with near. The copy is a snapshot:
 * later drawing does not change it.
 */
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/device.h"

namespace rendertest {

render::RenderSettings headlessOptions() {
    render::RenderSettings options;
    options.headless = true;
    options.mute = true;
    return options;
}

std::unique_ptr<render::Warpper> openShow(int width, int height, const render::RenderSettings& options, float aspect,
                                          int modeWord) {
    auto show = std::make_unique<render::Warpper>(options);
    show->create("Vkplayer", width, height, aspect, modeWord);
    return show;
}

std::uint32_t Pixels::rgb(int x, int y) const {
    // The row is widened before the multiplication. Pixel (2, 1) of a 64 wide picture starts at
    // byte (64 + 2) × 4 = 264. Coordinates are not checked against the size.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

Pixels readBack(render::Warpper& show) {
    Pixels pixels;
    pixels.width = static_cast<int>(show.loop().presentParams().backBufferWidth);
    pixels.height = static_cast<int>(show.loop().presentParams().backBufferHeight);
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    // A fatal assertion cannot be used in a function that returns a value, so a failed read marks
    // the test and the zero-filled pixels are still returned.
    EXPECT_EQ(show.loop().gfxDevice()->readBackBuffer(pixels.rgba.data(), static_cast<std::uint32_t>(pixels.rgba.size())),
              platform::gfx::result::Ok);
    return pixels;
}

void fillQuad(render::WarpperMesh& mesh, float x0, float y0, float x1, float y1, std::uint32_t argb,
              bool withTexCoords) {
    // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; the triangles run
    // counter-clockwise on the screen, the side the player's culling keeps.
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y1, y1, y0, y0};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        mesh.setPosition(i, xs[i], ys[i], 0.5f);
        mesh.setColor(i, argb);
        if (withTexCoords) mesh.setTexCoord(i, us[i], vs[i]);
    }
    const std::uint16_t corners[6] = {0, 3, 2, 0, 2, 1};
    for (int i = 0; i < 6; ++i) mesh.setIndex(i, corners[i]);
}

render::ShapeTarget shapesOn(render::Warpper& show) {
    render::DeviceParts& parts = show.parts();
    return {parts.device(), parts.states(), parts.lights()};
}

void useClipSpace(render::Warpper& show) {
    using platform::gfx::Matrix;
    using platform::gfx::TransformType;
    show.parts().transforms().setWorld(anim::identity());
    show.loop().gfxDevice()->setTransform(TransformType::View, Matrix::identity());
    show.loop().gfxDevice()->setTransform(TransformType::Projection, Matrix::identity());
    // With lighting on, the device would not simply show the vertex colours that fillQuad writes.
    show.parts().lights().lightsOn(false);
}

bool near(std::uint32_t rgb, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        // Signed values, because an unsigned difference would wrap when a is below b.
        const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

}  // namespace rendertest
