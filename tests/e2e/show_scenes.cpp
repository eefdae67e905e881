/*
 * Maps points of the plane y = 0 to frame pixels and builds the plain light and marker nodes for
 * test scenes.
 */
#include "show_scenes.h"

#include <cmath>

#include "player_fixture.h"

namespace e2e {

namespace {

// Half the 640-pixel width spans 10 units: 320 / 10 = 32.
constexpr float kPixelsPerUnit = kFrameWidth / 2 / 10.0f;

}  // namespace

// Rows grow downwards, so z is subtracted: (1.8, 1.8) gives 377.6 and 182.4, floored to pixel
// (377, 182).
Pixel pixelOf(float worldX, float worldZ) {
    return {static_cast<int>(std::floor(kFrameWidth / 2.0f + worldX * kPixelsPerUnit)),
            static_cast<int>(std::floor(kFrameHeight / 2.0f - worldZ * kPixelsPerUnit))};
}

sw::LightNode pointLight(const std::string& name, sw::VectorTrack position) {
    // Everything but name and position keeps LightNode's defaults, the colour included.
    sw::LightNode light;
    light.name = name;
    light.position = std::move(position);
    return light;
}

sw::TargetNode marker(const std::string& name, sw::Vec3 position) {
    sw::TargetNode node;
    node.name = name;
    node.position = sw::constantVector(position);
    return node;
}

}  // namespace e2e
