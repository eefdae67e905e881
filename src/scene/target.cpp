/*
 * Loads a name and three tracks, then places the node at each update under its parent's stored
 * world.
 */
#include "scene/target.h"

namespace scene {

void Target::read(io::ChunkInput& input) {
    readName(input);
    tracks.read(input);
}

anim::Matrix4 Target::update(std::int32_t time) {
    world = tracks.world(time, parentWorld());
    geometry = anim::multiply(offset, world);
    return world;
}

}  // namespace scene
