// Camera: the node that supplies the viewpoint. A free camera (target index
// -1) is placed by its position and rotation tracks and follows its parent
// fully. A target camera looks from its animated position at its target
// node's current position, world z up, with an animated roll; of its parent
// it follows only the translation. Both animate the horizontal field of view.
//
// "Cam " content: name, a second string (dropped), target index, "Pos ",
// "Rot " (free only), "Scl ", field of view "Flt ", roll "Flt " (target only),
// near and far distances.
#pragma once

#include "anim/float_track.h"
#include "scene/viewer_node.h"

namespace scene {

class Camera : public ViewerNode {
public:
    Camera() : ViewerNode(io::chunkId("Cam ")) {}

    anim::Matrix4 update(std::int32_t time) override;
    void read(io::ChunkInput& input) override;
    // Hands world, near, far and field of view of the last update to the device.
    void apply() override;

    anim::FloatTrack fovTrack;          // radians
    float fov = 0;                      // at the last update
    anim::FloatTrack rollTrack;         // radians; empty for a free camera
    float farPlane = 0;
    float nearPlane = 0;
};

}  // namespace scene
