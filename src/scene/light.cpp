/*
 * Reads a light's fixed values and its colour track, and on each update combines them with the
 * current placement into one settings record for the device. The placement has to be updated
 * first, because position and direction are both taken from the world matrix it produces.
 */
#include "scene/light.h"

#include "anim/track_chunk.h"
#include "render/device_parts.h"
#include "scene/scene.h"

namespace scene {

// name, second string, target, Pos, [Rot], Scl, colour Pos, type, multiplier,
// hotspot, falloff, 6 reserved, 3 reserved switches
void Light::read(io::ChunkInput& input) {
    readPlacement(input);
    // The colour is stored as a position track, so its x, y, z are r, g, b.
    colorTrack.read(input, anim::kPositionTrackId);
    lightType = io::readInt32(input);
    multiplier = io::readFloat(input);
    hotspot = io::readFloat(input);
    falloff = io::readFloat(input);
    for (std::int32_t& value : reserved) value = io::readInt32(input);
    for (std::int32_t& value : reservedSwitches) value = io::readInt32(input);
}

anim::Matrix4 Light::update(std::int32_t time) {
    updatePlacement(time, nullptr);
    const anim::Vec4 color = colorTrack.evaluate(time);
    settings_.type = lightType;
    settings_.color = {color.x, color.y, color.z, 1};
    settings_.position = translationOf(world);
    // Row 2 of world is the z axis; normalising removes any scale.
    settings_.direction = anim::normalize(anim::Vec4{world(2, 0), world(2, 1), world(2, 2)});
    settings_.direction.w = 1;
    settings_.multiplier = multiplier;
    settings_.hotspot = hotspot;
    settings_.falloff = falloff;
    scene->device().lights().setLight(settings_.type, settings_.color, settings_.position, settings_.direction,
                                      settings_.multiplier, settings_.hotspot, settings_.falloff);
    return world;
}

}  // namespace scene
