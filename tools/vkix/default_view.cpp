#include "vkix/default_view.h"

#include <algorithm>
#include <cmath>

namespace vkix {
namespace {

// From the front (-y), right (+x) and above (+z), as a modeller's default view.
constexpr sw::Vec3 kViewDirection{0.45f, -0.8f, 0.4f};

// Far enough that a sphere around the box fits a 45-degree horizontal view at 4:3.
constexpr float kDistancePerDiagonal = 1.7f;

sw::Vec3 along(const sw::Vec3& from, const sw::Vec3& direction, float distance) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    const float k = distance / length;
    return {from.x + direction.x * k, from.y + direction.y * k, from.z + direction.z * k};
}

std::int32_t firstCamera(const SceneBuilder& builder) {
    for (std::int32_t i = 0; i < builder.nodeCount(); ++i)
        if (isCamera(builder.file.nodes[static_cast<std::size_t>(i)])) return i;
    return -1;
}

}  // namespace

void addDefaultView(SceneBuilder& builder) {
    const sw::Vec3 center = builder.extent.center();
    const float size = std::max(builder.extent.diagonal(), 1.0f);
    const sw::Vec3 eye = along(center, kViewDirection, size * kDistancePerDiagonal);
    if (builder.countOf(isCamera) == 0) {
        sw::CameraNode camera;
        camera.name = kDefaultCameraName;
        camera.position = sw::constantVector(eye);
        camera.fov = sw::constantFloat(0.785398f);
        camera.roll = sw::constantFloat(0);
        const ClipPlanes planes = clipPlanesFor(builder.extent);
        camera.nearPlane = planes.nearPlane;
        camera.farPlane = std::max(planes.farPlane, 2 * size * kDistancePerDiagonal);
        sw::TargetNode target;
        target.name = kDefaultTargetName;
        target.position = sw::constantVector(center);
        camera.target = builder.add(std::move(target));
        builder.add(std::move(camera));
    }
    if (builder.countOf(isLight) == 0) {
        // A lamp on the first camera (the scene's camera after loading): a
        // free light under it follows its whole frame, so whatever it looks
        // at is lit from where it looks, a little from above.
        sw::LightNode light;
        light.name = kDefaultLightName;
        light.header.parent = firstCamera(builder);
        light.position = sw::constantVector({0, size / 8, 0});
        light.lightType = 0;
        builder.add(std::move(light));
    }
}

ClipPlanes clipPlanesFor(const Extent& extent) {
    ClipPlanes planes;
    planes.farPlane = std::max(2 * extent.diagonal(), 1.0f);
    planes.nearPlane = planes.farPlane / 1000;
    return planes;
}

}  // namespace vkix
