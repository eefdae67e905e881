// Whether anything in a scene moves. A still model states no time range a
// viewer could use (an .obj has none, a .3ds keyframer segment of a still
// model is whatever the modeller left there), so its scene gets a length of
// its own, long enough to look at it.
#pragma once

#include <cstdint>

#include "scene_writer/scene_types.h"

namespace vkix {

inline constexpr double kDefaultStillSeconds = 10;

// True when a track of some node takes more than one value, or a bone more
// than one pose.
bool anythingMoves(const scene_writer::SceneFile& file);

// The scene's time range becomes 0 .. seconds.
void setStillLength(scene_writer::SceneFile& file, double seconds);

}  // namespace vkix
