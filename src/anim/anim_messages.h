// The messages the animation code raises, defined once.
#pragma once

#include "io/chunk_messages.h"

namespace anim {

// A short read, a failed allocation or an impossible count, rate or sample
// count in a track chunk: the chunk frame's own read message.
inline constexpr const char* kTrackReadMessage = io::kChunkReadMessage;

// Keyed float and vector evaluation: the eased segment parameter left [0, 1].
inline constexpr const char* kKeyFloatBelowZeroMessage = "time < 0 in a key float.";
inline constexpr const char* kKeyFloatAboveOneMessage = "time > 1 in a key float.";

// slerp: the interpolation parameter left [0, 1].
inline constexpr const char* kKeyRotationBelowZeroMessage = "time < 0 in a key rotation.";
inline constexpr const char* kKeyRotationAboveOneMessage = "time > 1 in a key rotation.";

}  // namespace anim
