/*
 * Loads a track of single numbers and turns a time into a value. Reading settles tangents and the
 * starting value, so evaluation only finds a sample pair or key segment and blends it. Evaluation
 * writes current and, between several keys, the lastKey hint, so concurrent calls on one track
 * would race.
 */
#include "anim/float_track.h"

#include "anim/hermite.h"
#include "anim/key_search.h"
#include "anim/track_chunk.h"

namespace anim {

FloatTrack::~FloatTrack() { count = 0; }

void FloatTrack::read(io::ChunkInput& input) {
    readTrackRecords(input, *this, kFloatTrackId, io::readFloat,
                     [](io::ChunkInput& in, FloatKey& key) { key.value = io::readFloat(in); });
    if (isSampled()) {
        current = samples[0];
    } else if (count > 0) {
        computeTangents(keys, count);
        current = keys[0].value;
    }
}

float FloatTrack::evaluate(std::int32_t t) {
    if (count == 0) return current;
    if (isSampled()) {
        const SamplePlace place = findSample(count, startTime, endTime, samplePeriod, t);
        const float first = samples[place.index];
        // Samples 10 and 20 at fraction 0.25 give 12.5; index + 1 is read only when between holds.
        current = place.between ? first + (samples[place.index + 1] - first) * place.fraction : first;
        return current;
    }
    // The segment search needs two keys.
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
