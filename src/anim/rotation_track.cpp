#include "anim/rotation_track.h"

#include "anim/key_search.h"
#include "anim/track_chunk.h"

namespace anim {

namespace {

// Samples are absolute orientations stored w, x, y, z. They are read one
// record at a time so that the storage grows only with the bytes that are
// really there; a short read fails exactly where one read of them all would.
Quat readSample(io::ChunkInput& input) {
    const float w = io::readFloat(input);
    const float x = io::readFloat(input);
    const float y = io::readFloat(input);
    const float z = io::readFloat(input);
    return {w, x, y, z};
}

// One key record after its parameters: the axis x, y, z and the angle of the
// turn from the previous key's orientation, which then gives its own.
void readTurn(io::ChunkInput& input, RotationKey& key, const Quat& previous) {
    const float x = io::readFloat(input);
    const float y = io::readFloat(input);
    const float z = io::readFloat(input);
    key.axis = {x, y, z};
    key.angle = io::readFloat(input);
    key.orientation = quatMultiply(previous, fromAxisAngle(x, y, z, key.angle));
}

}  // namespace

RotationTrack::~RotationTrack() { count = 0; }

void RotationTrack::read(io::ChunkInput& input) {
    Quat orientation;  // the identity before the first key
    readTrackRecords(input, *this, kRotationTrackId, readSample, [&orientation](io::ChunkInput& in, RotationKey& key) {
        readTurn(in, key, orientation);
        orientation = key.orientation;
    });
    if (isSampled()) {
        current = samples[0];
    } else if (count > 0) {
        current = keys[0].orientation;
    }
}

Quat RotationTrack::evaluate(std::int32_t t) {
    if (count == 0) return current;
    if (isSampled()) {
        const SamplePlace place = findSample(count, startTime, endTime, samplePeriod, t);
        const Quat& first = samples[place.index];
        current = place.between ? slerp(first, samples[place.index + 1], place.fraction) : first;
        return current;
    }
    if (count == 1) return current = keys[0].orientation;
    const KeySegment segment = findKeySegment(keys, count, lastKey, t);
    if (segment.place != KeySegment::Place::Between) return current = keys[segment.to].orientation;
    const RotationKey& a = keys[segment.to - 1];
    const RotationKey& b = keys[segment.to];
    const auto s = static_cast<float>(easeParameter(segmentFraction(a, b, t), a.easeFrom, b.easeTo));
    return current = slerp(a.orientation, b.orientation, s);
}

Matrix4 RotationTrack::evaluateMatrix(std::int32_t t) { return fromQuat(evaluate(t)); }

}  // namespace anim
