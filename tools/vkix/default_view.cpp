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

constexpr float kDefaultFov = 0.785398f;  // 45 degrees, horizontal
constexpr float kAspect = 4.0f / 3.0f;

// The model's silhouette reaches this fraction of the frame's half-width or half-height.
constexpr float kFill = 0.85f;

// The turning camera's distance holds the silhouette at every one of these headings.
constexpr int kOrbitHeadings = 24;

// Beyond this many points the silhouette is taken from every k-th one.
constexpr std::size_t kSilhouettePoints = 200000;

// Samples a second of the turning camera's path.
constexpr std::int32_t kOrbitRate = 30;

sw::Vec3 cross(const sw::Vec3& a, const sw::Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const sw::Vec3& a, const sw::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
sw::Vec3 unit(const sw::Vec3& v) {
    const float length = std::sqrt(dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// The view direction (from the centre towards the eye) turned about the vertical.
sw::Vec3 turned(const sw::Vec3& direction, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<float>(direction.x * c - direction.y * s), static_cast<float>(direction.x * s + direction.y * c),
            direction.z};
}

// The eye's distance from the centre at which every point, seen from along
// `direction` through the default view, lies within kFill of the frame: for
// a point at x, y across the view and z beyond the centre, |x| <= kFill tan(h/2) (D + z),
// and the same for y and the vertical half-angle.
// The eye also stays a twentieth of the scene's size before its nearest point.
float framingDistance(const std::vector<sw::Vec3>& points, const sw::Vec3& center, const sw::Vec3& direction,
                      float gap) {
    const sw::Vec3 forward = unit({-direction.x, -direction.y, -direction.z});
    const sw::Vec3 right = unit(cross(forward, {0, 0, 1}));
    const sw::Vec3 up = cross(right, forward);
    const float tanX = kFill * std::tan(kDefaultFov / 2);
    const float tanY = tanX / kAspect;
    const std::size_t stride = points.size() / kSilhouettePoints + 1;
    float distance = 0;
    for (std::size_t i = 0; i < points.size(); i += stride) {
        const sw::Vec3 p{points[i].x - center.x, points[i].y - center.y, points[i].z - center.z};
        const float depth = dot(p, forward);
        distance = std::max({distance, std::fabs(dot(p, right)) / tanX - depth, std::fabs(dot(p, up)) / tanY - depth,
                             gap - depth});
    }
    return distance;
}

// The points the view frames: the geometry's own where the scene is the
// geometry alone, else the corners of the scene's box.
std::vector<sw::Vec3> framedPoints(const SceneBuilder& builder, const Extent& seen) {
    const bool geometryAlone = !builder.geometry.empty && seen.min.x == builder.geometry.min.x &&
                               seen.min.y == builder.geometry.min.y && seen.min.z == builder.geometry.min.z &&
                               seen.max.x == builder.geometry.max.x && seen.max.y == builder.geometry.max.y &&
                               seen.max.z == builder.geometry.max.z;
    if (geometryAlone && !builder.geometryPoints.empty()) return builder.geometryPoints;
    std::vector<sw::Vec3> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back({k & 1 ? seen.max.x : seen.min.x, k & 2 ? seen.max.y : seen.min.y, k & 4 ? seen.max.z : seen.min.z});
    return corners;
}

// How far from the centre the eye stands: the silhouette fills the frame,
// from the one heading or from every heading of the turn; a scene that is a
// single point is seen from 1.
float viewDistanceFor(const SceneBuilder& builder, const Extent& seen, bool orbit) {
    const std::vector<sw::Vec3> points = framedPoints(builder, seen);
    const sw::Vec3 center = seen.center();
    float distance = 0;
    const int headings = orbit ? kOrbitHeadings : 1;
    for (int k = 0; k < headings; ++k)
        distance = std::max(distance, framingDistance(points, center, turned(kViewDirection, 2 * std::numbers::pi * k / headings),
                                                      seen.diagonal() / 20));
    return distance > 0 ? distance : 1;
}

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
    const float size = seen.diagonal() > 0 ? seen.diagonal() : 1;
    const float viewDistance = viewDistanceFor(builder, seen, orbit);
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
        // unattenuated light would light it.
        const auto& carrier = std::get<sw::CameraNode>(builder.file.nodes[static_cast<std::size_t>(lightCarrier)]);
        const std::optional<sw::Vec3> carrierEye = startingEye(carrier);
        const float distance = carrierEye ? distanceToSurfaces(seen, *carrierEye)
                                          : std::max(viewDistance - seen.diagonal() / 4, 0.0f);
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
    planes.farPlane = extent.diagonal() > 0 ? 2 * extent.diagonal() : 1;
    planes.nearPlane = planes.farPlane / 1000;
    return planes;
}

float multiplierForDistance(float distance) { return render::lightAttenuationDivisor(distance); }

// The surfaces a light sees lie between the nearest point of the sphere
// around the scene and its middle: the distance is taken half way, so the
// nearest parts get a little more than full light and the deepest a little less.
float distanceToSurfaces(const Extent& seen, const sw::Vec3& light) {
    return std::max(distanceBetween(light, seen.center()) - seen.diagonal() / 4, 0.0f);
}

LightScaling scaleUnattenuatedLights(SceneBuilder& builder) {
    LightScaling scaling;
    const Extent& lit = builder.geometry.empty ? builder.extent : builder.geometry;
    for (const PlacedLight& placed : builder.unattenuatedLights) {
        auto& light = std::get<sw::LightNode>(builder.file.nodes.at(static_cast<std::size_t>(placed.number)));
        const float factor = multiplierForDistance(distanceToSurfaces(lit, placed.world));
        light.multiplier *= factor;
        scaling.smallest = scaling.lights == 0 ? factor : std::min(scaling.smallest, factor);
        scaling.largest = std::max(scaling.largest, factor);
        ++scaling.lights;
    }
    return scaling;
}

}  // namespace vkix
