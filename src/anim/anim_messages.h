// The messages the animation code raises. The read failures of track chunks
// are the chunk frame's own messages (scene/chunk_messages.h).
#pragma once

namespace anim {

// Keyed float and vector evaluation: the eased segment parameter left [0, 1].
inline constexpr const char* kKeyFloatBelowZeroMessage = "time < 0 in a key float.";
inline constexpr const char* kKeyFloatAboveOneMessage = "time > 1 in a key float.";

// slerp: the interpolation parameter left [0, 1].
inline constexpr const char* kKeyRotationBelowZeroMessage = "time < 0 in a key rotation.";
inline constexpr const char* kKeyRotationAboveOneMessage = "time > 1 in a key rotation.";

}  // namespace anim
