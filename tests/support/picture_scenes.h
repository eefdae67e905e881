// Scenes for picture tests: a camera at (0, -10, 0) looking along +y at the
// x-z plane, squares in that plane facing it, and pixel checks. The scene
// tests draw them on a device in-process; the end-to-end tests play them
// through the player binary.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_types.h"

namespace test_support {

namespace sw = scene_writer;

inline constexpr float kQuarterTurn = 1.5707964f;

// The picture's camera, free (turned by its rotation track): a quarter-turn
// field of view, near 1, far 100.
sw::CameraNode freeCamera(const std::string& name = "Camara");
// A camera at the same place aimed at node `target`.
sw::CameraNode targetCamera(std::int32_t target, const std::string& name = "Camara");

// A square of side 2 × half in the node's x-z plane, facing -y (towards the
// camera), its corners wound counter-clockwise as the camera sees them.
// Texture coordinates run over the whole square; vertex colours are `color`.
sw::MeshData square(const std::string& name, std::int32_t materialId, float half,
                    sw::MeshLists lists = sw::MeshLists{true, true, false}, sw::Vec3 color = {1, 1, 1});
// A rigid mesh node holding a square, placed at a position.
sw::MeshNode squareNode(const std::string& name, std::int32_t materialId, float half, sw::Vec3 position,
                        sw::MeshLists lists = sw::MeshLists{true, true, false}, sw::Vec3 color = {1, 1, 1});
// The same square as a skinned mesh whose four positions follow one bone
// fully (weight 1, the offset the square's own corner).
sw::SkinnedMeshNode skinnedSquare(const std::string& name, std::int32_t materialId, float half, std::int32_t bone);
// A material whose base map is the file (empty: none); white diffuse.
sw::Material texturedMaterial(const std::string& name, const std::string& baseFile);

inline int red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
inline int green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
inline int blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
// Every channel of 0xRRGGBB within tolerance of the expected colour.
::testing::AssertionResult colorWithin(std::uint32_t rgb, std::uint32_t expected, int tolerance);

}  // namespace test_support
