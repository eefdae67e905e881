/*
 * Reads the pieces that open a track chunk or a key, in strict file order from one ChunkInput.
 * Each field read moves the input on, so the order of calls is the file layout.
 */
#include "anim/track_chunk.h"

#include <algorithm>
#include <limits>

#include "anim/anim_messages.h"
#include "base/error.h"

namespace anim {

namespace {

constexpr std::int32_t kTensionBit = 1 << 0;
constexpr std::int32_t kContinuityBit = 1 << 1;
constexpr std::int32_t kBiasBit = 1 << 2;
constexpr std::int32_t kEaseToBit = 1 << 3;
constexpr std::int32_t kEaseFromBit = 1 << 4;

// A clear bit reads nothing and leaves the input where it is, because an absent parameter takes no
// bytes in the file.
float readOptional(io::ChunkInput& input, std::int32_t flags, std::int32_t bit) {
    return (flags & bit) != 0 ? io::readFloat(input) : 0.0f;
}

}  // namespace

std::int32_t readTrackCount(io::ChunkInput& input) {
    const std::int32_t count = io::readInt32(input);
    if (count < kSampledForm) base::raiseError(kTrackReadMessage);
    return count;
}

KeyParameters readKeyParameters(io::ChunkInput& input) {
    KeyParameters p;
    p.time = io::readInt32(input);
    const std::int32_t flags = io::readInt32(input);
    // The file's order: tension, continuity, bias, ease-to, ease-from.
    p.tension = readOptional(input, flags, kTensionBit);
    p.continuity = readOptional(input, flags, kContinuityBit);
    p.bias = readOptional(input, flags, kBiasBit);
    p.easeTo = readOptional(input, flags, kEaseToBit);
    p.easeFrom = readOptional(input, flags, kEaseFromBit);
    return p;
}

SampledHeader readSampledHeader(io::ChunkInput& input) {
    SampledHeader header;
    header.startTime = io::readInt32(input);
    const std::int32_t rate = io::readInt32(input);
    // Checked before the division below, which a rate of 0 would break.
    if (rate <= 0) base::raiseError(kTrackReadMessage);
    header.samplePeriod = 1000 / rate;
    header.sampleCount = io::readInt32(input);
    if (header.sampleCount < 1) base::raiseError(kTrackReadMessage);
    // Rate 30 gives a period of 33, so four samples from 100 end at 100 + 3 × 33 = 199. The sum is
    // 64-bit because count times period can pass int32; it never falls below the start, so only
    // the upper limit needs holding.
    const std::int64_t end =
        std::int64_t{header.startTime} + (std::int64_t{header.sampleCount} - 1) * header.samplePeriod;
    header.endTime = static_cast<std::int32_t>(std::min<std::int64_t>(end, std::numeric_limits<std::int32_t>::max()));
    return header;
}

}  // namespace anim
