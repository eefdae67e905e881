// Target: an animated point that cameras and lights look at; a full node
// with position, rotation and scale tracks that follows its parent.
//
// "Trgt" content: name, then a "Pos ", a "Rot " and a "Scl " chunk.
#pragma once

#include "scene/scene_node.h"
#include "scene/transform_tracks.h"

namespace scene {

class Target : public SceneNode {
public:
    Target() : SceneNode(io::chunkId("Trgt")) {}

    // world = scale × rotation × translation × parent's world; geometry = offset × world.
    anim::Matrix4 update(std::int32_t time) override;
    void read(io::ChunkInput& input) override;

    TransformTracks tracks;
};

}  // namespace scene
