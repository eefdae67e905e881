// The authoring mode's own texts: the status line, the reload note and the
// way an error stands on the screen and on standard error.
#pragma once

namespace live {

inline constexpr const char* kStatusLineFormat = "%d:%06.3f  frame %ld  %s";
inline constexpr const char* kErrorPlaceFormat = "script.txt, line %d: Error critico: %s";
inline constexpr const char* kReloadedNote = "vkplayer: reloaded at %.3f s (frame %ld) in %.0f ms";
inline constexpr const char* kNotWatchingWarning = "vkplayer: the show's files cannot be watched: %s";
inline constexpr const char* kRetryNote = "vkplayer: the show waits for the next save";

}  // namespace live
