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
#include "anim/rotation_track.h"
#include "anim/vector_track.h"
#include "scene/scene_node.h"

namespace scene {

class Camera : public SceneNode {
public:
    Camera() : SceneNode(chunkId("Cam ")) {}

    anim::Matrix4 update(std::int32_t time) override;
    void read() override;
    void link(Scene& scene) override;
    // Hands world, near, far and field of view of the last update to the device.
    void apply() override;

    Scene* scene = nullptr;
    anim::VectorTrack positionTrack;
    anim::RotationTrack rotationTrack;  // empty for a target camera
    anim::VectorTrack scaleTrack;       // read and kept, never evaluated
    anim::FloatTrack fovTrack;          // radians
    float fov = 0;                      // at the last update
    anim::FloatTrack rollTrack;         // radians; empty for a free camera
    float farPlane = 0;
    float nearPlane = 0;
};

// What cameras and lights share: a target of lower or higher object number,
// resolved once the file is read. -1 means free; below -1 raises the negative
// index message; at or beyond the node count is rejected naming the node.
void linkTarget(SceneNode& node, Scene& scene);

// The world matrix of a camera or light at a time. Aimed at its target, it
// looks from its eye plus the parent's translation (the parent's rotation and
// scale left out) with the world z axis up, turned by the roll track when one
// is given. Free, it is placed by its rotation and position under its whole
// parent. The result is also stored as the node's world matrix.
anim::Matrix4 updateViewerWorld(SceneNode& node, anim::VectorTrack& positionTrack, anim::RotationTrack& rotationTrack,
                                anim::FloatTrack* rollTrack, std::int32_t time);

}  // namespace scene
