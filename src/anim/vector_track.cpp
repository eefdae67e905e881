/*
 * Reads a vector track and evaluates it by the form its chunk took. Reading leaves either samples
 * or keys with tangents ready, and evaluation picks its path from the same state, storing each
 * result in current.
 */
#include "anim/vector_track.h"

#include "anim/hermite.h"
#include "anim/key_search.h"
#include "anim/track_chunk.h"

namespace anim {

namespace {

Vec4 readVector(io::ChunkInput& input) {
    const float x = io::readFloat(input);
    const float y = io::readFloat(input);
    const float z = io::readFloat(input);
    return {x, y, z};
}

}  // namespace

VectorTrack::~VectorTrack() { count = 0; }

void VectorTrack::read(io::ChunkInput& input, io::ChunkId chunkId) {
    readTrackRecords(input, *this, chunkId, readVector,
                     [](io::ChunkInput& in, VectorKey& key) { key.value = readVector(in); });
    if (isSampled()) {
        // The sampled form has at least one sample, since its header rejects a smaller count.
        current = samples[0];
    } else if (count > 0) {
        // Needs every key read first; evaluate blends with these stored tangents.
        computeTangents(keys, count);
        current = keys[0].value;
    }
}

Vec4 VectorTrack::evaluate(std::int32_t t) {
    if (count == 0) return current;
    if (isSampled()) {
        const SamplePlace place = findSample(count, startTime, endTime, samplePeriod, t);
        const Vec4& first = samples[place.index];
        // From 10 to 20 with fraction 0.25 this gives 12.5.
        current = place.between ? add(first, scale(subtract(samples[place.index + 1], first), place.fraction))
                                : first;
        return current;
    }
    if (count == 1) return current = keys[0].value;
    const KeySegment segment = findKeySegment(keys, count, lastKey, t);
    // Outside a segment one key's value is held. Only Between makes to - 1 a valid index below.
    if (segment.place != KeySegment::Place::Between) return current = keys[segment.to].value;
    const VectorKey& a = keys[segment.to - 1];
    const VectorKey& b = keys[segment.to];
    // Easing joins the departure of the earlier key and the arrival of the later one.
    const auto s = static_cast<float>(easeParameter(segmentFraction(a, b, t), a.easeFrom, b.easeTo));
    checkKeyFloatParameter(s);
    return current = hermiteBlend(hermiteWeights(s), a.value, a.outTangent, b.value, b.inTangent);
}

}  // namespace anim
