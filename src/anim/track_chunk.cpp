#include "anim/track_chunk.h"

#include <algorithm>
#include <limits>

#include "anim/anim_messages.h"
#include "app/error.h"

namespace anim {

namespace {

constexpr std::int32_t kTensionBit = 1 << 0;
constexpr std::int32_t kContinuityBit = 1 << 1;
constexpr std::int32_t kBiasBit = 1 << 2;
constexpr std::int32_t kEaseToBit = 1 << 3;
constexpr std::int32_t kEaseFromBit = 1 << 4;

float readOptional(std::int32_t flags, std::int32_t bit) { return (flags & bit) != 0 ? scene::readFloat() : 0.0f; }

}  // namespace

std::int32_t readTrackCount() {
    const std::int32_t count = scene::readInt32();
    if (count < kSampledForm) app::raiseError(kTrackReadMessage);
    return count;
}

KeyParameters readKeyParameters() {
    KeyParameters p;
    p.time = scene::readInt32();
    const std::int32_t flags = scene::readInt32();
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
    header.startTime = scene::readInt32();
    const std::int32_t rate = scene::readInt32();
    if (rate <= 0) app::raiseError(kTrackReadMessage);
    header.samplePeriod = 1000 / rate;
    header.sampleCount = scene::readInt32();
    if (header.sampleCount < 1) app::raiseError(kTrackReadMessage);
    const std::int64_t end =
        std::int64_t{header.startTime} + (std::int64_t{header.sampleCount} - 1) * header.samplePeriod;
    header.endTime = static_cast<std::int32_t>(std::min<std::int64_t>(end, std::numeric_limits<std::int32_t>::max()));
    return header;
}

}  // namespace anim
