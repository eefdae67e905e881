// Every text the sound code raises, defined once.
#pragma once

namespace sound {

inline constexpr const char* kInitSoundMessage = "Can't initialize digital sound system";
// The music file cannot be opened as a stream, whatever the reason: missing
// on disk, a format that cannot be decoded, or a sound system not started.
inline constexpr const char* kStreamNotFoundMessage = "Error '%s' no encontrado.";
inline constexpr const char* kPlayStreamMessage = "Can't play stream";

// Not raised: the warning when no sound output can be opened, with the reason.
inline constexpr const char* kPlaysSilentlyWarning = "no sound output can be opened (%s); the show plays silently";
// The same, when the show's sound track is being written (--record, --capture).
inline constexpr const char* kPlaysSilentlyRecordedWarning =
    "no sound output can be opened (%s); the show plays silently, and its recording still has the show's sound";

}  // namespace sound
