// Light: a node that lights the meshes of its scene. Free (placed by its
// position and rotation tracks, following its parent fully) or aimed at a
// target node like a target camera; its colour is animated. Each update hands
// one light to the device, which keeps it on until the scene's drawing ends.
// A light shines along its own negative z axis.
//
// "Lght" content: name, a second string (dropped), target index, "Pos ",
// "Rot " (free only), "Scl ", colour "Pos ", type, multiplier, hotspot,
// falloff, six reserved values and three reserved switches.
#pragma once

#include <cstdint>

#include "anim/vector_track.h"
#include "scene/viewer_node.h"

namespace scene {

inline constexpr std::int32_t kPointLight = 0;
inline constexpr std::int32_t kSpotLight = 1;
inline constexpr std::int32_t kDirectionalLight = 2;

// What an update hands to the device.
struct LightSettings {
    std::int32_t type = kPointLight;
    anim::Vec4 color;      // r, g, b; a = 1
    anim::Vec4 position;   // w = 1
    anim::Vec4 direction;  // the light's z axis, normalised; it shines the other way
    float multiplier = 0, hotspot = 0, falloff = 0;
};

class Light : public ViewerNode {
public:
    Light() : ViewerNode(kNoKind) {}

    anim::Matrix4 update(std::int32_t time) override;
    void read(io::ChunkInput& input) override;

    // The settings of the last update.
    const LightSettings& lastSettings() const { return settings_; }

    anim::VectorTrack colorTrack;
    std::int32_t lightType = kPointLight;
    float multiplier = 0, hotspot = 0, falloff = 0;  // hotspot and falloff in degrees
    std::int32_t reserved[6] = {};
    std::int32_t reservedSwitches[3] = {};

private:
    LightSettings settings_;
};

}  // namespace scene
