// The position, rotation and scale tracks of a node that follows its parent
// fully (targets and rigid meshes), and the local matrix they give.
#pragma once

#include <cstdint>

#include "anim/matrix4.h"
#include "anim/rotation_track.h"
#include "anim/vector_track.h"

namespace scene {

struct TransformTracks {
    anim::VectorTrack positionTrack;  // "Pos "
    anim::RotationTrack rotationTrack;  // "Rot "
    anim::VectorTrack scaleTrack;     // "Scl "

    // The three chunks, in that order.
    void read(io::ChunkInput& input);
    // scale × rotation × translation at t, then × parentWorld when there is one.
    anim::Matrix4 world(std::int32_t time, const anim::Matrix4* parentWorld);
};

}  // namespace scene
