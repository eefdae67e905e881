// Helpers of the scene drawing tests: on the scene tests' headless show, scenes
// loaded from files the scene writer made, solid-colour textures, the back
// buffer read back, and the few nodes most pictures are made of (a camera ten
// units in front of the origin, quads facing it, a point light beside the
// camera).
//
// The picture: the camera stands at (0, -10, 0) and looks along +y, world x to
// the right of the screen and world z up, with a horizontal field of view of a
// quarter turn: at the origin's depth the back buffer spans x from -10 to 10.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/warpper.h"
#include "scene/scene.h"
#include "scene_fixture.h"
#include "support/picture_scenes.h"
#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_writer.h"

namespace scene_test {

// The back buffer: RGBA rows top first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // 0xRRGGBB of pixel (x, y), y counted from the top.
    std::uint32_t rgb(int x, int y) const;
    // The pixel where a point of the plane y = 0 (world x, world z) shows.
    std::uint32_t at(float worldX, float worldZ) const;
    // Pixels that are not black.
    int litPixels() const;
};

using test_support::blue;
using test_support::green;
using test_support::red;
// Every channel within tolerance of the expected 0xRRGGBB.
inline ::testing::AssertionResult colorNear(std::uint32_t rgb, std::uint32_t expected, int tolerance = 3) {
    return test_support::colorWithin(rgb, expected, tolerance);
}

class DrawTest : public SceneTest {
protected:
    // A w × h PNG of one colour 0xAARRGGBB in the folder; its full path. An
    // RGBA PNG always gives a texture with alpha, whatever the alpha bytes.
    std::string solidPng(const std::string& name, std::uint32_t argb, int w = 4, int h = 4);
    // A w × h 24-bit BMP of one colour 0xRRGGBB: a texture without alpha.
    std::string solidBmp(const std::string& name, std::uint32_t rgb, int w = 4, int h = 4);
    // Writes the file and loads it into a new scene on the show.
    std::unique_ptr<scene::Scene> loadScene(const sw::SceneFile& file, const std::string& name = "scene.vkx");

    // Begins a frame cleared to black, as the show's loop does.
    void clearFrame() { show_->loop().clear(true, true); }
    Picture picture() const;
    platform::gfx::Device& device() const { return *show_->loop().gfxDevice(); }
};

using test_support::freeCamera;
using test_support::kQuarterTurn;
using test_support::skinnedSquare;
using test_support::square;
using test_support::squareNode;
using test_support::targetCamera;
using test_support::texturedMaterial;
// A white point light at a place.
sw::LightNode pointLight(sw::Vec3 position, const std::string& name = "Luz");

}  // namespace scene_test
