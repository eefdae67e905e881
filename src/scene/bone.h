// Bone: a skeleton bone whose world transform is stored as samples at a fixed
// rate. The samples are world transforms, so a bone ignores its parent.
//
// "Skl " content: name, start time (ms, as stored), rate (samples a second),
// sample count n, then n samples of position x, y, z and rotation w, x, y, z.
#pragma once

#include <cstdint>
#include <vector>

#include "anim/quat.h"
#include "anim/vec4.h"
#include "scene/scene_node.h"

namespace scene {

class Bone : public SceneNode {
public:
    Bone() : SceneNode(io::chunkId("Skl ")) {}

    anim::Matrix4 update(std::int32_t time) override;
    // Rejects a rate that gives no sample period (0, negative, or above 1000)
    // and a sample count below 1: such a bone cannot be evaluated.
    void read(io::ChunkInput& input) override;

    std::int32_t startTime = 0;     // ms, time of the first sample
    std::int32_t samplePeriod = 0;  // ms between samples: 1000 / rate
    std::int32_t sampleCount = 0;
    std::int32_t endTime = 0;       // startTime + (n - 1) × samplePeriod
    std::vector<anim::Quat> rotationSamples;
    std::vector<anim::Vec4> positionSamples;  // w = 1
};

// The bone's own interpolation of two quaternions: no shortest-path
// correction, no range check, not normalised; a when the angle is 0 or not a number.
anim::Quat boneInterpolate(const anim::Quat& a, const anim::Quat& b, float f);

}  // namespace scene
