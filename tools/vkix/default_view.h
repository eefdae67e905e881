// A scene the player can show needs a camera (drawing a scene without one
// fails), and a lit scene without a light shows only its ambient colour. For
// a model that brings neither, the importer adds a target camera looking at
// the middle of everything from the front, right and above (the player's
// world has z up), and a point light that rides on the first camera. A show
// of a still model instead gets a camera of its own that turns once around
// the scene, and the light, when the model has none, rides on that one.
#pragma once

#include <cstdint>

#include "vkix/scene_builder.h"

namespace vkix {

inline constexpr const char* kDefaultCameraName = "Camara";
inline constexpr const char* kDefaultTargetName = "Camara.Target";
inline constexpr const char* kOrbitCameraName = "Vuelta";
inline constexpr const char* kOrbitTargetName = "Vuelta.Target";
inline constexpr const char* kDefaultLightName = "Luz";

struct ViewOptions {
    // More than 0: add the turning camera, once around in this many ms,
    // whether or not the model has cameras of its own.
    std::int32_t orbitMs = 0;
};

// Adds what is missing: the camera with its target, the light.
void addDefaultView(SceneBuilder& builder, const ViewOptions& view = {});

struct ClipPlanes {
    float nearPlane = 1;
    float farPlane = 1000;
};

// Distances that hold a scene of this extent seen from within or around it:
// far twice the box's diagonal (1 for a single point), near a thousandth of far.
ClipPlanes clipPlanesFor(const Extent& extent);

// The multiplier under which a light at this distance from what it lights
// reaches it at full strength, the player's attenuation undone.
float multiplierForDistance(float distance);

// How far a light at this world position is from the surfaces of the scene it lights.
float distanceToSurfaces(const Extent& seen, const sw::Vec3& light);

struct LightScaling {
    int lights = 0;  // how many were made stronger
    float smallest = 1, largest = 1;  // their factors
};

// A model's lights that state no attenuation of their own light it in its
// modeller at full strength at any distance; under the player's fixed
// attenuation each is made as much stronger as the distance from it to the
// model's surfaces asks.
LightScaling scaleUnattenuatedLights(SceneBuilder& builder);

}  // namespace vkix
