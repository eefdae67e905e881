/*
 * Reads three tracks in fixed chunk order and combines their values at one time into a matrix.
 */
#include "scene/transform_tracks.h"

#include "anim/track_chunk.h"

namespace scene {

void TransformTracks::read(io::ChunkInput& input) {
    positionTrack.read(input, anim::kPositionTrackId);
    rotationTrack.read(input);
    scaleTrack.read(input, anim::kScaleTrackId);
}

anim::Matrix4 TransformTracks::world(std::int32_t time, const anim::Matrix4* parentWorld) {
    const anim::Matrix4 rotation = rotationTrack.evaluateMatrix(time);
    const anim::Vec4 p = positionTrack.evaluate(time);
    const anim::Vec4 s = scaleTrack.evaluate(time);
    const anim::Matrix4 scale = anim::fromRows3x3(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z);
    // The leftmost factor acts first: with scale 2, no rotation and translation 5, x = 1 lands at
    // 7, not 12.
    const anim::Matrix4 local = anim::multiply(anim::multiply(scale, rotation), anim::translation(p.x, p.y, p.z));
    return parentWorld ? anim::multiply(local, *parentWorld) : local;
}

}  // namespace scene
