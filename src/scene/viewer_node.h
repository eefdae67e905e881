// ViewerNode: what cameras and lights share. Either free (target index -1),
// placed by its position and rotation tracks under its whole parent, or aimed
// from its animated position at a target node's current position, world z up,
// following only the parent's translation.
//
// Their chunks begin alike: name, a second string (dropped), target index,
// "Pos ", "Rot " (free only), "Scl ".
#pragma once

#include <cstdint>

#include "anim/float_track.h"
#include "anim/rotation_track.h"
#include "anim/vector_track.h"
#include "scene/scene_node.h"

namespace scene {

class ViewerNode : public SceneNode {
public:
    using SceneNode::SceneNode;

    // Stores the scene and resolves the target: -1 means free; below -1
    // raises the negative index message; at or beyond the node count is
    // rejected naming the node.
    void link(Scene& owner) override;

    Scene* scene = nullptr;
    anim::VectorTrack positionTrack;
    anim::RotationTrack rotationTrack;  // empty for an aimed node
    anim::VectorTrack scaleTrack;       // read and kept, never evaluated

protected:
    // Reads the fields every viewer chunk starts with, up to the scale track.
    void readPlacement(io::ChunkInput& input);
    // The world matrix at a time, also stored in world; an aimed node turns
    // about its viewing axis by rollTrack when one is given.
    const anim::Matrix4& updatePlacement(std::int32_t time, anim::FloatTrack* rollTrack);
};

}  // namespace scene
