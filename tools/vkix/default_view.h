// A scene the player can show needs a camera (drawing a scene without one
// fails), and a lit scene without a light shows only its ambient colour. For
// a model that brings neither, the importer adds a target camera looking at
// the middle of everything from the front, right and above (the player's
// world has z up), and a point light that rides on the first camera.
#pragma once

#include "vkix/scene_builder.h"

namespace vkix {

inline constexpr const char* kDefaultCameraName = "Camara";
inline constexpr const char* kDefaultTargetName = "Camara.Target";
inline constexpr const char* kDefaultLightName = "Luz";

// Adds what is missing: the camera with its target, the light.
void addDefaultView(SceneBuilder& builder);

struct ClipPlanes {
    float nearPlane = 1;
    float farPlane = 1000;
};

// Distances that hold a scene of this extent seen from within or around it:
// far twice the box's diagonal (at least 1), near a thousandth of far.
ClipPlanes clipPlanesFor(const Extent& extent);

}  // namespace vkix
