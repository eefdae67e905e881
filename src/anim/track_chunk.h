// The parts of a track chunk that every track kind reads alike: the chunk ids,
// the record count that picks the form, the optional key parameters and the
// header of the sampled form. All of it reads through the chunk frame, from
// the ChunkInput it is handed; every short read, and every count,
// rate or sample count that no track can have, raises kTrackReadMessage.
#pragma once

#include <cstdint>

#include "anim/track_keys.h"
#include "io/chunk_reader.h"

namespace anim {

inline constexpr io::ChunkId kFloatTrackId = io::chunkId("Flt ");
inline constexpr io::ChunkId kPositionTrackId = io::chunkId("Pos ");
inline constexpr io::ChunkId kScaleTrackId = io::chunkId("Scl ");
inline constexpr io::ChunkId kRotationTrackId = io::chunkId("Rot ");

// The count that selects the sampled form in place of a key count.
inline constexpr std::int32_t kSampledForm = -1;

// Reads the record count: a key count >= 0, or kSampledForm. Anything below
// -1 is rejected.
std::int32_t readTrackCount(io::ChunkInput& input);

// Reads the time, the flags word and the parameters whose flag bits (0
// tension, 1 continuity, 2 bias, 3 ease-to, 4 ease-from) are set; higher bits
// are ignored and absent parameters are 0.
KeyParameters readKeyParameters(io::ChunkInput& input);

// Fills the parameters every key starts with.
inline void readKeyParameters(io::ChunkInput& input, KeyParameters& key) { key = readKeyParameters(input); }

// The header of the sampled form, with what follows from it.
struct SampledHeader {
    std::int32_t startTime = 0;
    std::int32_t samplePeriod = 0;  // 1000 / rate, truncated
    std::int32_t sampleCount = 0;
    std::int32_t endTime = 0;       // startTime + (sampleCount - 1) × samplePeriod
};

// Reads start, rate and sample count. A rate of 0 or below and a sample count
// below 1 are rejected. A rate above 1000 gives a period of 0 and an end time
// equal to the start, so evaluation shows the first sample up to the start
// and the last one after it, never dividing by the period. An end time beyond the int32 range is held at its
// limit: times are int32, so every time before it still finds its samples.
SampledHeader readSampledHeader(io::ChunkInput& input);

// Reads a whole track chunk into a track's records, in the form its record
// count selects: samples one by one through readSample(input), or keys
// through their parameters and then readKey(input, key). The track's own values (tangents,
// accumulated orientations, its starting value) follow from the records.
template <typename Track, typename ReadSample, typename ReadKey>
void readTrackRecords(io::ChunkInput& input, Track& track, io::ChunkId chunkId, ReadSample readSample,
                      ReadKey readKey) {
    const io::ChunkEnd end = io::openChunk(input, chunkId);
    const std::int32_t recordCount = readTrackCount(input);
    track.keys.release();
    track.samples.release();
    track.lastKey = -1;
    track.count = 0;
    if (recordCount == kSampledForm) {
        const SampledHeader header = readSampledHeader(input);
        track.startTime = header.startTime;
        track.samplePeriod = header.samplePeriod;
        track.endTime = header.endTime;
        track.samples.start(header.sampleCount);
        for (std::int32_t i = 0; i < header.sampleCount; ++i) track.samples.slot(i) = readSample(input);
        track.count = header.sampleCount;
    } else if (recordCount > 0) {
        track.keys.start(recordCount);
        for (std::int32_t i = 0; i < recordCount; ++i) {
            auto& key = track.keys.slot(i);
            readKeyParameters(input, key);
            readKey(input, key);
        }
        track.count = recordCount;
    }
    io::closeChunk(input, chunkId, end);
}

}  // namespace anim
