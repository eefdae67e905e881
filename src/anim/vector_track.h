// VectorTrack: an animated position or scale, read from a "Pos " or "Scl "
// chunk (the owning node says which) in the keyed or the sampled form and
// evaluated at a time. Values and results have w = 1. Held by value in its node.
#pragma once

#include <cstdint>

#include "anim/track_keys.h"
#include "anim/track_records.h"
#include "anim/vec4.h"
#include "io/chunk_reader.h"

namespace anim {

class VectorTrack : public TrackRecords<VectorKey, Vec4> {
public:
    VectorTrack() = default;
    virtual ~VectorTrack();
    VectorTrack(VectorTrack&&) noexcept = default;
    VectorTrack& operator=(VectorTrack&&) noexcept = default;

    // Reads one chunk whose id must be chunkId (kPositionTrackId or
    // kScaleTrackId) at the input's position, tangents included;
    // leaves current at the value the track starts with. Raises as
    // FloatTrack::read does.
    void read(io::ChunkInput& input, io::ChunkId chunkId);

    // The value at time t (ms), also left in current: linear between samples,
    // or the eased Hermite blend of the keys around t, x, y and z each; w = 1.
    // No keys or samples: current as it stands. Raises only the key float
    // range messages. Allocates nothing.
    Vec4 evaluate(std::int32_t t);

    Vec4 current;  // (0, 0, 0, 1) until read, for positions and scales alike
};

}  // namespace anim
