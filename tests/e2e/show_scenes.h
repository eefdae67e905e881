// The few scene nodes the end-to-end shows are made of, and where a point of
// their picture lands on the 640 × 480 frame.
//
// The picture: a camera at (0, -10, 0) looking along +y, world x to the right
// of the screen and world z up, with a horizontal field of view of a quarter
// turn. At the depth of the plane y = 0 the frame spans x from -10 to 10 and z
// from -7.5 to 7.5: 32 pixels per world unit both ways, the origin at the
// frame's centre.
#pragma once

#include <string>

#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_types.h"

namespace e2e {

namespace sw = scene_writer;

inline constexpr float kQuarterTurn = 1.5707964f;

// The frame pixel where the point (worldX, 0, worldZ) shows through the camera.
struct Pixel {
    int x, y;
};
Pixel pixelOf(float worldX, float worldZ);

// The picture's camera, free (turned by its rotation track).
sw::CameraNode freeCamera(const std::string& name);
// A camera at the same place aimed at node `target`.
sw::CameraNode targetCamera(const std::string& name, std::int32_t target);
// A white point light.
sw::LightNode pointLight(const std::string& name, sw::VectorTrack position);
// A target node standing still at a place (something for a camera to aim at,
// or a bone).
sw::TargetNode marker(const std::string& name, sw::Vec3 position);

// A square of side 2 × half in the x-z plane facing the camera (-y), with
// normals and texture coordinates over the whole square, as a rigid mesh at a
// position.
sw::MeshNode squareNode(const std::string& name, std::int32_t materialId, float half, sw::Vec3 position);
// The same square as a skinned mesh whose corners follow one bone fully.
sw::SkinnedMeshNode skinnedSquare(const std::string& name, std::int32_t materialId, float half, std::int32_t bone);

// A material with a base map (none when the name is empty); white diffuse.
sw::Material material(const std::string& name, const std::string& baseMap);

}  // namespace e2e
