#include "anim/float_track.h"

#include "anim/hermite.h"
#include "anim/key_search.h"
#include "anim/track_chunk.h"

namespace anim {

FloatTrack::~FloatTrack() { count = 0; }

void FloatTrack::read() {
    const scene::ChunkEnd end = scene::openChunk(kFloatTrackId);
    const std::int32_t recordCount = readTrackCount();
    keys.release();
    samples.release();
    lastKey = -1;
    if (recordCount == kSampledForm) {
        const SampledHeader header = readSampledHeader();
        startTime = header.startTime;
        samplePeriod = header.samplePeriod;
        endTime = header.endTime;
        samples.start(header.sampleCount);
        for (std::int32_t i = 0; i < header.sampleCount; ++i) samples.slot(i) = scene::readFloat();
        count = header.sampleCount;
        current = samples[0];
    } else if (recordCount > 0) {
        keys.start(recordCount);
        for (std::int32_t i = 0; i < recordCount; ++i) {
            FloatKey& key = keys.slot(i);
            readKeyParameters(key);
            key.value = scene::readFloat();
        }
        computeTangents(keys, recordCount);
        count = recordCount;
        current = keys[0].value;
    } else {
        count = 0;
    }
    scene::closeChunk(kFloatTrackId, end);
}

float FloatTrack::evaluate(std::int32_t t) {
    if (count == 0) return current;
    if (isSampled()) {
        const SamplePlace place = findSample(count, startTime, endTime, samplePeriod, t);
        const float first = samples[place.index];
        current = place.between ? first + (samples[place.index + 1] - first) * place.fraction : first;
        return current;
    }
    if (count == 1) return current = keys[0].value;
    const KeySegment segment = findKeySegment(keys, count, lastKey, t);
    if (segment.place != KeySegment::Place::Between) return current = keys[segment.to].value;
    const FloatKey& a = keys[segment.to - 1];
    const FloatKey& b = keys[segment.to];
    const auto s = static_cast<float>(easeParameter(segmentFraction(a, b, t), a.easeFrom, b.easeTo));
    checkKeyFloatParameter(s);
    return current = hermiteBlend(hermiteWeights(s), a.value, a.outTangent, b.value, b.inTangent);
}

}  // namespace anim
