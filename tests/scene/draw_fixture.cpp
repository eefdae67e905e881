/*
 * Makes the scene drawing tests' input files and reads their results back as pixels. A test writes
 * its textures into the test folder and names the returned paths in its materials; loadScene then
 * saves the scene file and loads it onto the show. After clearFrame and a draw, picture copies the
 * back buffer, and the Picture functions look up single pixels, by screen place or by world place,
 * or count those that are not black.
 */
#include "draw_fixture.h"

#include <cmath>
#include <cstdlib>

#include "platform/gfx/device.h"
#include "support/solid_png.h"

namespace scene_test {

namespace {

// Pixels per world unit on the plane y = 0: the screen's half width (64 pixels)
// covers 10 units, and the vertical scale is the same.
constexpr float kPixelsPerUnit = kShowWidth / 2 / 10.0f;

}  // namespace

std::uint32_t Picture::rgb(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

std::uint32_t Picture::at(float worldX, float worldZ) const {
    // With the half width of 64 pixels, world x 5 gives 64 + 5 * 6.4 = 96. World x 10 gives 128,
    // one past the last column, and nothing here checks the range, so points must lie inside the
    // picture.
    const int x = static_cast<int>(std::floor(static_cast<float>(width) / 2.0f + worldX * kPixelsPerUnit));
    // Subtracted because world z grows upwards while rows count from the top.
    const int y = static_cast<int>(std::floor(static_cast<float>(height) / 2.0f - worldZ * kPixelsPerUnit));
    return rgb(x, y);
}

int Picture::litPixels() const {
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) count += rgb(x, y) != 0 ? 1 : 0;
    return count;
}

std::string DrawTest::solidPng(const std::string& name, std::uint32_t argb, int w, int h) {
    test_support::writeSolidPng(path(name), w, h, argb);
    return path(name);
}

std::string DrawTest::solidBmp(const std::string& name, std::uint32_t rgb, int w, int h) {
    sw::ChunkWriter out;
    // BMP rows are padded to a multiple of four bytes: a width of 4 needs 12 and no padding, a
    // width of 5 needs 15 and gets 16.
    const std::int32_t rowBytes = (w * 3 + 3) / 4 * 4, pixelBytes = rowBytes * h;
    out.writeBytes("BM", 2);
    out.writeInt32(54 + pixelBytes);
    out.writeInt32(0);
    out.writeInt32(54);  // where the pixels start
    out.writeInt32(40);  // the information header
    out.writeInt32(w);
    out.writeInt32(h);
    out.writeByte(1), out.writeByte(0);   // planes
    out.writeByte(24), out.writeByte(0);  // bits per pixel
    for (int i = 0; i < 6; ++i) out.writeInt32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // BMP stores blue first, then green, then red.
            out.writeByte(static_cast<std::uint8_t>(rgb));
            out.writeByte(static_cast<std::uint8_t>(rgb >> 8));
            out.writeByte(static_cast<std::uint8_t>(rgb >> 16));
        }
        for (int pad = w * 3; pad < rowBytes; ++pad) out.writeByte(0);
    }
    out.saveTo(path(name));
    return path(name);
}

std::unique_ptr<scene::Scene> DrawTest::loadScene(const sw::SceneFile& file, const std::string& name) {
    const std::string saved = save(file, name);
    auto loaded = std::make_unique<scene::Scene>(&show_->parts());
    loaded->load(saved.c_str());
    return loaded;
}

Picture DrawTest::picture() const {
    Picture picture;
    picture.width = kShowWidth;
    picture.height = kShowHeight;
    picture.rgba.resize(static_cast<std::size_t>(kShowWidth) * kShowHeight * 4);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a failed
    // read fails the test but still returns a picture.
    EXPECT_EQ(device().readBackBuffer(picture.rgba.data(), static_cast<std::uint32_t>(picture.rgba.size())),
              platform::gfx::result::Ok);
    return picture;
}

sw::LightNode pointLight(sw::Vec3 position, const std::string& name) {
    sw::LightNode light;
    light.name = name;
    light.position = sw::constantVector(position);
    return light;
}

}  // namespace scene_test
