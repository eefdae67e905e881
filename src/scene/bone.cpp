#include "scene/bone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/error.h"
#include "scene/field_reading.h"
#include "scene/scene_messages.h"

namespace scene {
namespace {

struct StoredSample {
    float position[3];
    float rotation[4];  // w, x, y, z
};
static_assert(sizeof(StoredSample) == 28);

// The cubic Hermite point from p0 to p1 with start tangent t0 and end tangent t1.
float hermite(float p0, float t0, float p1, float t1, float f) {
    const float f2 = f * f, f3 = f2 * f;
    return (2 * f3 - 3 * f2 + 1) * p0 + (f3 - 2 * f2 + f) * t0 + (3 * f2 - 2 * f3) * p1 + (f3 - f2) * t1;
}

}  // namespace

anim::Quat boneInterpolate(const anim::Quat& a, const anim::Quat& b, float f) {
    const float theta = std::acos(anim::quatDot(a, b));
    if (theta == 0.0f || std::isnan(theta)) return a;
    const float wa = std::sin((1 - f) * theta), wb = std::sin(f * theta), s = std::sin(theta);
    return {(wa * a.w + wb * b.w) / s, (wa * a.x + wb * b.x) / s, (wa * a.y + wb * b.y) / s,
            (wa * a.z + wb * b.z) / s};
}

// name, start, rate, n, n × (position x y z, rotation w x y z)
void Bone::read(io::ChunkInput& input) {
    readName(input);
    startTime = io::readInt32(input);
    const std::int32_t rate = io::readInt32(input);
    if (rate <= 0 || rate > 1000) base::raiseError(kBoneRateMessage, name, rate);
    samplePeriod = 1000 / rate;
    sampleCount = io::readInt32(input);
    if (sampleCount < 1) base::raiseError(kSampleCountMessage, name, sampleCount);
    // Held at the int32 limit when it lies beyond: every time before it still
    // finds its samples, and no sum overflows.
    endTime = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{startTime} + std::int64_t{sampleCount - 1} * samplePeriod, INT32_MAX));
    std::vector<StoredSample> stored;
    readList(input, stored, sampleCount);
    positionSamples.assign(stored.size(), anim::Vec4{});
    rotationSamples.assign(stored.size(), anim::Quat{});
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const StoredSample& s = stored[i];
        positionSamples[i] = {s.position[0], s.position[1], s.position[2]};
        rotationSamples[i] = {s.rotation[0], s.rotation[1], s.rotation[2], s.rotation[3]};
    }
}

// Position: Hermite through the samples with one-sided tangents. Rotation:
// the bone interpolation, held at the last sample over the last interval.
anim::Matrix4 Bone::update(std::int32_t time) {
    const std::int32_t t = std::max(time, startTime);
    const std::int32_t last = sampleCount - 1;
    // In 64 bits so no difference overflows; k is only used below the end time,
    // where it is below the last sample.
    const std::int64_t d = std::int64_t{t} - startTime;
    const std::int32_t k = static_cast<std::int32_t>(std::min<std::int64_t>(d / samplePeriod, last));
    const float f = static_cast<float>(d % samplePeriod) / static_cast<float>(samplePeriod);
    anim::Vec4 p = positionSamples[last];
    if (t < endTime) {
        const anim::Vec4& p0 = positionSamples[k];
        const anim::Vec4& pPrev = positionSamples[std::max(k - 1, 0)];
        const anim::Vec4& p1 = positionSamples[std::min(k + 1, last)];
        const anim::Vec4& pNext = positionSamples[std::min(k + 2, last)];
        p = {hermite(p0.x, p0.x - pPrev.x, p1.x, pNext.x - p1.x, f),
             hermite(p0.y, p0.y - pPrev.y, p1.y, pNext.y - p1.y, f),
             hermite(p0.z, p0.z - pPrev.z, p1.z, pNext.z - p1.z, f)};
    }
    anim::Quat q = rotationSamples[last];
    if (std::int64_t{t} < std::int64_t{endTime} - samplePeriod) q = boneInterpolate(rotationSamples[k], rotationSamples[k + 1], f);
    world = anim::multiply(anim::fromQuat(q), anim::translation(p.x, p.y, p.z));
    geometry = world;
    return world;
}

}  // namespace scene
