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
#include "support/picture_scenes.h"

namespace e2e {

namespace sw = scene_writer;

using test_support::freeCamera;
using test_support::kQuarterTurn;
using test_support::skinnedSquare;
using test_support::squareNode;
using test_support::targetCamera;
using test_support::texturedMaterial;

// The frame pixel where the point (worldX, 0, worldZ) shows through the camera.
struct Pixel {
    int x, y;
};
Pixel pixelOf(float worldX, float worldZ);

// A white point light.
sw::LightNode pointLight(const std::string& name, sw::VectorTrack position);
// A target node standing still at a place (something for a camera to aim at,
// or a bone).
sw::TargetNode marker(const std::string& name, sw::Vec3 position);

}  // namespace e2e
