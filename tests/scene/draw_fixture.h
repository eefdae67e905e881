// Helpers of the scene drawing tests: a show opened headless on the real GL
// device, scene files written by the scene writer into a temporary folder and
// loaded into scenes on that show, solid-colour textures, the back buffer read
// back, and the few nodes most pictures are made of (a camera ten units in
// front of the origin, quads facing it, a point light beside the camera).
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
#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_writer.h"

namespace scene_test {

inline constexpr int kShowWidth = 128;
inline constexpr int kShowHeight = 96;
inline constexpr float kQuarterTurn = 1.5707964f;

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

inline int red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
inline int green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
inline int blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
// Every channel within tolerance of the expected 0xRRGGBB.
::testing::AssertionResult colorNear(std::uint32_t rgb, std::uint32_t expected, int tolerance = 3);

class DrawTest : public ::testing::Test {
protected:
    DrawTest();
    ~DrawTest() override;

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // A w × h PNG of one colour 0xAARRGGBB in the folder; its full path. An
    // RGBA PNG always gives a texture with alpha, whatever the alpha bytes.
    std::string solidPng(const std::string& name, std::uint32_t argb, int w = 4, int h = 4);
    // A w × h 24-bit BMP of one colour 0xRRGGBB: a texture without alpha.
    std::string solidBmp(const std::string& name, std::uint32_t rgb, int w = 4, int h = 4);
    // Writes the file and loads it into a new scene on the show.
    std::unique_ptr<scene::Scene> loadScene(const sw::SceneFile& file, const std::string& name = "scene.vkx");

    // Begins a frame cleared to black, as the show's loop does.
    void clearFrame() { show_->clear(true, true); }
    Picture picture() const;
    platform::gfx::Device& device() const { return *show_->gfxDevice(); }

    std::unique_ptr<render::Warpper> show_;

private:
    std::filesystem::path folder_;
};

// The camera of the picture, free (placed by its rotation) or aimed at a node.
sw::CameraNode freeCamera(const std::string& name = "Camara");
sw::CameraNode targetCamera(std::int32_t target, const std::string& name = "Camara");
// A white point light at a place.
sw::LightNode pointLight(sw::Vec3 position, const std::string& name = "Luz");

// A square of side 2 × half in the node's x-z plane, facing -y (towards the
// camera), its corners wound counter-clockwise as the camera sees them.
// Texture coordinates run over the whole square; vertex colours are `color`.
sw::MeshData square(const std::string& name, std::int32_t materialId, float half,
                    sw::MeshLists lists = sw::MeshLists{true, true, false}, sw::Vec3 color = {1, 1, 1});
// The same square as a skinned mesh whose four positions follow one bone
// fully (weight 1, the offset the square's own corner).
sw::SkinnedMeshNode skinnedSquare(const std::string& name, std::int32_t materialId, float half, std::int32_t bone);
// A rigid mesh node holding a square, placed at a position.
sw::MeshNode squareNode(const std::string& name, std::int32_t materialId, float half, sw::Vec3 position,
                        sw::MeshLists lists = sw::MeshLists{true, true, false}, sw::Vec3 color = {1, 1, 1});
// A material whose base map is the file (empty: none).
sw::Material texturedMaterial(const std::string& name, const std::string& baseFile);

}  // namespace scene_test
