#include "vkix/default_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "render/light_attenuation.h"

namespace vkix {
namespace {

// From the front (-y), right (+x) and above (+z), as a modeller's default view.
constexpr sw::Vec3 kViewDirection{0.45f, -0.8f, 0.4f};

// Far enough that a sphere around the box fits a 45-degree horizontal view at 4:3.
constexpr float kDistancePerDiagonal = 1.7f;

constexpr float kDefaultFov = 0.785398f;  // 45 degrees

// Samples a second of the turning camera's path.
constexpr std::int32_t kOrbitRate = 30;

sw::Vec3 along(const sw::Vec3& from, const sw::Vec3& direction, float distance) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    const float k = distance / length;
    return {from.x + direction.x * k, from.y + direction.y * k, from.z + direction.z * k};
}

float distanceBetween(const sw::Vec3& a, const sw::Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::int32_t firstCamera(const SceneBuilder& builder) {
    for (std::int32_t i = 0; i < builder.nodeCount(); ++i)
        if (isCamera(builder.file.nodes[static_cast<std::size_t>(i)])) return i;
    return -1;
}

// The eye at the start of a camera placed in the world, if it is.
std::optional<sw::Vec3> startingEye(const sw::CameraNode& camera) {
    if (camera.header.parent != -1) return std::nullopt;
    if (camera.position.sampled) {
        if (camera.position.samples.empty()) return std::nullopt;
        return camera.position.samples.front();
    }
    if (camera.position.keys.empty()) return std::nullopt;
    return camera.position.keys.front().value;
}

// The eye turned about the vertical line through the centre, once around over
// orbitMs. The last sample lies just past the full turn (the sample period
// rarely divides orbitMs), so the path between the samples reaches the start
// again right at orbitMs.
sw::VectorTrack orbitPath(const sw::Vec3& eye, const sw::Vec3& center, std::int32_t orbitMs) {
    const std::int32_t period = 1000 / kOrbitRate;
    std::vector<sw::Vec3> samples;
    for (std::int32_t ms = 0;; ms += period) {
        const double turn = 2 * std::numbers::pi * ms / orbitMs;
        const double c = std::cos(turn), s = std::sin(turn);
        const double x = eye.x - center.x, y = eye.y - center.y;
        samples.push_back({static_cast<float>(center.x + x * c - y * s), static_cast<float>(center.y + x * s + y * c), eye.z});
        if (ms >= orbitMs) break;
    }
    return sw::VectorTrack::sampledAt(0, kOrbitRate, std::move(samples));
}

// A target camera at eye looking at the centre of what it sees; returns its object number.
std::int32_t addCamera(SceneBuilder& builder, const Extent& seen, const char* name, const char* targetName,
                       sw::VectorTrack eye, float viewDistance) {
    const sw::Vec3 center = seen.center();
    sw::CameraNode camera;
    camera.name = name;
    camera.position = std::move(eye);
    camera.fov = sw::constantFloat(kDefaultFov);
    camera.roll = sw::constantFloat(0);
    const ClipPlanes planes = clipPlanesFor(seen);
    camera.nearPlane = planes.nearPlane;
    camera.farPlane = std::max(planes.farPlane, 2 * viewDistance);
    sw::TargetNode target;
    target.name = targetName;
    target.position = sw::constantVector(center);
    camera.target = builder.add(std::move(target));
    return builder.add(std::move(camera));
}

}  // namespace

void addDefaultView(SceneBuilder& builder, const ViewOptions& view) {
    // The turning camera looks at the model itself: its own cameras and
    // lights may stand far off.
    const bool orbit = view.orbitMs > 0;
    const Extent seen = orbit && !builder.geometry.empty ? builder.geometry : builder.extent;
    const sw::Vec3 center = seen.center();
    const float size = std::max(seen.diagonal(), 1.0f);
    const float viewDistance = size * kDistancePerDiagonal;
    const sw::Vec3 eye = along(center, kViewDirection, viewDistance);
    std::int32_t lightCarrier = firstCamera(builder);
    if (orbit) {
        lightCarrier = addCamera(builder, seen, kOrbitCameraName, kOrbitTargetName, orbitPath(eye, center, view.orbitMs),
                                 viewDistance);
    } else if (lightCarrier < 0) {
        lightCarrier =
            addCamera(builder, seen, kDefaultCameraName, kDefaultTargetName, sw::constantVector(eye), viewDistance);
    }
    if (builder.countOf(isLight) == 0) {
        // A lamp on the camera the scene is seen through: a free light under
        // it follows its whole frame, so whatever it looks at is lit from
        // where it looks, a little from above. It is as strong as the
        // player's attenuation asks over the distance to the surfaces it
        // sees, so a scene of any size is lit about as a modeller's
        // unattenuated light would light it. The surfaces it sees lie between
        // the nearest point of the sphere around the scene and its middle:
        // the distance is taken half way, so the nearest parts get a little
        // more than full light and the deepest a little less.
        const auto& carrier = std::get<sw::CameraNode>(builder.file.nodes[static_cast<std::size_t>(lightCarrier)]);
        const std::optional<sw::Vec3> carrierEye = startingEye(carrier);
        const float toMiddle = carrierEye ? distanceBetween(*carrierEye, center) : viewDistance;
        const float distance = std::max(toMiddle - seen.diagonal() / 4, 0.0f);
        sw::LightNode light;
        light.name = kDefaultLightName;
        light.header.parent = lightCarrier;
        light.position = sw::constantVector({0, size / 8, 0});
        light.lightType = 0;
        light.multiplier = multiplierForDistance(distance);
        builder.add(std::move(light));
    }
}

ClipPlanes clipPlanesFor(const Extent& extent) {
    ClipPlanes planes;
    planes.farPlane = std::max(2 * extent.diagonal(), 1.0f);
    planes.nearPlane = planes.farPlane / 1000;
    return planes;
}

float multiplierForDistance(float distance) { return render::lightAttenuationDivisor(distance); }

}  // namespace vkix
