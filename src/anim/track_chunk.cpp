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

float readOptional(std::int32_t flags, std::int32_t bit) { return (flags & bit) != 0 ? io::readFloat() : 0.0f; }

}  // namespace

std::int32_t readTrackCount() {
    const std::int32_t count = io::readInt32();
    if (count < kSampledForm) base::raiseError(kTrackReadMessage);
    return count;
}

KeyParameters readKeyParameters() {
    KeyParameters p;
    p.time = io::readInt32();
    const std::int32_t flags = io::readInt32();
    // The file's order: tension, continuity, bias, ease-to, ease-from.
    p.tension = readOptional(flags, kTensionBit);
    p.continuity = readOptional(flags, kContinuityBit);
    p.bias = readOptional(flags, kBiasBit);
    p.easeTo = readOptional(flags, kEaseToBit);
    p.easeFrom = readOptional(flags, kEaseFromBit);
    return p;
}

SampledHeader readSampledHeader() {
    SampledHeader header;
    header.startTime = io::readInt32();
    const std::int32_t rate = io::readInt32();
    if (rate <= 0) base::raiseError(kTrackReadMessage);
    header.samplePeriod = 1000 / rate;
    header.sampleCount = io::readInt32();
    if (header.sampleCount < 1) base::raiseError(kTrackReadMessage);
    const std::int64_t end =
        std::int64_t{header.startTime} + (std::int64_t{header.sampleCount} - 1) * header.samplePeriod;
    header.endTime = static_cast<std::int32_t>(std::min<std::int64_t>(end, std::numeric_limits<std::int32_t>::max()));
    return header;
}

}  // namespace anim
